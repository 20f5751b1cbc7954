// The scroll-bar layout of both windows: which bars show, where the bars and
// the filler go, the scroll ranges, the failures passed over, and the
// content following the bars.

#include "layout/banco.h"
#include "runtime/failure.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace layout_test {
namespace {

constexpr double kSpessore = 255;  // both bars' design thickness

std::string nomeVariante(const Variante& v) { return v.nome; }

// ---------------------------------------------------------------------------
// Which bars show, and where everything goes.

struct CasoBarre {
    const char* nome;
    double contenutoW, contenutoH;
    double internoW, internoH;
    bool verticale, orizzontale;
};
void PrintTo(const CasoBarre& c, std::ostream* os) { *os << c.nome; }

const CasoBarre kCasiBarre[] = {
    // Exactly as large as the client area: it fits.
    {"EsattamenteGrande", 4500, 3000, 4500, 3000, false, false},
    // One twip too tall, and narrow enough for the vertical bar beside it.
    {"UnTwipPiuAlto", 4500 - kSpessore, 3001, 4500, 3000, true, false},
    // Wide enough for the client area but not for the vertical bar too.
    {"AltoENonCiStaLaBarra", 4500 - 100, 3500, 4500, 3000, true, true},
    // Low enough for the client area but not for the horizontal bar too.
    {"LargoENonCiStaLaBarra", 5000, 3000 - 100, 4500, 3000, true, true},
    {"SoloPiuLargo", 5000, 3000 - kSpessore, 4500, 3000, false, true},
    {"PiuGrandeInEntrambi", 9000, 6000, 4500, 3000, true, true},
};

class Barre : public ::testing::TestWithParam<std::tuple<Variante, CasoBarre>> {};

TEST_P(Barre, MostraLeBarreCheServonoEDisponeBarreEBuco) {
    const auto& [variante, caso] = GetParam();
    auto banco = variante.crea();
    Banco& b = *banco;
    // Start scrolled in both directions, so that a bar that the layout hides
    // must bring the content back.
    b.primoLayout(caso.contenutoW, caso.contenutoH, 1500, 1500);
    b.V().setValue(50);
    b.H().setValue(40);
    ASSERT_EQ(b.contenuto().top(), -50);
    ASSERT_EQ(b.contenuto().left(), -40);

    b.area(caso.internoW, caso.internoH);
    ASSERT_EQ(b.finestra().scaleWidth(), caso.internoW);
    ASSERT_EQ(b.finestra().scaleHeight(), caso.internoH);

    const std::string visto = disposizione(b);
    EXPECT_EQ(b.V().visible(), caso.verticale) << visto;
    EXPECT_EQ(b.H().visible(), caso.orizzontale) << visto;
    EXPECT_EQ(b.buco().visible(), caso.verticale && caso.orizzontale) << visto;

    // A shown bar keeps its Value; a hidden one is back at 0, and so is the
    // content on its axis.
    EXPECT_EQ(b.V().value(), caso.verticale ? 50 : 0);
    EXPECT_EQ(b.H().value(), caso.orizzontale ? 40 : 0);
    EXPECT_EQ(b.contenuto().top(), -b.V().value());
    EXPECT_EQ(b.contenuto().left(), -b.H().value());

    // Hidden or not, the horizontal bar lies along the bottom edge up to the
    // vertical bar (or the right edge), the vertical bar along the right
    // edge down to the horizontal bar (or the bottom edge), and the filler
    // in the corner, reaching 150 twips higher.
    const double riservataW = caso.verticale ? kSpessore : 0;
    const double riservataH = caso.orizzontale ? kSpessore : 0;
    EXPECT_EQ(b.H().left(), 0) << visto;
    EXPECT_EQ(b.H().top(), caso.internoH - kSpessore) << visto;
    EXPECT_EQ(b.H().width(), caso.internoW - riservataW) << visto;
    EXPECT_EQ(b.H().height(), kSpessore) << visto;
    EXPECT_EQ(b.V().left(), caso.internoW - kSpessore) << visto;
    EXPECT_EQ(b.V().top(), 0) << visto;
    EXPECT_EQ(b.V().width(), kSpessore) << visto;
    EXPECT_EQ(b.V().height(), caso.internoH - riservataH) << visto;
    EXPECT_EQ(b.buco().left(), caso.internoW - kSpessore) << visto;
    EXPECT_EQ(b.buco().top(), caso.internoH - kSpessore - 150) << visto;
    EXPECT_EQ(b.buco().width(), kSpessore) << visto;
    EXPECT_EQ(b.buco().height(), kSpessore + 150) << visto;
}

INSTANTIATE_TEST_SUITE_P(Layout, Barre,
                         ::testing::Combine(::testing::Values(kGioco, kDialogo), ::testing::ValuesIn(kCasiBarre)),
                         [](const auto& info) {
                             return nomeVariante(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nome;
                         });

// ---------------------------------------------------------------------------
// The scroll ranges, in each window's precision.

struct CasoMassimo {
    const char* nome;
    double contenutoW, contenutoH;
    double internoW, internoH;
    int16_t maxVSingola, maxVDoppia;
    int16_t maxHSingola, maxHDoppia;
};
void PrintTo(const CasoMassimo& c, std::ostream* os) { *os << c.nome; }

// 3002.475 in 3000 lies at 160.5 within rounding: the single-precision
// factor gives 160.5001 (161), the double-precision one 160.49999 (160).
const CasoMassimo kCasiMassimo[] = {
    // 600 in 495: (600 - (940.5 - 600)) / 1.9 = 136.58.
    {"Alto600In495", 3002.475, 600, 3000, 495, 137, 137, 161, 160},
    {"Largo600In495", 600, 3002.475, 495, 3000, 161, 160, 137, 137},
    // A bar that is hidden still gets its range, below 0 here.
    {"NascostaSottoZero", 1000, 300, 3000, 495, -179, -179, -1947, -1947},
};

class Massimo : public ::testing::TestWithParam<std::tuple<Variante, CasoMassimo>> {};

TEST_P(Massimo, SiCalcolaNellaPrecisioneDellaFinestra) {
    const auto& [variante, caso] = GetParam();
    auto banco = variante.crea();
    banco->primoLayout(caso.contenutoW, caso.contenutoH, caso.internoW, caso.internoH);
    ASSERT_EQ(banco->finestra().scaleHeight(), caso.internoH);
    const bool singola = variante.precisione == Precisione::Singola;
    EXPECT_EQ(banco->V().max(), singola ? caso.maxVSingola : caso.maxVDoppia);
    EXPECT_EQ(banco->H().max(), singola ? caso.maxHSingola : caso.maxHDoppia);
}

INSTANTIATE_TEST_SUITE_P(Layout, Massimo,
                         ::testing::Combine(::testing::Values(kGioco, kDialogo), ::testing::ValuesIn(kCasiMassimo)),
                         [](const auto& info) {
                             return nomeVariante(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nome;
                         });

// The range on its own, where the lengths need not be whole pixels.
struct CasoCorsa {
    double contenuto, interno;
    int16_t singola, doppia;
};

TEST(corsaBarra, SiCalcolaNellaPrecisioneDellaFinestra) {
    const CasoCorsa casi[] = {
        {600, 500, 132, 132},                            // (600 - (950 - 600)) / 1.9 = 131.58
        {300, 500, -184, -184},     {500, 500, 26, 26},  // a content that fits still has a range
        {3002.475, 3000, 161, 160}, {0, 0, 0, 0},
    };
    for (const CasoCorsa& c : casi) {
        EXPECT_EQ(scorrino::corsaBarra(c.contenuto, c.interno, Precisione::Singola), c.singola)
            << c.contenuto << " in " << c.interno;
        EXPECT_EQ(scorrino::corsaBarra(c.contenuto, c.interno, Precisione::Doppia), c.doppia)
            << c.contenuto << " in " << c.interno;
    }
}

TEST(corsaBarra, OltreISediciBitFallisceConOverflow) {
    for (Precisione p : {Precisione::Singola, Precisione::Doppia}) {
        for (double contenuto : {70000.0, -70000.0}) {
            try {
                scorrino::corsaBarra(contenuto, 3000, p);
                ADD_FAILURE() << contenuto << " in 3000 gave a range";
            } catch (const rt::Failure& f) {
                EXPECT_EQ(f.code(), rt::codes::Overflow) << contenuto << " in 3000";
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Layouts that fail a step, or end early, and the scrolling.

class Layout : public ::testing::TestWithParam<Variante> {
protected:
    void SetUp() override { banco = GetParam().crea(); }
    std::unique_ptr<Banco> banco;
};

// A content so tall that its range does not fit 16 bits: the bar keeps the
// Max it had and is still shown and placed.
TEST_P(Layout, UnMassimoOltreISediciBitTieneIlPrecedente) {
    Banco& b = *banco;
    b.primoLayout(1000, 70000, 3000, 3000);
    EXPECT_EQ(b.V().max(), 32767) << "the design Max stays in a first layout";
    EXPECT_TRUE(b.V().visible());
    EXPECT_EQ(b.V().left(), 3000 - kSpessore);
    EXPECT_EQ(b.V().height(), 3000);
    EXPECT_EQ(b.H().max(), -1947) << "the other bar's range is still set";

    b.contenuto().setHeight(600);
    b.area(3000, 495);
    ASSERT_EQ(b.V().max(), 137);
    b.contenuto().setHeight(70000);
    b.area(3000, 510);
    EXPECT_EQ(b.V().max(), 137) << "a range that was set stays too";
    EXPECT_EQ(b.V().height(), 510);
}

// A minimised window keeps its bars and filler as they are.
TEST_P(Layout, UnaFinestraRidottaAIconaNonCambiaNulla) {
    Banco& b = *banco;
    b.primoLayout(6000, 6000, 3000, 3000);
    b.V().setValue(20);
    const std::string prima = disposizione(b);
    ASSERT_TRUE(b.V().visible() && b.H().visible() && b.buco().visible()) << prima;

    b.contenuto().setWidth(1000);
    b.contenuto().setHeight(1000);
    b.finestra().setWindowState(rt::kStateMinimised);
    EXPECT_EQ(disposizione(b), prima);
    EXPECT_EQ(b.V().value(), 20);
    EXPECT_EQ(b.contenuto().top(), -20);

    // Restored, the window is laid out again for what it holds now.
    b.finestra().setWindowState(rt::kStateNormal);
    EXPECT_FALSE(b.V().visible()) << disposizione(b);
    EXPECT_FALSE(b.H().visible()) << disposizione(b);
    EXPECT_EQ(b.contenuto().top(), 0);
}

// Scrolled down, then enlarged until the content fits: the bar hides and
// the content comes back to the top.
TEST_P(Layout, AllargandoLaFinestraIlContenutoTornaAZero) {
    Banco& b = *banco;
    b.primoLayout(4500, 3000, 6000, 2400);
    ASSERT_TRUE(b.V().visible()) << disposizione(b);
    b.V().setValue(500);
    ASSERT_EQ(b.contenuto().top(), -500);

    b.area(6000, 3000);
    EXPECT_FALSE(b.V().visible()) << disposizione(b);
    EXPECT_EQ(b.V().value(), 0);
    EXPECT_EQ(b.contenuto().top(), 0);
}

// A client area narrower (or lower) than a bar is thick: the length that
// would be negative keeps its previous value, and every other step happens.
TEST_P(Layout, UnaFinestraPiuStrettaDellaBarra) {
    Banco& b = *banco;
    b.primoLayout(4500, 4500, 3000, 3000);
    ASSERT_EQ(b.H().width(), 3000 - kSpessore);
    ASSERT_EQ(b.V().height(), 3000 - kSpessore);

    b.area(150, 3000);
    ASSERT_EQ(b.finestra().scaleWidth(), 150);
    const std::string stretta = disposizione(b);
    EXPECT_EQ(b.H().width(), 3000 - kSpessore) << stretta;
    EXPECT_TRUE(b.V().visible()) << stretta;
    EXPECT_TRUE(b.H().visible()) << stretta;
    EXPECT_EQ(b.V().left(), 150 - kSpessore) << stretta;
    EXPECT_EQ(b.V().top(), 0) << stretta;
    EXPECT_EQ(b.V().height(), 3000 - kSpessore) << stretta;
    EXPECT_EQ(b.H().top(), 3000 - kSpessore) << stretta;
    EXPECT_EQ(b.buco().left(), 150 - kSpessore) << stretta;
    EXPECT_EQ(b.buco().top(), 3000 - kSpessore - 150) << stretta;
    EXPECT_EQ(b.H().max(), 4587) << stretta;  // 9000 / 1.9 - 150

    b.area(3000, 150);
    ASSERT_EQ(b.finestra().scaleHeight(), 150);
    const std::string bassa = disposizione(b);
    EXPECT_EQ(b.V().height(), 3000 - kSpessore) << bassa;
    EXPECT_EQ(b.H().width(), 3000 - kSpessore) << bassa;
    EXPECT_EQ(b.H().top(), 150 - kSpessore) << bassa;
    EXPECT_EQ(b.V().left(), 3000 - kSpessore) << bassa;
    EXPECT_EQ(b.buco().top(), 150 - kSpessore - 150) << bassa;
    EXPECT_EQ(b.V().max(), 4587) << bassa;
}

// Every change of a Value by code moves the content the other way.
TEST_P(Layout, LeBarreSpostanoIlContenuto) {
    Banco& b = *banco;
    b.primoLayout(6000, 6000, 3000, 3000);
    b.H().setValue(300);
    b.V().setValue(120);
    EXPECT_EQ(b.contenuto().left(), -300);
    EXPECT_EQ(b.contenuto().top(), -120);
    b.H().setValue(0);
    EXPECT_EQ(b.contenuto().left(), 0);
    EXPECT_EQ(b.contenuto().top(), -120);
}

INSTANTIATE_TEST_SUITE_P(Finestre, Layout, ::testing::Values(kGioco, kDialogo),
                         [](const auto& info) { return nomeVariante(info.param); });

// ---------------------------------------------------------------------------
// Dragging the thumb with the mouse, on the real bar widget.

QPoint centroDelCursore(QScrollBar* barra) {
    QStyleOptionSlider opzioni;
    opzioni.initFrom(barra);
    opzioni.orientation = barra->orientation();
    opzioni.minimum = barra->minimum();
    opzioni.maximum = barra->maximum();
    opzioni.sliderPosition = barra->sliderPosition();
    opzioni.sliderValue = barra->value();
    opzioni.singleStep = barra->singleStep();
    opzioni.pageStep = barra->pageStep();
    opzioni.upsideDown = barra->invertedAppearance();
    opzioni.subControls = QStyle::SC_All;
    return barra->style()->subControlRect(QStyle::CC_ScrollBar, &opzioni, QStyle::SC_ScrollBarSlider, barra).center();
}

void invia(QWidget* w, QEvent::Type tipo, QPoint dove, Qt::MouseButton tasto, Qt::MouseButtons premuti) {
    QMouseEvent e(tipo, QPointF(dove), QPointF(w->mapToGlobal(dove)), tasto, premuti, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(Trascinamento, IlCursoreDiHScroll1SpostaPictureStampaMentreSiMuove) {
    BancoGioco b;
    // Just too wide for the window: a range of about 600 twips over some 650
    // pixels of bar, so every Value lies under some pixel.
    b.primoLayout(10550, 3000, 10500, 6000);
    ASSERT_TRUE(b.f.HScroll1.visible()) << disposizione(b);
    ASSERT_GE(b.f.HScroll1.max(), 300) << disposizione(b);
    auto* barra = qobject_cast<QScrollBar*>(b.f.HScroll1.widget());
    ASSERT_NE(barra, nullptr);
    int cambi = 0;
    auto scorri = b.f.HScroll1.change;
    b.f.HScroll1.change = [&] {
        ++cambi;
        scorri();
    };

    const QPoint presa = centroDelCursore(barra);
    invia(barra, QEvent::MouseButtonPress, presa, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(barra->isSliderDown()) << "the press at " << presa.x() << "," << presa.y() << " missed the thumb";
    QPoint dove = presa;
    while (b.f.HScroll1.value() < 300 && dove.x() < barra->width()) {
        dove.rx() += 1;
        invia(barra, QEvent::MouseMove, dove, Qt::NoButton, Qt::LeftButton);
        // The frame follows the thumb at every step of the drag.
        ASSERT_EQ(b.f.PictureStampa.left(), -b.f.HScroll1.value()) << "at pixel " << dove.x();
    }
    EXPECT_EQ(b.f.HScroll1.value(), 300) << "the drag stopped at pixel " << dove.x();
    EXPECT_EQ(b.f.PictureStampa.left(), -300);
    EXPECT_EQ(cambi, 0) << "Change comes only at the end of the drag";

    invia(barra, QEvent::MouseButtonRelease, dove, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(cambi, 1);
    EXPECT_EQ(b.f.HScroll1.value(), 300);
    EXPECT_EQ(b.f.PictureStampa.left(), -300);
    EXPECT_EQ(b.f.PictureStampa.top(), 0);
}

}  // namespace
}  // namespace layout_test
