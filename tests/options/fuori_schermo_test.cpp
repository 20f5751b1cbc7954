// A stored placement that stands off every screen (the monitor it stood on
// is gone, a smaller screen, or the place a Wayland session stored) is
// brought onto the nearest screen at start, and again at the first showing
// when the screens changed meanwhile: moved the least way that puts the
// whole title bar and at least a third of the window on that screen. A
// placement whose title bar stands on a screen is used as stored.

#include "options/impostazioni.h"
#include "runtime/convert.h"
#include "runtime/form.h"
#include "support/finestra_prova.h"
#include "support/fixture.h"

#include <QWindow>
#include <gtest/gtest.h>

using testing_support::ProgramState;

namespace {

// The frame openbox puts round a window: a title bar of 20 pixels.
const QMargins kCornice(1, 20, 1, 5);

using Finestra = testing_support::FinestraProva;

struct Caso {
    const char* nome;
    std::vector<QRect> schermi;  // usable areas, pixels
    QRect memorizzato;           // the stored placement, pixels
    QPoint atteso;               // where the window's frame then stands
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const QRect kGrande(0, 0, 1280, 1024);
const QRect kPiccolo(0, 0, 800, 600);
const QRect kAccanto(1280, 0, 800, 600);  // a second screen right of the large one

// A window of 420 by 425 pixels: a third of it is 142 pixels high.
QRect finestra(int x, int y) { return QRect(x, y, 420, 425); }

const Caso kCasi[] = {
    // 1280 x 1024
    {"LargeOffTheLeft", {kGrande}, finestra(-600, 300), {0, 300}},
    {"LargeOffTheRight", {kGrande}, finestra(1400, 300), {860, 300}},
    {"LargeOffTheTop", {kGrande}, finestra(400, -100), {400, 0}},
    {"LargeOffTheBottom", {kGrande}, finestra(400, 1100), {400, 1024 - 142}},
    {"LargeOffTheTopLeftAsAWaylandSessionStoredIt", {kGrande}, finestra(-3, -30), {0, 0}},
    {"LargeOffTheBottomRight", {kGrande}, finestra(3000, 3000), {860, 1024 - 142}},
    {"LargeOffTheTopRight", {kGrande}, finestra(1300, -500), {860, 0}},
    {"LargeOffTheBottomLeft", {kGrande}, finestra(-900, 1500), {0, 1024 - 142}},
    // The title bar stands on the screen, if only by a pixel: as stored.
    {"LargeOnlyAPixelOfTheTitleBarOnTheLeft", {kGrande}, finestra(-419, 300), {-419, 300}},
    {"LargeTheTitleBarJustAboveTheBottom", {kGrande}, finestra(400, 1023), {400, 1023}},
    {"LargeWhollyOnTheScreen", {kGrande}, finestra(100, 200), {100, 200}},
    {"LargeBelowTheTopButTheTitleBarOn", {kGrande}, finestra(400, -19), {400, -19}},
    // Wider and taller than the screen: it covers the screen's width, as
    // near as it can to where it was, with a third of it on the screen.
    {"LargeWindowLargerThanTheScreen", {kGrande}, QRect(-2000, -2000, 1400, 1100), {-120, 0}},
    // 800 x 600
    {"SmallOffTheLeft", {kPiccolo}, finestra(-500, 100), {0, 100}},
    {"SmallOffTheRight", {kPiccolo}, finestra(900, 100), {380, 100}},
    {"SmallOffTheTop", {kPiccolo}, finestra(200, -50), {200, 0}},
    {"SmallOffTheBottom", {kPiccolo}, finestra(200, 650), {200, 600 - 142}},
    {"SmallOffTheBottomRight", {kPiccolo}, finestra(1000, 700), {380, 600 - 142}},
    {"SmallOffTheTopLeft", {kPiccolo}, finestra(-3, -30), {0, 0}},
    {"SmallWhollyOnTheScreen", {kPiccolo}, finestra(300, 150), {300, 150}},
    {"SmallTheRightHalfOffTheScreen", {kPiccolo}, finestra(600, 150), {600, 150}},
    // A top panel of 30 pixels: a title bar under it is out of reach.
    {"SmallUnderATopPanel", {QRect(0, 30, 800, 570)}, finestra(100, 5), {100, 30}},
    // Two screens side by side: each is a screen, and the nearest one takes
    // a window that stands on neither.
    {"TwoScreensOnTheSecond", {kGrande, kAccanto}, finestra(1500, 100), {1500, 100}},
    {"TwoScreensAcrossTheirEdge", {kGrande, kAccanto}, finestra(1100, 700), {1100, 700}},
    {"TwoScreensBelowTheSecond", {kGrande, kAccanto}, finestra(1500, 700), {1500, 600 - 142}},
    {"TwoScreensRightOfTheSecond", {kGrande, kAccanto}, finestra(2200, 100), {1660, 100}},
    // The second screen gone: its window comes onto the one left.
    {"SecondScreenGone", {kGrande}, finestra(1500, 100), {860, 100}},
};

class FuoriSchermo : public ::testing::TestWithParam<Caso> {
protected:
    FuoriSchermo() {
        state.platform.setFrameSource([](const QWindow& w) { return w.isVisible() ? kCornice : QMargins(); },
                                      [](QWindow&) { return std::optional<QMargins>(kCornice); });
    }
    void memorizza(const QRect& r) {
        state.stored(QStringLiteral("Form"), QStringLiteral("Left"), QString::number(r.left() * 15));
        state.stored(QStringLiteral("Form"), QStringLiteral("Top"), QString::number(r.top() * 15));
        state.stored(QStringLiteral("Form"), QStringLiteral("Width"), QString::number(r.width() * 15));
        state.stored(QStringLiteral("Form"), QStringLiteral("Height"), QString::number(r.height() * 15));
    }
    void leggi(rt::Form& f) {
        QString nome;
        scorrino::leggiImpostazioni(state.store, ProgramState::app, QStringLiteral("Form"), f, state.modulo, nome);
    }
    ProgramState state;
};

TEST_P(FuoriSchermo, AtStartThePlacementComesWithinReach) {
    const Caso& c = GetParam();
    state.platform.setScreenAreas(c.schermi);
    memorizza(c.memorizzato);
    Finestra f(state.platform);
    f.load();
    leggi(f);
    EXPECT_EQ(f.left(), c.atteso.x() * 15);
    EXPECT_EQ(f.top(), c.atteso.y() * 15);
    EXPECT_EQ(f.width(), c.memorizzato.width() * 15) << "the size is the stored one";
    EXPECT_EQ(f.height(), c.memorizzato.height() * 15);
    // The showing keeps it there, its client area inside the frame.
    f.show();
    EXPECT_EQ(f.left(), c.atteso.x() * 15);
    EXPECT_EQ(f.top(), c.atteso.y() * 15);
    EXPECT_EQ(f.widget()->geometry().topLeft(), c.atteso + QPoint(kCornice.left(), kCornice.top()));
}

INSTANTIATE_TEST_SUITE_P(Schermi, FuoriSchermo, ::testing::ValuesIn(kCasi),
                         [](const auto& info) { return std::string(info.param.nome); });

// The screen the window was placed on at start is gone before its first
// showing (the game window waits behind the dialog): the showing brings it
// onto the screen that is left; a window shown already is not moved again.
TEST_F(FuoriSchermo, AtTheFirstShowingAfterTheScreensChanged) {
    state.platform.setScreenAreas(std::vector<QRect>{kGrande, kAccanto});
    memorizza(finestra(1500, 100));
    Finestra f(state.platform);
    f.load();
    leggi(f);
    EXPECT_EQ(f.left(), 1500 * 15) << "on the second screen at start";
    state.platform.setScreenAreas(std::vector<QRect>{kGrande});
    f.show();
    EXPECT_EQ(f.left(), 860 * 15);
    EXPECT_EQ(f.top(), 100 * 15);
    // Later the player (or the program) puts it off the screen: that is
    // where it goes.
    f.setLeft(-9000);
    f.show();
    EXPECT_EQ(f.left(), -9000);
}

// Where the window system places the windows itself, no move is asked for.
TEST_F(FuoriSchermo, NotWhereTheWindowSystemPlacesTheWindows) {
    state.platform.setPlacesWindows(false);
    state.platform.setScreenAreas(std::vector<QRect>{kGrande});
    memorizza(finestra(-3, -30));
    Finestra f(state.platform);
    f.load();
    leggi(f);
    f.show();
    EXPECT_EQ(f.left(), -45);
    EXPECT_EQ(f.top(), -450);
}

}  // namespace
