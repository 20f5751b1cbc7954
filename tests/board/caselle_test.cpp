// Building the numbered tiles: sizes and places in both numbered modes, the
// pictures the tiles carry, and what every build leaves behind.

#include "board/partita.h"
#include "support/immagini.h"

#include <QImage>
#include <QPixmap>

using namespace board_test;
using namespace scorrino;
using immagini_prova::differenzaMedia;

namespace {

// The number is padded to two digits, so 3 gives num03.bmp and 16 gives num16.bmp. Picture 0 is
// the blank tile. The common RGB32 format lets the result be compared with what mostrata()
// returns.
QImage risorsa(int n) {
    return QImage(QStringLiteral(":/tiles/num%1.bmp").arg(n, 2, 10, QLatin1Char('0')))
        .convertToFormat(QImage::Format_RGB32);
}

// What the tile widget shows on the screen.
QImage mostrata(FrmScorrino& f, int n) {
    // Rendering the widget itself tests the painting, which the picture property alone would not.
    QWidget* w = f.PictCasella(n).widget();
    QPixmap p = w->grab();
    // grab() can hand back a pixmap with the screen's scale factor on it; at 1 the image is
    // measured in plain pixels.
    p.setDevicePixelRatio(1);
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

// One numbered mode with the sizes a build must give, in twips, 15 to the pixel: a tile side of
// 1500 is 100 pixels, 1200 is 80.
struct Costruzione {
    int16_t modo;
    int32_t lato;
    int32_t tavola;
};

class Caselle : public Partita, public ::testing::WithParamInterface<Costruzione> {};

TEST_P(Caselle, TilesStandInReadingOrderAtTheirSize) {
    // The mode has to be in the store before avvia(), which starts the window from the stored
    // settings.
    ps.stored(QStringLiteral("Form"), QStringLiteral("Modo"), QString::number(GetParam().modo));
    FrmScorrino& f = avvia();
    const int32_t lato = GetParam().lato;
    // A rebuild after a game has been shuffled gives the solved layout again.
    f.CostruisciCaselle();
    EXPECT_EQ(f.tavola.LarghezzaCasella, lato);
    EXPECT_EQ(f.tavola.AltezzaCasella, lato);
    EXPECT_EQ(f.PictContenitore.width(), GetParam().tavola);
    EXPECT_EQ(f.PictContenitore.height(), GetParam().tavola);
    // Ties the two expected columns together: 4 * 1500 + 30 = 6030 and 4 * 1200 + 30 = 4830.
    EXPECT_EQ(f.PictContenitore.width(), 4 * lato + 30);
    // Tiles 1 to 16 plus element 0, the template.
    EXPECT_EQ(f.PictCasella.count(), 17);
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            const int n = (r - 1) * 4 + c;
            SCOPED_TRACE(::testing::Message() << "cell " << c << "," << r);
            EXPECT_EQ(f.tavola.NumeroCasella(c, r), n);
            // A fresh build has no empty cell: tile 16 still stands in its corner, and a game
            // makes the hole later by hiding it and marking cell 4,4.
            EXPECT_EQ(f.tavola.MappaVuoto(c, r), 0);
            const rt::PictureBox& p = f.PictCasella(n);
            EXPECT_EQ(p.left(), (c - 1) * lato);
            EXPECT_EQ(p.top(), (r - 1) * lato);
            EXPECT_EQ(p.width(), lato);
            EXPECT_EQ(p.height(), lato);
            EXPECT_TRUE(p.visible()) << "tile " << n << " is hidden right after a build";
            EXPECT_EQ(p.borderStyle(), 0);
            EXPECT_EQ(p.widget()->parentWidget(), f.PictContenitore.clientArea())
                << "tile " << n << " is not on the board";
            // The same place in the widget's pixels: in the small mode column 3 starts at 2 * 1200
            // = 2400 twips, which is pixel 160.
            EXPECT_EQ(p.widget()->geometry(), QRect((c - 1) * lato / 15, (r - 1) * lato / 15, lato / 15, lato / 15));
        }
    }
    const rt::PictureBox& modello = f.PictCasella(0);
    EXPECT_FALSE(modello.visible());
    // The template is parked beyond the board's top left corner by more than its own side: -1600
    // for large tiles, -1300 for small ones.
    EXPECT_EQ(modello.left(), -(lato + 100));
    EXPECT_EQ(modello.top(), -(lato + 100));
}

TEST_P(Caselle, TilesShowTheStoredPictures) {
    ps.stored(QStringLiteral("Form"), QStringLiteral("Modo"), QString::number(GetParam().modo));
    FrmScorrino& f = avvia();
    f.CostruisciCaselle();
    const int px = GetParam().lato / 15;
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(::testing::Message() << "tile " << n);
        const QImage figura = f.PictCasella(n).picture().image();
        ASSERT_EQ(figura.size(), QSize(px, px));
        // The stored pictures are 100 pixels wide, so large tiles need no scaling and must match
        // exactly, while the small ones are compared with a scaled copy.
        const QImage attesa = px == 100 ? risorsa(n)
                                        : risorsa(n).scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double d = differenzaMedia(figura, attesa);
        if (px == 100) {
            EXPECT_EQ(d, 0) << "the tile does not carry its stored picture as it is";
        } else {
            // Resampling is the painter's; it must stay close to a smooth scaling.
            EXPECT_LT(d, 6.0);
        }
        // It is this tile's picture and no other's.
        for (int m = 0; m <= 16; ++m) {
            // Comparing d with itself would fail the strict test below. Picture 0 stays in the
            // loop, so a tile left blank is caught too.
            if (m == n) continue;
            const QImage altra = px == 100 ? risorsa(m)
                                           : risorsa(m).scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LT(d, differenzaMedia(figura, altra)) << "tile " << n << " looks more like picture " << m;
        }
        // And that is what the screen shows.
        EXPECT_LT(differenzaMedia(mostrata(f, n), figura), 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Numeri, Caselle,
                         ::testing::Values(Costruzione{ModoNumeri, 1500, 6030},
                                           Costruzione{ModoNumeriPiccoli, 1200, 4830}),
                         [](const auto& info) { return info.param.modo == ModoNumeri ? "Grandi" : "Piccoli"; });

TEST_F(Partita, EveryBuildLeavesSeventeenElements) {
    FrmScorrino& f = avvia();
    EXPECT_EQ(f.PictCasella.count(), 17);
    // Covers a change of mode in both directions and a repeat of each mode, since leftovers of the
    // previous build could show in either case.
    const int16_t modi[] = {ModoNumeri, ModoNumeriPiccoli, ModoNumeriPiccoli, ModoNumeri, ModoNumeri};
    for (int16_t modo : modi) {
        // Set directly, without the store: the next build takes the mode from here.
        ps.modulo.Modo = modo;
        f.CostruisciCaselle();
        EXPECT_EQ(f.PictCasella.count(), 17) << "after a build in mode " << modo;
        for (int i = 0; i <= 16; ++i) EXPECT_TRUE(f.PictCasella.exists(i)) << "element " << i << " missing";
        EXPECT_EQ(f.tavola.LarghezzaCasella, modo == ModoNumeri ? 1500 : 1200);
    }
    f.ScaricaCaselle();
    EXPECT_EQ(f.PictCasella.count(), 1) << "only the template stays";
    // Unloading again with no tiles left must change nothing and must spare the template.
    f.ScaricaCaselle();
    EXPECT_EQ(f.PictCasella.count(), 1);
}

TEST_F(Partita, LargeTilesAfterSmallOnesCarryTheFullPictures) {
    // Mode 1 is the small one, so the window starts with 80 pixel tiles before the large build.
    ps.stored(QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("1"));
    FrmScorrino& f = avvia();
    ps.modulo.Modo = ModoNumeri;
    f.CostruisciCaselle();
    for (int n = 1; n <= 16; ++n) {
        // Zero difference rules out a small picture kept from the first build and stretched to 100
        // pixels.
        EXPECT_EQ(differenzaMedia(f.PictCasella(n).picture().image(), risorsa(n)), 0) << "tile " << n;
        EXPECT_LT(differenzaMedia(mostrata(f, n), risorsa(n)), 0.01) << "tile " << n << " on the screen";
    }
    EXPECT_TRUE(f.PictCasella(0).picture().isEmpty()) << "the small blank template outlived its build";
}

TEST_F(Partita, StoredPicturesAreTheTilesOfTheirNumbers) {
    FrmScorrino& f = avvia();
    ASSERT_EQ(f.ImgNum.count(), 17);
    for (int n = 0; n <= 16; ++n) {
        SCOPED_TRACE(::testing::Message() << "picture " << n);
        const rt::Image& img = f.ImgNum(n);
        EXPECT_FALSE(img.visible());
        // 1500 twips are 100 pixels, the size at which the large tiles take these pictures
        // unscaled.
        EXPECT_EQ(img.width(), 1500);
        EXPECT_EQ(img.height(), 1500);
        EXPECT_EQ(differenzaMedia(img.picture().image(), risorsa(n)), 0);
    }
    // The blank tile's face: light greyish beige in the middle.
    EXPECT_EQ(QColor(risorsa(0).pixel(50, 50)), QColor(220, 217, 198));
}

}  // namespace
