#pragma once
// The services a program of this runtime reaches beyond its windows: the
// player's dialogs, the settings store, the clock, the random generator, the
// usable screen area and the end of the program. main creates one; a test
// builds a fresh one and sets the time, the seed, the screen and the dialogs.

#include "runtime/interaction.h"
#include "runtime/settings_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QMargins>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

class QWindow;

namespace rt {

class Form;

// What the session tells a program about its display before the program
// makes its application object: the environment's QT_QPA_PLATFORM,
// WAYLAND_DISPLAY, XDG_SESSION_TYPE and DISPLAY, and whether its command
// line names a platform (-platform).
struct SessionDisplay {
    QByteArray qpaPlatform;
    QByteArray waylandDisplay;
    QByteArray sessionType;
    QByteArray x11Display;
    bool platformArgument = false;

    static SessionDisplay ofProcess(int argc, char** argv);
};

// The Qt platform the program asks for, or none to leave the choice to Qt.
// In a Wayland session with an X display at hand the program runs on xcb
// (with wayland to fall back on when the X display cannot be reached):
// only there does a program place its own windows, where under Wayland the
// compositor puts every window where it likes and tells the program no
// place at all. A platform the player asked for always wins.
std::optional<QByteArray> platformToAskFor(const SessionDisplay& session);

// Whether the Qt platform of that name lets a program place its windows:
// not Qt's wayland plugins ("wayland", "wayland-egl" and the others whose
// names begin so).
bool platformPlacesWindows(const QString& platformName);

// Where a window whose outer rectangle is WINDOW, with a title bar TITLE
// pixels high along its top, stands so that a player can reach it on one
// of the screens' usable AREAS: where it is when its title bar stands on a
// screen; else moved the least distance that brings the whole title bar and
// at least a third of the window onto the nearest screen (a window wider
// than that screen covers its width, as near as it can to where it was).
QPoint reachablePlace(const QRect& window, int title, const std::vector<QRect>& areas);

class Platform {
public:
    Platform(Interaction& interaction, SettingsStore& store);

    Interaction& ui() { return *interaction_; }
    void setInteraction(Interaction& interaction) { interaction_ = &interaction; }
    SettingsStore& store() { return *store_; }

    // Clock and calendar. A test can fix the moment.
    float secondsSinceMidnight() const;
    QDateTime now() const;
    void setNow(std::optional<QDateTime> moment) { fixedNow_ = std::move(moment); }

    // The uniform generator in [0, 1), seeded once from the clock.
    void randomize(float seed);
    double rnd();

    // The area a maximised window covers, in pixels. A test can set it.
    QRect usableScreenPixels() const;
    void setUsableScreenPixels(std::optional<QRect> area) { screen_ = area; }

    // The usable area of every screen, in pixels, the primary screen's
    // first: the one usable area where a test set that, or the areas a test
    // set.
    std::vector<QRect> screenAreas() const;
    void setScreenAreas(std::optional<std::vector<QRect>> areas) { screens_ = std::move(areas); }

    // Whether the program places its own windows (platformPlacesWindows of
    // the platform it runs on). Where it does not, a window is sized by its
    // client area, and its place is the window system's. A test can set it.
    bool placesWindows() const;
    void setPlacesWindows(std::optional<bool> places) { placesWindows_ = places; }

    // The frame the window system puts round the program's windows. A
    // reparenting window manager (X11) frames a window only once it is on
    // the screen, where the platform knows the frame beforehand: so a window
    // about to be shown for the first time asks the window manager what frame
    // it will get (askFrame), and a window it cannot ask takes the frame the
    // platform knows, the one the window manager last gave or a window last
    // had on the screen (knownFrame; none in a bare X server).
    //
    // ownFrame is the frame the window system says the window has now, null
    // while it has not told. A test puts a window manager of its own in
    // place of both with setFrameSource.
    QMargins ownFrame(const QWindow& window) const { return ownFrame_(window); }
    std::optional<QMargins> askFrame(QWindow& window);
    QMargins knownFrame() const { return knownFrame_; }
    void learnFrame(const QMargins& frame) { knownFrame_ = frame; }
    void setFrameSource(std::function<QMargins(const QWindow&)> own,
                        std::function<std::optional<QMargins>(QWindow&)> ask);

    // Ends the program at once, without any close request (the platform's
    // End statement). Tests replace the handler with one that throws.
    [[noreturn]] void end();
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }

    // The end of the session (a logout, a shutdown, a signal that ends the
    // program): closes every loaded window as the session ending, the last
    // loaded first (an open dialog before the game window it was opened
    // from), so that each window's close request runs as at any close, and
    // then ends the program with status 0 without returning to the code that
    // was waiting on a window. Called again while a close request waits for
    // the player, it ends the program at once. Tests replace the end with a
    // handler that throws.
    [[noreturn]] void endSession();
    bool sessionEnding() const { return sessionEnding_; }
    void setSessionEndHandler(std::function<void()> handler) { sessionEndHandler_ = std::move(handler); }

    // Loaded windows: the program ends when the last one has unloaded.
    void formLoaded(Form* form);
    void formUnloaded(Form* form);
    bool anyFormLoaded() const { return !loaded_.empty(); }
    void setLastFormUnloadedHandler(std::function<void()> handler) { lastUnloaded_ = std::move(handler); }

private:
    Interaction* interaction_;
    SettingsStore* store_;
    std::optional<QDateTime> fixedNow_;
    std::mt19937_64 generator_{0};
    std::optional<QRect> screen_;
    std::optional<std::vector<QRect>> screens_;
    std::optional<bool> placesWindows_;
    std::function<void()> endHandler_;
    std::function<void()> lastUnloaded_;
    std::function<void()> sessionEndHandler_;
    bool sessionEnding_ = false;
    std::vector<Form*> loaded_;  // in the order they were loaded
    std::function<QMargins(const QWindow&)> ownFrame_;
    std::function<std::optional<QMargins>(QWindow&)> askFrame_;
    QMargins knownFrame_;
    // A window manager that left a question unanswered is not asked again.
    bool askUnanswered_ = false;
};

}  // namespace rt
