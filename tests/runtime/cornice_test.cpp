// Windows under a reparenting window manager, which frames a window only once
// it is on the screen: the outer placement is the one given, at the first
// showing as at every later one, the client area is what the frame leaves of
// it, and what a window reports afterwards is what it had on the screen.
//
// The offscreen platform puts no frame round a window, so a stand-in window
// manager tells the runtime the frame: asked before a window is shown, or
// only once the window is on the screen.

#include "runtime/form.h"
#include "runtime/platform.h"
#include "support/finestra_prova.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::ProgramState;

namespace {

// A title bar of 20 pixels, a border of 1 and a lower edge of 5, as openbox
// frames a window.
const QMargins kCornice(1, 20, 1, 5);

class GestoreFinto {
public:
    explicit GestoreFinto(rt::Platform& platform) {
        platform.setFrameSource([this](const QWindow& w) { return w.isVisible() && incornicia ? cornice : QMargins(); },
                                [this](QWindow&) -> std::optional<QMargins> {
                                    ++domande;
                                    if (!risponde) return std::nullopt;
                                    return cornice;
                                });
    }
    QMargins cornice = kCornice;
    bool risponde = true;    // answers the question before the showing
    bool incornicia = true;  // frames a window once it is on the screen
    int domande = 0;
};

class Finestra : public rt::Form {
public:
    Finestra(rt::Platform& platform, double left, double top, double width, double height)
        : Form(platform, disegno(left, top, width, height)) {}
    static rt::FormDesign disegno(double left, double top, double width, double height) {
        return testing_support::disegnoProva(left, top, width, height);
    }
    // The client area each resize handling saw, in pixels.
    std::vector<QSize> viste;

protected:
    void onResize() override { viste.emplace_back(int(scaleWidth() / 15), int(scaleHeight() / 15)); }
};

struct Posto {
    double left, top, width, height;
};

Posto posto(const rt::Form& f) { return {f.left(), f.top(), f.width(), f.height()}; }

void ePosto(const rt::Form& f, Posto atteso, const char* quando) {
    EXPECT_EQ(f.left(), atteso.left) << quando;
    EXPECT_EQ(f.top(), atteso.top) << quando;
    EXPECT_EQ(f.width(), atteso.width) << quando;
    EXPECT_EQ(f.height(), atteso.height) << quando;
}

// The player drags the window: the window system reports its client area at
// a new place.
void trascina(rt::Form& f, QPoint delta) {
    QWidget* w = f.widget();
    const QPoint prima = w->pos();
    w->move(prima + delta);
    QMoveEvent e(w->pos(), prima);
    QCoreApplication::sendEvent(w, &e);
}

class Cornice : public ::testing::Test {
protected:
    ProgramState state;
    GestoreFinto gestore{state.platform};
};

// The dialog's design: 510, 330, 8130 by 6345 twips once sized from its grid.
TEST_F(Cornice, EveryShowingHasTheGivenOuterPlacementAndTheClientAreaTheFrameLeaves) {
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(::testing::Message() << "showing " << volta);
        Finestra f(state.platform, 510, 330, 8595, 6345);
        f.load();
        f.setWidth(8130);
        f.show();
        ePosto(f, {510, 330, 8130, 6345}, "shown");
        EXPECT_EQ(f.scaleWidth(), (542 - 2) * 15);
        EXPECT_EQ(f.scaleHeight(), (423 - 25) * 15);
        // The client area stands inside the frame whose top left is the
        // window's place.
        EXPECT_EQ(f.widget()->geometry(), QRect(34 + 1, 22 + 20, 540, 398));
        ASSERT_FALSE(f.viste.empty());
        EXPECT_EQ(f.viste.back(), QSize(540, 398)) << "the resize handling saw another client area";
        f.unload();
    }
    EXPECT_EQ(gestore.domande, 3) << "each window asks the window manager once, at its load";
}

TEST_F(Cornice, AWindowManagerThatDoesNotAnswerLeavesTheFrameSeenOnTheFirstWindow) {
    gestore.risponde = false;
    gestore.incornicia = false;
    Finestra prima(state.platform, 510, 330, 8130, 6345);
    prima.show();
    // The first window cannot know its frame before it is on the screen: it
    // is put with its client area as large as the outer size given, and once
    // the window manager has framed it (a moment after the showing) it
    // reports what it has there, frame included.
    EXPECT_EQ(prima.widget()->geometry(), QRect(34, 22, 542, 423));
    gestore.incornicia = true;
    trascina(prima, QPoint(0, 0));
    ePosto(prima, {(34 - 1) * 15, (22 - 20) * 15, (542 + 2) * 15, (423 + 25) * 15}, "the first window once framed");
    EXPECT_EQ(prima.scaleWidth(), 542 * 15);
    prima.unload();
    EXPECT_EQ(state.platform.knownFrame(), kCornice) << "the frame the first window had is the platform's";

    // Every later window takes it before it is framed.
    Finestra dopo(state.platform, 510, 330, 8130, 6345);
    dopo.show();
    ePosto(dopo, {510, 330, 8130, 6345}, "a later window");
    EXPECT_EQ(dopo.widget()->geometry(), QRect(35, 42, 540, 398));
}

TEST_F(Cornice, NoFrameAtAllIsAFrameOfNothing) {
    gestore.cornice = QMargins();
    gestore.incornicia = false;
    Finestra f(state.platform, 405, 750, 6300, 6375);
    f.show();
    ePosto(f, {405, 750, 6300, 6375}, "shown");
    EXPECT_EQ(f.scaleWidth(), 6300);
    EXPECT_EQ(f.widget()->geometry(), QRect(27, 50, 420, 425));
}

TEST_F(Cornice, AStoredPlacementComesBackExactlyRunAfterRun) {
    // Each run puts the window where the last one left it and stores where
    // it stands when it closes: nothing may drift by a frame's width or a
    // title bar's height.
    Posto salvato{1500, 900, 7500, 6000};
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        ProgramState s;
        GestoreFinto g(s.platform);
        Finestra f(s.platform, 405, 750, 6300, 6375);
        f.load();
        f.setLeft(salvato.left);
        f.setTop(salvato.top);
        f.setWidth(salvato.width);
        f.setHeight(salvato.height);
        f.show();
        trascina(f, QPoint(0, 0));  // the window manager's move echo
        ePosto(f, salvato, "shown");
        EXPECT_EQ(f.widget()->geometry(), QRect(100 + 1, 60 + 20, 500 - 2, 400 - 25));
        salvato = posto(f);
    }
}

TEST_F(Cornice, AFrameThatChangesOnTheScreenLeavesTheOuterPlacementWhatTheWindowHasThere) {
    Finestra f(state.platform, 1500, 900, 7500, 6000);
    f.show();
    const QRect client = f.widget()->geometry();
    // A theme with a taller title bar: the window manager keeps the client
    // area and grows the frame round it, above and below.
    gestore.cornice = QMargins(2, 30, 2, 6);
    trascina(f, QPoint(0, 0));
    EXPECT_EQ(f.widget()->geometry(), client) << "the client area moved";
    ePosto(f,
           {(client.left() - 2) * 15.0, (client.top() - 30) * 15.0, (client.width() + 4) * 15.0,
            (client.height() + 36) * 15.0},
           "after the theme changed");
    EXPECT_EQ(f.scaleWidth(), client.width() * 15);
    EXPECT_EQ(f.scaleHeight(), client.height() * 15);
    // The player then drags it: the place follows the frame's top left.
    trascina(f, QPoint(40, 10));
    EXPECT_EQ(f.left(), (client.left() + 40 - 2) * 15.0);
    EXPECT_EQ(f.top(), (client.top() + 10 - 30) * 15.0);
    EXPECT_EQ(f.width(), (client.width() + 4) * 15.0);
}

TEST_F(Cornice, AHiddenWindowTakesNoSizeTheWindowSystemReportsForIt) {
    // The window manager, asked for the frame, reports the size the native
    // window had when it was made: a window not yet shown keeps the size the
    // program gave it.
    Finestra f(state.platform, 405, 750, 6300, 6375);
    f.load();
    f.setWidth(6360);
    f.setHeight(6705);
    QResizeEvent vecchio(QSize(420, 425), QSize(422, 422));
    QCoreApplication::sendEvent(f.widget(), &vecchio);
    ePosto(f, {405, 750, 6360, 6705}, "after the stale report");
    f.show();
    EXPECT_EQ(f.widget()->geometry().size(), QSize(422, 422));
}

TEST_F(Cornice, AWindowNeverOnTheScreenAsksNothing) {
    Finestra f(state.platform, 615, 750, 5415, 4125);
    f.widget()->setAttribute(Qt::WA_DontShowOnScreen);
    f.load();
    EXPECT_EQ(gestore.domande, 0);
}

}  // namespace
