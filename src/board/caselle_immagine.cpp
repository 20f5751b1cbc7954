// The picture mode's steps of the build: loading the player's picture into
// the board, shrinking it to the screen, the tile size taken from it, and
// each tile's piece of it.

#include "board/frm_scorrino.h"
#include "layout/frm_screen.h"
#include "runtime/convert.h"
#include "runtime/failure.h"

#include <cmath>

namespace scorrino {

namespace {

// Every tile must be at least one pixel wide and high: a picture too small
// to be cut into the board's cells cannot be played.
bool divisibile(const rt::Picture& figura, const Tavola& t) {
    return figura.widthPixels() >= t.Colonne && figura.heightPixels() >= t.Righe;
}

}  // namespace

void FrmScorrino::passoImmagine() {
    rt::FailureTrap trappola;
    trappola.run([&] { PictContenitore.setPicture(rt::loadPicture(modulo_.FileImmagine)); });
    if (trappola.code() != 0) {
        platform().ui().messageBox(trappola.description(), rt::msgbox::OkOnly, kTitoloApplicazione);
        modulo_.Modo = ModoNumeri;
        return;
    }
    // A picture that cannot be cut is put away like one that cannot be read.
    auto rifiuta = [&](const QString& quale) {
        PictContenitore.setPicture(rt::Picture());
        platform().ui().messageBox(QStringLiteral("Immagine troppo piccola%1: per dividerla in %2 caselle servono "
                                                  "almeno %3 pixel di larghezza e %4 di altezza.")
                                       .arg(quale)
                                       .arg(tavola.Colonne * tavola.Righe)
                                       .arg(tavola.Colonne)
                                       .arg(tavola.Righe),
                                   rt::msgbox::OkOnly, kTitoloApplicazione);
        modulo_.Modo = ModoNumeri;
    };
    if (!divisibile(PictContenitore.picture(), tavola)) {
        rifiuta(QString());
        return;
    }
    if (!(modulo_.Varie & VarieAdattaSchermo)) return;

    int32_t schermoX = 0, schermoY = 0, offX = 0, offY = 0;
    FrmScreen(platform()).DimensioniSchermo(schermoX, schermoY, offX, offY);
    const int32_t larghezzaBox = rt::toInt32(schermoX - (width() - scaleWidth()) - 350);
    const int32_t altezzaBox = rt::toInt32(schermoY - (height() - scaleHeight()) - 350);
    Img.setPicture(PictContenitore.picture());
    // A board exactly the box's size is left alone, and a smaller picture is
    // never enlarged.
    const bool riduci = PictContenitore.width() > larghezzaBox || PictContenitore.height() > altezzaBox;
    if (riduci) {
        Img.setWidth(larghezzaBox);
        Img.setHeight(altezzaBox);
        AdattaImmagine(Img, larghezzaBox, altezzaBox);
        const int32_t w = rt::toInt32(Img.width());
        const int32_t h = rt::toInt32(Img.height());
        rt::PictureBox& modello = PictCasella(0);
        modello.setWidth(w);
        modello.setHeight(h);
        modello.paintPicture(PictContenitore.image(), 0, 0, Img.width(), Img.height());
        PictContenitore.setPicture(modello.image());
    }
    // Img only served to fit the proportions; holding on to the picture
    // would keep a full-size photograph in memory for the whole game.
    Img.setPicture(rt::Picture());
    // A long, thin panorama can come out of the shrink less than a pixel
    // high (or wide) per tile.
    if (riduci && !divisibile(PictContenitore.picture(), tavola))
        rifiuta(QStringLiteral(" una volta ridotta allo schermo"));
}

void FrmScorrino::DimensioniContenitore(int32_t& larghezza, int32_t& altezza) {
    const int bordo = PictContenitore.borderStyle();
    // Without its border the board, which sizes itself to its picture, is
    // exactly the picture's size.
    PictContenitore.setBorderStyle(0);
    larghezza = rt::toInt32(PictContenitore.width() / rt::kTwipsPerPixel);
    altezza = rt::toInt32(PictContenitore.height() / rt::kTwipsPerPixel);
    PictContenitore.setBorderStyle(bordo);
}

void FrmScorrino::dimensioneCaselleImmagine() {
    int32_t pw = 0, ph = 0;
    DimensioniContenitore(pw, ph);
    const int32_t tw = pw / tavola.Colonne;
    const int32_t th = ph / tavola.Righe;
    tavola.LarghezzaCasella = rt::toInt32(rt::twipsFromPixels(tw));
    tavola.AltezzaCasella = rt::toInt32(rt::twipsFromPixels(th));
}

void FrmScorrino::pezzoImmagine(int16_t i, int j, int k) {
    rt::PictureBox& casella = PictCasella(i);
    const double l = tavola.LarghezzaCasella, a = tavola.AltezzaCasella;
    // Source and target have the same size: the piece is copied pixel for pixel.
    casella.paintPicture(PictContenitore.picture(), 0, 0, l, a, k * l, j * a, l, a);
    // The far corner lies one pixel beyond the tile, so the outline shows
    // along the tile's top and left edges only.
    if (modulo_.Varie & VarieDelimita) casella.drawBox(0, 0, l, a, modulo_.ColoreSfondo);
}

}  // namespace scorrino
