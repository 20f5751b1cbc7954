// A long session: a thousand games in a row in picture mode, each one
// rebuilding all the tiles from the picture file, showing the options and
// ranking dialog and measuring the screen, as the game does after every
// picture game. Each game is finished by real input (the click on the
// picture that shuffles it, the click on the last tile that solves it, the
// click on "Inizia gioco"); only the shuffled board is put back in order
// by the model, one move from solved, so that a game takes one click. What
// the session leaves behind must not grow: the same number of live widgets
// after game 1000 as after game 100, and the memory nearly flat.

#include "board/partita.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <iostream>
#include <vector>

using namespace board_test;
using namespace scorrino;

namespace {

constexpr int kPartite = 1000;
constexpr int kMisuraDa = 100;  // the session has settled by then
const QString kClicImmagine = QStringLiteral("Fare clic sull'immagine per mischiare.");

// Over the 900 games between the two measures, Qt's caches that are still
// filling after game 100 (pixmaps, glyphs; the pixmap cache alone stops at
// 10 MB) and the heap's own slack stay well below 20 MB. What one game
// builds is far more: the 200 by 160 picture, loaded at each build, is 125 KB
// and its 16 tiles as much again, so a game that left only its picture
// behind would add over 100 MB by game 1000.
constexpr long kCrescitaMassimaKb = 20 * 1024;

// AddressSanitizer keeps freed memory in quarantine (256 MB by default)
// before reusing it, so the resident size of its build says nothing about
// leaks; its run still counts the widgets and checks every access.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoriaSignificativa = false;
#else
constexpr bool kMemoriaSignificativa = true;
#endif

// The resident memory of this process, in kB; -1 when it cannot be read.
long memoriaResidente() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (QByteArray riga = status.readLine(); !riga.isEmpty(); riga = status.readLine()) {
        if (!riga.startsWith("VmRSS:")) continue;
        bool ok = false;
        const long kb = riga.mid(6).trimmed().split(' ').value(0).toLong(&ok);
        return ok ? kb : -1;
    }
    return -1;
}

// Live widgets, once the ones already destroyed have been deleted: a tile
// destroyed inside its own event is deleted only after the event returns.
int widgetVivi() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(QApplication::allWidgets().size());
}

struct Misura {
    int partita;
    int widget;
    long kb;
};

struct Resistenza : Partita {
    QTemporaryDir cartella;
    QString figura;

    void SetUp() override {
        Partita::SetUp();
        // 200 by 160 pixels: tiles of 50 by 40 pixels.
        QImage img(200, 160, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixelColor(x, y, QColor(x, y, (x * y) % 256));
        figura = cartella.filePath(QStringLiteral("figura.bmp"));
        ASSERT_TRUE(img.save(figura, "BMP"));
        // No game of one second and two moves can enter this table: every
        // game ends with the message box.
        classificaImbattibile(ps);
        ps.stored(QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
        ps.stored(QStringLiteral("Form"), QStringLiteral("File"), figura);
        // Fit the window, outline the tiles and shrink the picture to the
        // screen (which measures the screen at every build).
        ps.stored(QStringLiteral("Form"), QStringLiteral("Varie"),
                  QString::number(VarieRidimensiona | VarieDelimita | VarieAdattaSchermo));
    }

    // The shuffled board put back in order, tile controls and model alike,
    // as a build leaves it but without one; then one move by the model.
    void unaMossaDallaFine() {
        FrmScorrino& f = *frm;
        Tavola& t = f.tavola;
        for (int r = 1; r <= t.Righe; ++r) {
            for (int c = 1; c <= t.Colonne; ++c) {
                const int16_t n = int16_t((r - 1) * t.Colonne + c);
                t.NumeroCasella(c, r) = n;
                t.MappaVuoto(c, r) = 0;
                f.PictCasella(n).setLeft(sinistraCella(t, c));
                f.PictCasella(n).setTop(altoCella(t, r));
            }
        }
        t.MappaVuoto(t.Colonne, t.Righe) = 1;
        f.PictCasella(16).setVisible(false);
        t.ContaMosse = 0;
        t.SecondiGioco = 0;
        t.DecimiGioco = 0;
        muovi(MossaDestra);  // tile 15 to the empty corner
    }
};

TEST_F(Resistenza, AThousandPictureGamesLeaveNoWidgetAndNoMemoryBehind) {
    FrmScorrino& f = avvia();
    ASSERT_TRUE(ps.ui.finished()) << "the player saw: " << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(ps.modulo.Modo, ModoImmagine);
    ASSERT_EQ(f.caption(), kClicImmagine);
    const long prima = memoriaResidente();
    if (kMemoriaSignificativa) {
        ASSERT_GT(prima, 0) << "VmRSS cannot be read from /proc/self/status";
    }

    std::vector<Misura> misure;
    for (int partita = 1; partita <= kPartite; ++partita) {
        // The player's click on the picture shuffles it.
        QTest::mouseClick(f.PictContenitore.clientArea(), Qt::LeftButton);
        ASSERT_EQ(f.caption(), kPronta) << "game " << partita << ": the click on the picture started no game";
        unaMossaDallaFine();
        // The clock runs from the model's move: the time may read above one
        // second on a slow machine, the moves never differ.
        ps.ui.expectMessageContaining(QStringLiteral(" secondi e 2 mosse"));
        attendiDialogo(ps.ui);
        clic(f, 15);
        ASSERT_TRUE(ps.ui.finished()) << "game " << partita << ": the player saw "
                                      << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
        ps.ui.log.clear();
        // Mode 2 again: the tiles were rebuilt from the file, and wait for
        // the click on the picture.
        ASSERT_EQ(f.caption(), kClicImmagine) << "game " << partita;
        ASSERT_EQ(f.PictCasella.count(), 17) << "game " << partita;
        // The program's event loop runs while the player looks at the new
        // picture: what the windows of this game queued (their showing,
        // hiding and focus) is delivered, as it is in the program.
        QCoreApplication::processEvents();
        if (partita % kMisuraDa == 0) misure.push_back({partita, widgetVivi(), memoriaResidente()});
    }
    // And the next game still starts on a sound board.
    QTest::mouseClick(f.PictContenitore.clientArea(), Qt::LeftButton);
    ASSERT_EQ(f.caption(), kPronta);
    EXPECT_TRUE(tavolaInOrdine(f));

    for (const Misura& m : misure)
        std::cout << "[ figures  ] after game " << m.partita << ": " << m.widget << " live widgets, VmRSS " << m.kb
                  << " kB" << std::endl;
    std::cout << "[ figures  ] VmRSS before the first game " << prima << " kB" << std::endl;
    ASSERT_EQ(misure.size(), size_t(kPartite / kMisuraDa));
    const Misura& inizio = misure.front();
    for (const Misura& m : misure)
        EXPECT_EQ(m.widget, inizio.widget)
            << "live widgets after game " << m.partita << " against game " << inizio.partita;
    if (kMemoriaSignificativa) {
        const Misura& fine = misure.back();
        EXPECT_LT(fine.kb - inizio.kb, kCrescitaMassimaKb)
            << "VmRSS grew from " << inizio.kb << " kB after game " << inizio.partita << " to " << fine.kb
            << " kB after game " << fine.partita;
    }
}

}  // namespace
