// Building the board and its tiles for the current mode.

#include "board/frm_scorrino.h"
#include "runtime/convert.h"

namespace scorrino {

// Rebuilds the whole board for the current mode and can run again between games: the tile size is
// settled first, then the board's box, the frame and the tiles follow from it. Colonne, Righe and
// modulo_ must be set beforehand.
void FrmScorrino::CostruisciCaselle() {
    Tavola& t = tavola;
    t.MappaVuoto.crea(t.Colonne, t.Righe);
    t.NumeroCasella.crea(t.Colonne, t.Righe);
    PictCasella(0).setPicture(rt::Picture());
    // A picture that cannot be used falls back to the numbered tiles here.
    if (modulo_.Modo == ModoImmagine) passoImmagine();
    ScaricaCaselle();
    PictContenitore.setBackColor(modulo_.ColoreSfondo);
    if (modulo_.Modo == ModoNumeriPiccoli) {
        costruisciModelloPiccolo();
    } else if (modulo_.Modo == ModoImmagine) {
        dimensioneCaselleImmagine();
    } else {
        t.LarghezzaCasella = rt::toInt32(ImgNum(0).width());
        t.AltezzaCasella = rt::toInt32(ImgNum(0).height());
    }
    PictContenitore.setWidth(double(t.LarghezzaCasella) * t.Colonne + 30);
    PictContenitore.setHeight(double(t.AltezzaCasella) * t.Righe + 30);
    rt::PictureBox& modello = PictCasella(0);
    modello.setLeft(-(double(t.LarghezzaCasella) + 100));
    modello.setTop(-(double(t.AltezzaCasella) + 100));
    AdattaFinestra();
    for (int i = 1; i <= t.Colonne * t.Righe; ++i) {
        rt::PictureBox& casella = PictCasella.load(i);
        casella.setContainer(PictContenitore.clientArea());
        // In picture mode the tiles stay hidden, so the whole picture shows on the board until
        // PictContenitore_Click reveals them.
        casella.setVisible(modulo_.Modo != ModoImmagine);
        casella.setWidth(t.LarghezzaCasella);
        casella.setHeight(t.AltezzaCasella);
    }
    modello.setWidth(t.LarghezzaCasella);
    modello.setHeight(t.AltezzaCasella);
    // Tiles are numbered from 1, row by row, while NumeroCasella is addressed column first, also
    // from 1. With 4 columns, j = 1 and k = 2 give tile 7, two tile widths from the left, recorded
    // at (3, 2).
    int16_t i = 0;
    for (int j = 0; j < t.Righe; ++j) {
        for (int k = 0; k < t.Colonne; ++k) {
            ++i;
            rt::PictureBox& casella = PictCasella(i);
            casella.setLeft(double(k) * t.LarghezzaCasella);
            casella.setTop(double(j) * t.AltezzaCasella);
            immagineCasella(i, j, k);
            t.NumeroCasella(k + 1, j + 1) = i;
        }
    }
}

// Index 0 stays loaded, because the small blank tile and the shrunk picture are painted on it. On
// the first build no other tile exists and the loop does not run.
void FrmScorrino::ScaricaCaselle() {
    const int n = PictCasella.count();
    for (int i = n - 1; i >= 1; --i) PictCasella.unload(i);
}

// The small tiles start from a blank tile painted at the small size.
void FrmScorrino::costruisciModelloPiccolo() {
    Tavola& t = tavola;
    t.LarghezzaCasella = rt::toInt32(ImgNum(0).width() / 1.25);
    t.AltezzaCasella = rt::toInt32(ImgNum(0).height() / 1.25);
    rt::PictureBox& modello = PictCasella(0);
    modello.setWidth(t.LarghezzaCasella);
    modello.setHeight(t.AltezzaCasella);
    modello.paintPicture(ImgNum(0).picture(), 0, 0, t.LarghezzaCasella, t.AltezzaCasella);
    modello.setPicture(modello.image());
}

// The two numbered modes need a stored picture for each tile; the constructor loads 1 to 16, just
// enough for four columns by four rows.
void FrmScorrino::immagineCasella(int16_t i, int j, int k) {
    rt::PictureBox& casella = PictCasella(i);
    if (modulo_.Modo == ModoNumeri) {
        casella.setPicture(ImgNum(i).picture());
    } else if (modulo_.Modo == ModoNumeriPiccoli) {
        casella.paintPicture(ImgNum(i).picture(), 0, 0, tavola.LarghezzaCasella, tavola.AltezzaCasella);
        casella.setPicture(casella.image());
    } else {
        pezzoImmagine(i, j, k);
    }
}

}  // namespace scorrino
