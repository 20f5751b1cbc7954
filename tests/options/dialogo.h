#pragma once
// Helpers of the dialog suites: the options and ranking dialog on a fresh
// program state, real Qt input on its widgets, and picture files made on
// the spot.

#include "options/frm_griglia_mosse.h"
#include "runtime/failure.h"
#include "runtime/picture.h"
#include "support/fixture.h"
#include "support/immagini.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dialogo_test {

using scorrino::FrmGrigliaMosse;
using testing_support::ProgramState;

inline const QString kScorrino = QStringLiteral("Scorrino");
inline const QString kFiltro = QStringLiteral("File immagine |*.bmp;*.jpg;*.gif|Tutti i file (*.*)|*.*");

// The player's click: a press and a release of the left button on the
// widget's middle.
inline void clicca(const rt::Control& c) { QTest::mouseClick(c.widget(), Qt::LeftButton); }

// The settings as the game window leaves them before a showing: the
// program's defaults, play going on.
inline void impostazioniIniziali(scorrino::ModuloComune& m) {
    m.Modo = scorrino::ModoNumeri;
    m.Varie = scorrino::VarieRidimensiona;
    m.FileImmagine.clear();
    m.ColoreSfondo = 3972085;
    m.ColoreBordo = 9541184;
    m.Continua = true;
}

// A dialog on a fresh program state. The test sets the settings and the
// script, then calls apri(), which loads and shows the dialog as the game
// window does.
class DialogoTest : public ::testing::Test {
public:
    QString file(const QString& nome) const { return cartella.filePath(nome); }

protected:
    DialogoTest() { impostazioniIniziali(ps.modulo); }
    ~DialogoTest() override {
        if (dialogo && dialogo->isLoaded()) dialogo->unload(rt::CloseKind::Program);
    }

    FrmGrigliaMosse& apri() {
        dialogo = std::make_unique<FrmGrigliaMosse>(ps.platform, ps.modulo);
        dialogo->load();
        dialogo->show();
        return *dialogo;
    }
    // Without showing: what the load alone leaves.
    FrmGrigliaMosse& carica() {
        dialogo = std::make_unique<FrmGrigliaMosse>(ps.platform, ps.modulo);
        dialogo->load();
        return *dialogo;
    }

    ProgramState ps;
    QTemporaryDir cartella;
    std::unique_ptr<FrmGrigliaMosse> dialogo;
};

// A picture with some content, so that every format has something to keep.
inline QImage immagine(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    return img;
}

using immagini_prova::salva;

inline QString scriviFile(const QString& percorso, const QByteArray& contenuto) {
    return immagini_prova::scrivi(percorso, contenuto);
}

// Qt writes no GIF, so the test writes one itself: two colours in 8 by 8
// squares, like a chessboard.
inline QByteArray gif(int w, int h) {
    return immagini_prova::gif(w, h, {qRgb(0x20, 0x60, 0xC0), qRgb(0xF0, 0xD0, 0x30), 0, 0},
                               {[](int x, int y) { return (x / 8 + y / 8) % 2; }});
}

// The header of a GIF that claims to be 65535 by 65535 pixels, and no data
// worth the name: a picture far too large to decode.
inline QByteArray gifEnorme() {
    return QByteArray::fromHex(
        "474946383961"          // GIF89a
        "ffffffff800000"        // screen 65535 x 65535, two colours
        "000000ffffff"          // the colour table
        "2c00000000ffffffff00"  // an image of 65535 x 65535 at 0, 0
        "0202440100"            // code size 2, one block of two bytes
        "3b");
}

// What the runtime's loader says of a file, as the preview calls it: 0 when
// it loads, else the failure code.
inline int esitoCaricamento(const QString& percorso) {
    try {
        rt::loadPictureScaled(percorso, QSize(281, 121));
        return 0;
    } catch (const rt::Failure& f) {
        return f.code();
    }
}

}  // namespace dialogo_test
