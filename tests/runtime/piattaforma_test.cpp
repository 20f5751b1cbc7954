// The platform the program runs on: in a Wayland session it asks for the X
// display beside it, where it places its own windows; and where it runs on
// a platform that places the windows itself (Wayland), each window is sized
// by its client area, is never moved, and keeps the place it was given.
//
// The offscreen platform stands in for Wayland: the runtime is told that
// the program does not place its windows, and a stand-in compositor draws a
// frame of its own round a window once it is on the screen, as Qt does
// there with its own title bar.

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

struct Scelta {
    const char* nome;
    rt::SessionDisplay sessione;
    // What the program asks Qt for; "" leaves the choice to Qt.
    const char* piattaforma;
};
void PrintTo(const Scelta& c, std::ostream* os) { *os << c.nome; }

rt::SessionDisplay sessione(const char* qpa, const char* wayland, const char* tipo, const char* x11,
                            bool argomento = false) {
    return {qpa, wayland, tipo, x11, argomento};
}

const Scelta kScelte[] = {
    {"X11SessionLeftToQt", sessione("", "", "x11", ":0"), ""},
    {"NoSessionTypeLeftToQt", sessione("", "", "", ":0"), ""},
    {"TtyWithADisplayLeftToQt", sessione("", "", "tty", ":0"), ""},
    {"WaylandDisplayWithX", sessione("", "wayland-0", "", ":0"), "xcb;wayland"},
    {"WaylandSessionTypeWithX", sessione("", "", "wayland", ":1"), "xcb;wayland"},
    {"WaylandBothWaysWithX", sessione("", "wayland-1", "wayland", ":0"), "xcb;wayland"},
    {"WaylandDisplayInAnX11Session", sessione("", "wayland-0", "x11", ":0"), "xcb;wayland"},
    // Without an X display only Wayland is there.
    {"WaylandWithoutX", sessione("", "wayland-0", "wayland", ""), ""},
    {"WaylandSessionTypeWithoutX", sessione("", "", "wayland", ""), ""},
    // A platform the player asked for always wins.
    {"AskedForWayland", sessione("wayland", "wayland-0", "wayland", ":0"), ""},
    {"AskedForXcb", sessione("xcb", "wayland-0", "wayland", ":0"), ""},
    {"AskedForOffscreen", sessione("offscreen", "", "wayland", ":0"), ""},
    {"AskedOnTheCommandLine", sessione("", "wayland-0", "wayland", ":0", true), ""},
    // An empty QT_QPA_PLATFORM is no platform asked for: Qt takes it as unset.
    {"EmptyAskIsNoAsk", sessione("", "wayland-0", "wayland", ":0"), "xcb;wayland"},
};

class SceltaPiattaforma : public ::testing::TestWithParam<Scelta> {};

TEST_P(SceltaPiattaforma, ChoosesXcbInAWaylandSessionWithAnXDisplay) {
    const Scelta& c = GetParam();
    const std::optional<QByteArray> chiesta = rt::platformToAskFor(c.sessione);
    EXPECT_EQ(chiesta.value_or(QByteArray()).toStdString(), std::string(c.piattaforma));
}

INSTANTIATE_TEST_SUITE_P(Sessioni, SceltaPiattaforma, ::testing::ValuesIn(kScelte),
                         [](const auto& info) { return std::string(info.param.nome); });

// Sets environment variables for one scope and puts the earlier ones back.
class Ambiente {
public:
    void imposta(const char* nome, const char* valore) {
        prima_.push_back({nome, qEnvironmentVariableIsSet(nome), qgetenv(nome)});
        qputenv(nome, valore);
    }
    ~Ambiente() {
        for (auto it = prima_.rbegin(); it != prima_.rend(); ++it) {
            if (it->c) qputenv(it->a, it->v);
            else qunsetenv(it->a);
        }
    }

private:
    struct Voce {
        const char* a;
        bool c;
        QByteArray v;
    };
    std::vector<Voce> prima_;
};

TEST(SceltaPiattaforma, ReadsTheSessionFromTheEnvironmentAndTheCommandLine) {
    Ambiente ambiente;
    ambiente.imposta("QT_QPA_PLATFORM", "");
    ambiente.imposta("WAYLAND_DISPLAY", "wayland-7");
    ambiente.imposta("XDG_SESSION_TYPE", "wayland");
    ambiente.imposta("DISPLAY", ":7");
    char programma[] = "scorrino";
    char opzione[] = "-platform";
    char valore[] = "offscreen";
    char* senza[] = {programma, nullptr};
    const rt::SessionDisplay s = rt::SessionDisplay::ofProcess(1, senza);
    EXPECT_EQ(s.qpaPlatform, QByteArray());
    EXPECT_EQ(s.waylandDisplay, QByteArray("wayland-7"));
    EXPECT_EQ(s.sessionType, QByteArray("wayland"));
    EXPECT_EQ(s.x11Display, QByteArray(":7"));
    EXPECT_FALSE(s.platformArgument);
    EXPECT_EQ(rt::platformToAskFor(s).value_or("?"), QByteArray("xcb;wayland"));
    char* con[] = {programma, opzione, valore, nullptr};
    EXPECT_TRUE(rt::SessionDisplay::ofProcess(3, con).platformArgument);
    // The value of another option is no platform option.
    char* dopo[] = {programma, valore, nullptr};
    EXPECT_FALSE(rt::SessionDisplay::ofProcess(2, dopo).platformArgument);
}

TEST(SceltaPiattaforma, OnlyTheWaylandPluginsPlaceNoWindows) {
    const struct {
        const char* nome;
        bool piazza;
    } casi[] = {{"xcb", true},
                {"offscreen", true},
                {"minimal", true},
                {"vnc", true},
                {"wayland", false},
                {"wayland-egl", false},
                {"wayland-xcomposite-glx", false},
                {"wayland-xcomposite-egl", false}};
    for (const auto& c : casi) EXPECT_EQ(rt::platformPlacesWindows(QString::fromLatin1(c.nome)), c.piazza) << c.nome;
    ProgramState state;
    EXPECT_TRUE(state.platform.placesWindows()) << "the suite runs on the offscreen platform";
    state.platform.setPlacesWindows(false);
    EXPECT_FALSE(state.platform.placesWindows());
    state.platform.setPlacesWindows(std::nullopt);
    EXPECT_TRUE(state.platform.placesWindows());
}

// ---------------------------------------------------------------------------
// A window where the window system places the windows.

// Qt's own title bar on a compositor that draws none: 30 pixels above the
// client area, 3 round the rest.
const QMargins kTitoloQt(3, 30, 3, 3);

// The dialog's design placement.
class Finestra : public testing_support::FinestraProva {
public:
    explicit Finestra(rt::Platform& platform)
        : FinestraProva(platform, testing_support::disegnoProva(510, 330, 8130, 6345)) {}
};

class SenzaPosto : public ::testing::Test {
protected:
    SenzaPosto() {
        state.platform.setPlacesWindows(false);
        state.platform.setFrameSource([this](const QWindow& w) { return w.isVisible() ? cornice : QMargins(); },
                                      [this](QWindow&) -> std::optional<QMargins> {
                                          ++domande;
                                          return cornice;
                                      });
    }
    // The window system reports the client area at 0,0, as Qt does on
    // Wayland whatever the window's place.
    void mossa(rt::Form& f) {
        QMoveEvent e(QPoint(0, 0), f.widget()->pos());
        QCoreApplication::sendEvent(f.widget(), &e);
    }
    ProgramState state;
    QMargins cornice = kTitoloQt;
    int domande = 0;
};

TEST_F(SenzaPosto, AWindowIsSizedByItsClientAreaAndNeverMoved) {
    Finestra f(state.platform);
    const QPoint dove = f.widget()->pos();
    f.load();
    f.setLeft(4500);
    f.setTop(3000);
    f.show();
    mossa(f);
    // The whole outer size is the client area: the frame comes round it,
    // and nothing inside is cut.
    EXPECT_EQ(f.widget()->size(), QSize(542, 423));
    EXPECT_EQ(f.scaleWidth(), 8130);
    EXPECT_EQ(f.scaleHeight(), 6345);
    EXPECT_EQ(f.width(), 8130);
    EXPECT_EQ(f.height(), 6345);
    EXPECT_EQ(f.widget()->pos(), dove) << "the window was moved";
    EXPECT_EQ(f.left(), 4500) << "the place reported by the window system was taken";
    EXPECT_EQ(f.top(), 3000);
    EXPECT_EQ(domande, 0) << "the frame was asked of a window system that places the windows itself";
    EXPECT_FALSE(f.placementKnown());
    EXPECT_FALSE(f.outerSizeKnown()) << "Width and Height leave out the frame drawn round the client area";
    // The same size again at the next showing.
    f.unload();
    Finestra g(state.platform);
    g.show();
    EXPECT_EQ(g.widget()->size(), QSize(542, 423));
}

TEST_F(SenzaPosto, ASizeThePlayerGivesIsTheClientArea) {
    Finestra f(state.platform);
    f.show();
    f.widget()->resize(600, 450);
    QResizeEvent e(QSize(600, 450), QSize(542, 423));
    QCoreApplication::sendEvent(f.widget(), &e);
    EXPECT_EQ(f.width(), 600 * 15);
    EXPECT_EQ(f.height(), 450 * 15);
    EXPECT_EQ(f.scaleWidth(), 600 * 15);
    EXPECT_EQ(f.left(), 510);
}

TEST_F(SenzaPosto, WithoutAFrameOfItsOwnTheSizeIsTheWholeWindow) {
    // A compositor that draws the title bar itself, outside the surface:
    // the program sees no frame, and the size it has is all it can know.
    cornice = QMargins();
    Finestra f(state.platform);
    f.show();
    EXPECT_EQ(f.widget()->size(), QSize(542, 423));
    EXPECT_FALSE(f.placementKnown());
    EXPECT_TRUE(f.outerSizeKnown());
    // A window never shown knows its size too: the one it was given.
    cornice = kTitoloQt;
    Finestra nascosta(state.platform);
    nascosta.load();
    EXPECT_TRUE(nascosta.outerSizeKnown());
}

TEST_F(SenzaPosto, WhereTheProgramPlacesItsWindowsBothAreKnown) {
    state.platform.setPlacesWindows(true);
    Finestra f(state.platform);
    f.show();
    EXPECT_TRUE(f.placementKnown());
    EXPECT_TRUE(f.outerSizeKnown());
    EXPECT_EQ(f.widget()->geometry(), QRect(34 + 3, 22 + 30, 542 - 6, 423 - 33)) << "the frame is taken out";
}

}  // namespace
