// Picture tiles: the player's picture loaded into the board, shrunk to the
// screen when asked, cut into 16 tiles of whole pixels and outlined when
// asked; the whole picture on show until the click that starts the game;
// pictures that cannot be used falling back to the numbered tiles.

#include "board/immagini_prova.h"
#include "board/partita.h"
#include "runtime/convert.h"
#include "runtime/failure.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace board_test;
using namespace immagini_prova;
using namespace scorrino;

namespace {

const QString kAttesaClic = QStringLiteral("Fare clic sull'immagine per mischiare.");
// Magenta: no pixel of the test pictures has it, so an outline pixel is
// told from a picture pixel for sure.
constexpr int32_t kSfondo = 0x00FF00FF;
constexpr QRgb kSfondoRgb = 0xFF00FF;

QString troppoPiccola(const QString& quando = QString()) {
    return QStringLiteral(
               "Immagine troppo piccola%1: per dividerla in 16 caselle servono almeno 4 pixel di "
               "larghezza e 4 di altezza.")
        .arg(quando);
}

// What a widget shows on the screen, at one device pixel per pixel.
QImage schermata(QWidget* w) {
    QPixmap p = w->grab();
    p.setDevicePixelRatio(1);
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

// What the board shows inside its border.
QImage tavolaMostrata(FrmScorrino& f) {
    const QRect dentro = f.PictContenitore.clientArea()->geometry();
    return schermata(f.PictContenitore.widget()).copy(dentro);
}

class Immagine : public Partita {
protected:
    QString file(const QString& nome) const { return cartella.filePath(nome); }

    // The settings of a picture game stored as an earlier run left them; the
    // game window then starts through the dialog, whose "Inizia gioco" the
    // player clicks.
    void memorizza(const QString& percorso, int16_t varie, int32_t sfondo = kSfondo) {
        const QString form = QStringLiteral("Form");
        ps.stored(form, QStringLiteral("Modo"), QString::number(ModoImmagine));
        ps.stored(form, QStringLiteral("File"), percorso);
        ps.stored(form, QStringLiteral("Varie"), QString::number(varie));
        ps.stored(form, QStringLiteral("Colore Sfondo"), QString::number(sfondo));
    }
    FrmScorrino& avviaConImmagine(const QString& percorso, int16_t varie, int32_t sfondo = kSfondo) {
        memorizza(percorso, varie, sfondo);
        FrmScorrino& f = avvia();
        EXPECT_EQ(ps.modulo.Modo, ModoImmagine) << "the game did not start in the picture mode";
        return f;
    }

    // Where the dialog is not the point: a numbered game is on, and the next
    // game is prepared in the picture mode as after a solved board.
    FrmScorrino& costruisci(const QString& percorso, int16_t varie, int32_t sfondo = kSfondo) {
        if (!frm) avvia();
        ps.modulo.Modo = ModoImmagine;
        ps.modulo.FileImmagine = percorso;
        ps.modulo.Varie = varie;
        ps.modulo.ColoreSfondo = sfondo;
        frm->tavola.PartitaPronta = false;
        frm->CostruisciCaselle();
        frm->PreparaPartita();
        return *frm;
    }

    // The screen box of the shrink, in twips, from the game window's frame.
    int32_t boxLarghezza() const { return rt::toInt32(1280 * 15 - (frm->width() - frm->scaleWidth()) - 350); }
    int32_t boxAltezza() const { return rt::toInt32(984 * 15 - (frm->height() - frm->scaleHeight()) - 350); }

    QTemporaryDir cartella;
};

// Right after a picture build: the tiles in reading order at their cells,
// all hidden, the board as large as the four tiles plus its border.
::testing::AssertionResult costruitaInAttesa(FrmScorrino& f) {
    const Tavola& t = f.tavola;
    if (f.PictCasella.count() != 17) return ::testing::AssertionFailure() << f.PictCasella.count() << " tile elements";
    if (f.PictContenitore.width() != 4.0 * t.LarghezzaCasella + 30 ||
        f.PictContenitore.height() != 4.0 * t.AltezzaCasella + 30)
        return ::testing::AssertionFailure()
               << "the board is " << f.PictContenitore.width() << " by " << f.PictContenitore.height()
               << " for tiles of " << t.LarghezzaCasella << " by " << t.AltezzaCasella;
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            const int n = (r - 1) * 4 + c;
            const rt::PictureBox& p = f.PictCasella(n);
            if (t.NumeroCasella(c, r) != n || t.MappaVuoto(c, r) != 0)
                return ::testing::AssertionFailure() << "cell " << c << "," << r << "\n" << disegno(t);
            if (p.left() != sinistraCella(t, c) || p.top() != altoCella(t, r) || p.width() != t.LarghezzaCasella ||
                p.height() != t.AltezzaCasella)
                return ::testing::AssertionFailure() << "tile " << n << " stands at " << p.left() << "," << p.top()
                                                     << " sized " << p.width() << "x" << p.height();
            if (p.visible() || p.widget()->isVisible())
                return ::testing::AssertionFailure() << "tile " << n << " shows before the click";
        }
    }
    if (f.tavola.PartitaPronta) return ::testing::AssertionFailure() << "a game is ready before the click";
    if (f.caption() != kAttesaClic) return ::testing::AssertionFailure() << "title " << f.caption().toStdString();
    return ::testing::AssertionSuccess();
}

// After a fall-back: a numbered game, shuffled and ready, with the stored
// pictures on the tiles and no trace of the picture.
::testing::AssertionResult partitaANumeri(FrmScorrino& f, const ModuloComune& m) {
    if (m.Modo != ModoNumeri) return ::testing::AssertionFailure() << "Modo is " << m.Modo;
    if (f.tavola.LarghezzaCasella != 1500 || f.tavola.AltezzaCasella != 1500)
        return ::testing::AssertionFailure()
               << "tiles of " << f.tavola.LarghezzaCasella << "x" << f.tavola.AltezzaCasella;
    if (!f.PictContenitore.picture().isEmpty())
        return ::testing::AssertionFailure() << "the board still holds a picture";
    if (f.caption() != kPronta) return ::testing::AssertionFailure() << "title " << f.caption().toStdString();
    for (int n = 1; n <= 16; ++n) {
        const ::testing::AssertionResult numero = stessiPixel(f.PictCasella(n).image().image(),
                                                              f.ImgNum(n).picture().image());
        if (!numero)
            return ::testing::AssertionFailure() << "tile " << n << " does not show its number: " << numero.message();
    }
    return tavolaInOrdine(f);
}

// --- the tile size and the cut ------------------------------------------------

struct Taglio {
    const char* nome;
    int w, h;    // the picture, pixels
    int tw, th;  // a tile, pixels
    // How the file keeps its colours: 24-bit, or 8-bit from a palette,
    // which the painter draws another way.
    bool tavolozza = false;
};

void PrintTo(const Taglio& c, std::ostream* os) { *os << c.nome; }

class TaglioImmagine : public Immagine, public ::testing::WithParamInterface<Taglio> {};

TEST_P(TaglioImmagine, TilesOfWholePixelsCoverThePictureFromItsTopLeft) {
    const Taglio c = GetParam();
    const QImage figura = c.tavolozza
                              ? tracciabile(c.w, c.h).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                              : tracciabile(c.w, c.h);
    FrmScorrino& f = avviaConImmagine(salva(figura, file(QStringLiteral("figura.bmp")), "BMP"), VarieRidimensiona);
    if (c.tavolozza) ASSERT_EQ(QImage(file(QStringLiteral("figura.bmp"))).format(), QImage::Format_Indexed8);
    EXPECT_EQ(f.tavola.LarghezzaCasella, c.tw * 15);
    EXPECT_EQ(f.tavola.AltezzaCasella, c.th * 15);
    EXPECT_EQ(f.PictContenitore.width(), 4 * c.tw * 15 + 30);
    EXPECT_EQ(f.PictContenitore.height(), 4 * c.th * 15 + 30);
    EXPECT_TRUE(costruitaInAttesa(f));
    // Each tile carries its own piece, unscaled: together they are the
    // picture's top-left 4 tw by 4 th pixels, and what lies beyond is on no
    // tile.
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) {
            const int n = j * 4 + k + 1;
            EXPECT_TRUE(stessiPixel(f.PictCasella(n).image().image(), figura.copy(k * c.tw, j * c.th, c.tw, c.th)))
                << "tile " << n;
            EXPECT_TRUE(f.PictCasella(n).picture().isEmpty()) << "the piece is the tile's drawing, not its picture";
        }
    }
    // The board shows the picture cropped to its own size.
    EXPECT_TRUE(stessiPixel(tavolaMostrata(f), figura.copy(0, 0, 4 * c.tw, 4 * c.th)));
}

INSTANTIATE_TEST_SUITE_P(Dimensioni, TaglioImmagine,
                         ::testing::Values(Taglio{"Vga", 640, 480, 160, 120},  // 2400 by 1800 twips
                                           Taglio{"ColonneERigaAvanzano", 403, 301, 100, 75},
                                           Taglio{"UnPixelPerCasella", 4, 4, 1, 1}, Taglio{"QuasiDuePixel", 7, 5, 1, 1},
                                           Taglio{"Tavolozza", 403, 301, 100, 75, true},
                                           Taglio{"AltaStrettaETavolozza", 9, 4003, 2, 1000, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// --- shrinking to the screen ----------------------------------------------------

enum class Lato { Nessuno, Larghezza, Altezza };

struct Riduzione {
    const char* nome;
    // The picture's size from the box's size in whole pixels, bw by bh.
    QSize (*dimensione)(int bw, int bh);
    Lato lato;  // the side that comes to the box's size; Nessuno: left alone
};

void PrintTo(const Riduzione& c, std::ostream* os) { *os << c.nome; }

class RiduzioneImmagine : public Immagine, public ::testing::WithParamInterface<Riduzione> {};

TEST_P(RiduzioneImmagine, OnlyWhatExceedsTheScreenBoxIsShrunkKeepingItsProportions) {
    const Riduzione c = GetParam();
    avvia();
    const int32_t W = boxLarghezza(), H = boxAltezza();
    const QSize dimensione = c.dimensione(W / 15, H / 15);
    const QImage figura = morbida(dimensione.width(), dimensione.height());
    FrmScorrino& f = costruisci(salva(figura, file(QStringLiteral("foto.bmp")), "BMP"),
                                int16_t(VarieRidimensiona | VarieAdattaSchermo));
    ASSERT_EQ(ps.modulo.Modo, ModoImmagine);
    const QImage tavola = f.PictContenitore.picture().image();
    SCOPED_TRACE(::testing::Message() << "box " << W << "x" << H << " twips, picture " << figura.width() << "x"
                                      << figura.height() << ", board picture " << tavola.width() << "x"
                                      << tavola.height());
    if (c.lato == Lato::Nessuno) {
        EXPECT_TRUE(stessiPixel(tavola, figura)) << "a picture within the box changed";
    } else {
        // One side takes the box's size, the other keeps the proportions to
        // within the rounding of one pixel, and the copy is the whole
        // picture made smaller.
        if (c.lato == Lato::Larghezza) {
            EXPECT_EQ(tavola.width(), rt::pixelsFromTwips(W));
            EXPECT_LE(tavola.height(), rt::pixelsFromTwips(H));
        } else {
            EXPECT_EQ(tavola.height(), rt::pixelsFromTwips(H));
            EXPECT_LE(tavola.width(), rt::pixelsFromTwips(W));
        }
        EXPECT_LE(std::abs(double(tavola.width()) * figura.height() - double(tavola.height()) * figura.width()),
                  double(std::max(figura.width(), figura.height())))
            << "the proportions changed";
        EXPECT_LT(differenzaMedia(tavola,
                                  figura.scaled(tavola.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  3.0)
            << "the board's picture is not the whole picture made smaller";
    }
    EXPECT_TRUE(f.Img.picture().isEmpty()) << "the scratch image still holds the picture";
    // The tiles are cut from what the board holds.
    EXPECT_EQ(f.tavola.LarghezzaCasella, tavola.width() / 4 * 15);
    EXPECT_EQ(f.tavola.AltezzaCasella, tavola.height() / 4 * 15);
    EXPECT_TRUE(costruitaInAttesa(f));
    const int tw = tavola.width() / 4, th = tavola.height() / 4;
    EXPECT_TRUE(stessiPixel(f.PictCasella(6).image().image(), tavola.copy(tw, th, tw, th))) << "tile 6";
    EXPECT_TRUE(stessiPixel(f.PictCasella(16).image().image(), tavola.copy(3 * tw, 3 * th, tw, th))) << "tile 16";
}

// The board is the picture plus a pixel of border on each side. The box, at
// 350 twips less than a whole number of pixels, is never a whole number of
// pixels itself: a board of bw pixels is the largest within it.
INSTANTIATE_TEST_SUITE_P(
    Schermo, RiduzioneImmagine,
    ::testing::Values(
        Riduzione{"TavolaGrandeQuantoIlBox", [](int bw, int bh) { return QSize(bw - 2, bh - 2); }, Lato::Nessuno},
        Riduzione{"UnPixelPiuLarga", [](int bw, int bh) { return QSize(bw - 1, bh - 2); }, Lato::Larghezza},
        Riduzione{"UnPixelPiuAlta", [](int bw, int bh) { return QSize(bw - 2, bh - 1); }, Lato::Altezza},
        Riduzione{"PanoramaLarga", [](int bw, int) { return QSize(2 * bw, 240); }, Lato::Larghezza},
        Riduzione{"RitrattoAlto", [](int, int bh) { return QSize(300, 3 * bh); }, Lato::Altezza},
        Riduzione{"GrandeInEntrambi", [](int bw, int bh) { return QSize(3 * bw, 2 * bh); },
                  Lato::Larghezza},  // 3:2 is wider than the box
        Riduzione{"PiccolaMaiIngrandita", [](int, int) { return QSize(300, 200); }, Lato::Nessuno}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Immagine, WithoutTheSwitchALargePictureKeepsItsSize) {
    const QImage figura = tracciabile(1600, 1200);
    FrmScorrino& f = costruisci(salva(figura, file(QStringLiteral("grande.bmp")), "BMP"), VarieRidimensiona);
    EXPECT_TRUE(stessiPixel(f.PictContenitore.picture().image(), figura));
    EXPECT_EQ(f.tavola.LarghezzaCasella, 400 * 15);
    EXPECT_EQ(f.tavola.AltezzaCasella, 300 * 15);
    EXPECT_TRUE(costruitaInAttesa(f));
}

// --- the outline ---------------------------------------------------------------

class ContornoCaselle : public Immagine, public ::testing::WithParamInterface<bool> {};

TEST_P(ContornoCaselle, TheOutlineRunsAlongEachTilesTopAndLeftEdgesOnlyWhenAsked) {
    const bool delimita = GetParam();
    const QImage figura = tracciabile(403, 301);
    FrmScorrino& f = costruisci(salva(figura, file(QStringLiteral("figura.bmp")), "BMP"),
                                int16_t(VarieRidimensiona | (delimita ? VarieDelimita : 0)));
    ASSERT_EQ(f.tavola.LarghezzaCasella, 1500);
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) {
            QImage atteso = figura.copy(k * 100, j * 75, 100, 75);
            if (delimita) {
                for (int x = 0; x < 100; ++x) atteso.setPixel(x, 0, kSfondoRgb);
                for (int y = 0; y < 75; ++y) atteso.setPixel(0, y, kSfondoRgb);
            }
            EXPECT_TRUE(stessiPixel(f.PictCasella(j * 4 + k + 1).image().image(), atteso)) << "tile " << j * 4 + k + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Delimita, ContornoCaselle, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Acceso" : "Spento"; });

TEST_F(Immagine, TheOutlineTakesTheBackgroundColourOfThisBuild) {
    const QString percorso = salva(tracciabile(80, 80), file(QStringLiteral("figura.bmp")), "BMP");
    costruisci(percorso, int16_t(VarieRidimensiona | VarieDelimita), 0x00102030);
    FrmScorrino& f = costruisci(percorso, int16_t(VarieRidimensiona | VarieDelimita), kSfondo);
    const QImage casella = f.PictCasella(7).image().image();
    EXPECT_EQ(casella.pixel(0, 0) & 0xFFFFFF, kSfondoRgb);
    EXPECT_EQ(casella.pixel(19, 0) & 0xFFFFFF, kSfondoRgb);
    EXPECT_EQ(casella.pixel(0, 19) & 0xFFFFFF, kSfondoRgb);
    EXPECT_EQ(casella.pixel(1, 1) & 0xFFFFFF, tracciabile(80, 80).pixel(41, 21) & 0xFFFFFF);
}

// --- waiting for the click, and the click --------------------------------------

TEST_F(Immagine, RightAfterTheBuildOnlyThePictureShows) {
    const QImage figura = tracciabile(403, 301);
    FrmScorrino& f = avviaConImmagine(salva(figura, file(QStringLiteral("figura.bmp")), "BMP"), VarieRidimensiona);
    EXPECT_TRUE(f.widget()->isVisible());
    EXPECT_TRUE(costruitaInAttesa(f));
    EXPECT_TRUE(stessiPixel(f.PictContenitore.picture().image(), figura)) << "the board's picture is the file";
    EXPECT_TRUE(stessiPixel(tavolaMostrata(f), figura.copy(0, 0, 400, 300))) << "what the board shows";
}

// A real click of a button on the board's client area at a point (pixels),
// as the window system delivers it: to the deepest widget there.
void clicSullaTavola(FrmScorrino& f, QPoint punto, Qt::MouseButton tasto = Qt::LeftButton) {
    QWidget* area = f.PictContenitore.clientArea();
    QWidget* sotto = area->childAt(punto);
    QWidget* bersaglio = sotto ? sotto : area;
    QTest::mouseClick(bersaglio, tasto, Qt::NoModifier, bersaglio->mapFrom(area, punto));
}

// The board's Click comes for the right button too, as on the platform; the
// middle one leaves the picture waiting.
TEST_F(Immagine, TheRightButtonStartsAPictureGameTheMiddleOneDoesNot) {
    const QImage figura = tracciabile(403, 301);
    FrmScorrino& f = avviaConImmagine(salva(figura, file(QStringLiteral("figura.bmp")), "BMP"), VarieRidimensiona);
    ASSERT_TRUE(costruitaInAttesa(f));
    clicSullaTavola(f, QPoint(200, 150), Qt::MiddleButton);
    EXPECT_TRUE(costruitaInAttesa(f)) << "the middle button started the game";
    clicSullaTavola(f, QPoint(200, 150), Qt::RightButton);
    EXPECT_TRUE(f.tavola.PartitaPronta);
    EXPECT_TRUE(f.PictContenitore.picture().isEmpty());
    EXPECT_EQ(f.caption(), kPronta);
}

TEST_F(Immagine, TheClickOnThePictureShowsTheTilesAndShufflesThenAnotherClickDoesNothing) {
    const QImage figura = tracciabile(403, 301);
    FrmScorrino& f = avviaConImmagine(salva(figura, file(QStringLiteral("figura.bmp")), "BMP"), VarieRidimensiona);
    ASSERT_TRUE(costruitaInAttesa(f));
    clicSullaTavola(f, QPoint(200, 150));

    EXPECT_TRUE(f.PictContenitore.picture().isEmpty()) << "the whole picture still stands behind the tiles";
    for (int n = 1; n <= 15; ++n) EXPECT_TRUE(f.PictCasella(n).widget()->isVisible()) << "tile " << n;
    EXPECT_FALSE(f.PictCasella(16).visible());
    EXPECT_TRUE(tavolaInOrdine(f));
    EXPECT_TRUE(f.tavola.PartitaPronta);
    EXPECT_EQ(f.tavola.ContaMosse, 0);
    EXPECT_EQ(f.caption(), kPronta);
    EXPECT_EQ(f.widget()->focusWidget(), f.PictCasella(1).widget());
    int aCasa = 0;
    for (int n = 1; n <= 15; ++n) {
        const int c = (n - 1) % 4 + 1, r = (n - 1) / 4 + 1;
        aCasa += f.tavola.NumeroCasella(c, r) == n;
    }
    EXPECT_LT(aCasa, 15) << "the board was not shuffled\n" << disegno(f.tavola);
    // The empty cell shows the board's colour, and every tile its own piece
    // wherever the shuffle put it.
    const Posto v = vuota(f.tavola);
    const QPoint mezzoVuota((v.c - 1) * 100 + 50, (v.r - 1) * 75 + 37);
    const QImage mostrata = tavolaMostrata(f);
    EXPECT_EQ(mostrata.pixel(mezzoVuota) & 0xFFFFFF, kSfondoRgb);
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 4; ++r) {
            const int n = f.tavola.NumeroCasella(c, r);
            if (n == 16) continue;
            const int k = (n - 1) % 4, j = (n - 1) / 4;
            EXPECT_TRUE(
                stessiPixel(mostrata.copy((c - 1) * 100, (r - 1) * 75, 100, 75), figura.copy(k * 100, j * 75, 100, 75)))
                << "tile " << n << " in cell " << c << "," << r;
        }
    }

    // A second click, on the empty cell, changes nothing.
    const std::string prima = disegno(f.tavola);
    clicSullaTavola(f, mezzoVuota);
    EXPECT_EQ(disegno(f.tavola), prima);
    EXPECT_FALSE(f.PictCasella(16).visible()) << "the second click showed tile 16";
    EXPECT_EQ(f.tavola.ContaMosse, 0);
    EXPECT_EQ(f.caption(), kPronta);
    EXPECT_TRUE(tavolaInOrdine(f));
}

// The tiles as the board shows them put together solved give back the
// picture where they cover it; the next game loads the picture again.
TEST_F(Immagine, AWholePictureGamePlayedToTheSolvedBoard) {
    classificaImbattibile(ps);
    const QImage figura = tracciabile(403, 301);
    const QString percorso = salva(figura, file(QStringLiteral("figura.bmp")), "BMP");
    FrmScorrino& f = avviaConImmagine(percorso, VarieRidimensiona);
    clicSullaTavola(f, QPoint(10, 10));
    ASSERT_TRUE(f.tavola.PartitaPronta);

    // Close to solved: the tiles laid out in order, then two moves away.
    Tavola& t = f.tavola;
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            const int n = (r - 1) * 4 + c;
            t.NumeroCasella(c, r) = int16_t(n);
            t.MappaVuoto(c, r) = 0;
            f.PictCasella(n).setLeft(sinistraCella(t, c));
            f.PictCasella(n).setTop(altoCella(t, r));
        }
    }
    t.MappaVuoto(4, 4) = 1;
    ASSERT_TRUE(tavolaInOrdine(f));
    f.MuoviDaMouse(15);  // right, into the bottom-right cell
    f.MuoviDaMouse(11);  // down, into the cell 15 left
    ASSERT_EQ(t.NumeroCasella(3, 4), 11) << disegno(t);
    ASSERT_EQ(t.NumeroCasella(4, 4), 15) << disegno(t);

    QImage risolta;
    ps.ui.expectMessageContaining(QStringLiteral(" secondi e 4 mosse"));
    ps.ui.expectModal([&](rt::Form& dialogo) {
        risolta = tavolaMostrata(f);
        iniziaGioco(dialogo);
    });
    clic(f, 11);
    clic(f, 15);

    ASSERT_FALSE(risolta.isNull()) << "the board was not solved";
    EXPECT_TRUE(stessiPixel(risolta, figura.copy(0, 0, 400, 300))) << "the solved board";
    // A new build: the picture again, whole, waiting for the click.
    EXPECT_TRUE(ps.ui.finished());
    EXPECT_EQ(ps.modulo.Modo, ModoImmagine);
    EXPECT_TRUE(costruitaInAttesa(f));
    EXPECT_TRUE(stessiPixel(f.PictContenitore.picture().image(), figura));
}

TEST_F(Immagine, EveryGameLoadsTheFileAgain) {
    const QString percorso = file(QStringLiteral("figura.bmp"));
    salva(tracciabile(80, 60), percorso, "BMP");
    FrmScorrino& f = costruisci(percorso, VarieRidimensiona);
    ASSERT_EQ(f.tavola.LarghezzaCasella, 20 * 15);
    // The file changes on disk between two games.
    const QImage nuova = morbida(120, 100);
    salva(nuova, percorso, "BMP");
    costruisci(percorso, VarieRidimensiona);
    EXPECT_EQ(f.tavola.LarghezzaCasella, 30 * 15);
    EXPECT_EQ(f.tavola.AltezzaCasella, 25 * 15);
    EXPECT_TRUE(stessiPixel(f.PictContenitore.picture().image(), nuova));
    EXPECT_TRUE(costruitaInAttesa(f));
}

// --- pictures that cannot be used ----------------------------------------------

TEST_F(Immagine, AFileDeletedAfterTheDialogClosedFallsBackToNumbers) {
    const QString percorso = salva(tracciabile(200, 200), file(QStringLiteral("sparita.bmp")), "BMP");
    memorizza(percorso, VarieRidimensiona);
    ps.ui.expectModal([&](rt::Form& dialogo) {
        iniziaGioco(dialogo);
        EXPECT_TRUE(QFile::remove(percorso));
    });
    ps.ui.expectMessageContaining(QStringLiteral("File non trovato"));
    frm = std::make_unique<FrmScorrino>(ps.platform, ps.modulo);
    frm->load();
    EXPECT_TRUE(ps.ui.finished());
    EXPECT_TRUE(partitaANumeri(*frm, ps.modulo));
    // The mode goes to the store; the file name stays as the player chose it.
    frm->unload();
    EXPECT_EQ(ps.read(QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("0"));
    EXPECT_EQ(ps.read(QStringLiteral("Form"), QStringLiteral("File")), percorso);
}

struct Piccola {
    const char* nome;
    int w, h;
    int16_t varie;
    const char* quando;  // what the message adds to "Immagine troppo piccola"
};

void PrintTo(const Piccola& c, std::ostream* os) { *os << c.nome; }

class ImmaginePiccola : public Immagine, public ::testing::WithParamInterface<Piccola> {};

TEST_P(ImmaginePiccola, APictureTooSmallToCutGivesNumberedTiles) {
    const Piccola c = GetParam();
    avvia();
    ps.ui.expectMessage(troppoPiccola(QString::fromUtf8(c.quando)));
    FrmScorrino& f = costruisci(salva(tracciabile(c.w, c.h), file(QStringLiteral("piccola.bmp")), "BMP"), c.varie);
    EXPECT_TRUE(ps.ui.finished());
    EXPECT_TRUE(partitaANumeri(f, ps.modulo));
}

INSTANTIATE_TEST_SUITE_P(
    Dimensioni, ImmaginePiccola,
    ::testing::Values(Piccola{"TreColonne", 3, 100, VarieRidimensiona, ""},
                      Piccola{"TreRighe", 100, 3, VarieRidimensiona, ""},
                      Piccola{"UnPixel", 1, 1, int16_t(VarieRidimensiona | VarieAdattaSchermo), ""},
                      // Four pixels high, but under one once shrunk to the screen.
                      Piccola{"PanoramaRidottaSottoUnPixel", 6000, 4, int16_t(VarieRidimensiona | VarieAdattaSchermo),
                              " una volta ridotta allo schermo"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct FileGuasto {
    const char* nome;
    QString (*prepara)(const QString& cartella);  // makes the file, returns its path
    int codice;                                   // the loader's failure
};

QByteArray jpegValido() {
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(morbida(320, 240).save(&buffer, "JPEG", 90));
    return dati;
}

QByteArray bmpValido() {
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(tracciabile(320, 240).save(&buffer, "BMP"));
    return dati;
}

const std::array<QRgb, 4> kColori = {qRgb(32, 96, 192), qRgb(240, 208, 48), qRgb(16, 16, 16), qRgb(144, 144, 144)};

void PrintTo(const FileGuasto& c, std::ostream* os) { *os << c.nome; }

class ImmagineGuasta : public Immagine, public ::testing::WithParamInterface<FileGuasto> {};

TEST_P(ImmagineGuasta, TheFailuresMessageThenNumberedTiles) {
    const FileGuasto c = GetParam();
    avvia();
    const QString percorso = c.prepara(cartella.path());
    ps.ui.expectMessage(rt::describeFailure(c.codice));
    FrmScorrino& f = costruisci(percorso, int16_t(VarieRidimensiona | VarieAdattaSchermo));
    EXPECT_TRUE(ps.ui.finished()) << "no message for " << percorso.toStdString();
    EXPECT_TRUE(partitaANumeri(f, ps.modulo));
}

INSTANTIATE_TEST_SUITE_P(
    File, ImmagineGuasta,
    ::testing::Values(
        FileGuasto{"Corrotto",
                   [](const QString& d) {
                       QByteArray rumore(4096, '\0');
                       for (int i = 0; i < rumore.size(); ++i) rumore[i] = char((i * 7919 + 13) % 251);
                       return scrivi(d + QStringLiteral("/corrotto.jpg"), rumore);
                   },
                   rt::codes::InvalidPicture},
        FileGuasto{"JpegSenzaIntestazione",
                   [](const QString& d) { return scrivi(d + QStringLiteral("/testa.jpg"), jpegValido().mid(600)); },
                   rt::codes::InvalidPicture},
        FileGuasto{"JpegTroncato",
                   [](const QString& d) {
                       const QByteArray intero = jpegValido();
                       return scrivi(d + QStringLiteral("/troncato.jpg"), intero.left(intero.size() * 6 / 10));
                   },
                   rt::codes::InvalidPicture},
        FileGuasto{"BmpSoloIntestazione",
                   [](const QString& d) { return scrivi(d + QStringLiteral("/testa.bmp"), bmpValido().left(54)); },
                   rt::codes::InvalidPicture},
        FileGuasto{"Vuoto", [](const QString& d) { return scrivi(d + QStringLiteral("/vuoto.gif"), QByteArray()); },
                   rt::codes::InvalidPicture},
        FileGuasto{"TestoChiamatoBmp",
                   [](const QString& d) { return scrivi(d + QStringLiteral("/nota.bmp"), "non sono un'immagine\n"); },
                   rt::codes::InvalidPicture},
        FileGuasto{"Cartella",
                   [](const QString& d) {
                       const QString p = d + QStringLiteral("/album.jpg");
                       EXPECT_TRUE(QDir().mkpath(p));
                       return p;
                   },
                   rt::codes::PathFileAccess},
        // Opened for reading, a pipe without a writer would wait for ever.
        FileGuasto{"Fifo",
                   [](const QString& d) {
                       const QString p = d + QStringLiteral("/tubo.jpg");
                       EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
                       return p;
                   },
                   rt::codes::PathFileAccess},
        FileGuasto{"Mancante", [](const QString& d) { return d + QStringLiteral("/mai.bmp"); },
                   rt::codes::FileNotFound},
        FileGuasto{"GifDiDimensioniEnormi",
                   [](const QString& d) {
                       return scrivi(d + QStringLiteral("/enorme.gif"),
                                     gif(65535, 65535, kColori, {[](int, int) { return 1; }}, 8));
                   },
                   rt::codes::OutOfMemory},
        FileGuasto{"GifAppenaOltreIlLimite",
                   [](const QString& d) {
                       return scrivi(d + QStringLiteral("/oltre.gif"),
                                     gif(8193, 8192, kColori, {[](int, int) { return 1; }}, 8));
                   },
                   rt::codes::OutOfMemory}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Immagine, AnAnimatedGifPlaysItsFirstFrame) {
    // Frame 1: two colours side by side; frame 2: two others, top and bottom.
    const QByteArray animata = gif(40, 32, kColori,
                                   {[](int x, int) { return x < 20 ? 0 : 1; },
                                    [](int, int y) { return y < 16 ? 2 : 3; }});
    FrmScorrino& f = costruisci(scrivi(file(QStringLiteral("animata.gif")), animata),
                                int16_t(VarieRidimensiona | VarieAdattaSchermo));
    ASSERT_EQ(ps.modulo.Modo, ModoImmagine);
    QImage primo(40, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) primo.setPixel(x, y, kColori[x < 20 ? 0 : 1]);
    EXPECT_TRUE(stessiPixel(f.PictContenitore.picture().image(), primo));
    EXPECT_EQ(f.tavola.LarghezzaCasella, 10 * 15);
    EXPECT_EQ(f.tavola.AltezzaCasella, 8 * 15);
    EXPECT_TRUE(costruitaInAttesa(f));
    EXPECT_TRUE(stessiPixel(f.PictCasella(2).image().image(), primo.copy(10, 0, 10, 8)));
    EXPECT_TRUE(stessiPixel(f.PictCasella(3).image().image(), primo.copy(20, 0, 10, 8)));
}

// 7000 by 5000 pixels take 140 MB decoded, more than Qt allows one image by
// default and within what the loader admits: such a camera photograph plays.
TEST_F(Immagine, ALargeCameraPictureLoadsAndIsShrunk) {
    const QByteArray grande = gif(7000, 5000, kColori, {[](int x, int) { return x % 2; }}, 64);
    FrmScorrino& f = costruisci(scrivi(file(QStringLiteral("grande.gif")), grande),
                                int16_t(VarieRidimensiona | VarieAdattaSchermo));
    ASSERT_EQ(ps.modulo.Modo, ModoImmagine) << "the picture did not load";
    const rt::Picture& tavola = f.PictContenitore.picture();
    EXPECT_EQ(tavola.widthPixels(), rt::pixelsFromTwips(boxLarghezza()));
    EXPECT_LT(tavola.heightPixels(), rt::pixelsFromTwips(boxAltezza()));
    EXPECT_TRUE(costruitaInAttesa(f));
}

}  // namespace
