#pragma once
// A window: one top-level QWidget with the platform's placement model.
//
// Left, Top, Width and Height are the outer rectangle in twips, frame
// included; ScaleWidth and ScaleHeight the client area. Showing a window, or
// changing its size or state by code, runs its resize handling before the
// call returns: the window dispatches the resize itself and drops the later
// Qt resize event that reports the size already dispatched. Unloading raises
// the close request with the kind of closing, which never refuses.

#include "runtime/control.h"
#include "runtime/platform.h"

#include <QIcon>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QEventLoop;

namespace rt {

enum class CloseKind {
    Player,   // the close box or the window menu
    Program,  // the program's own unload
    Session,  // the session ending
};

inline constexpr int kStateNormal = 0;
inline constexpr int kStateMinimised = 1;
inline constexpr int kStateMaximised = 2;

struct FormDesign {
    QString caption;
    double left = 0, top = 0, width = 6000, height = 4500;  // outer, twips
    bool minimiseButton = true;
    bool maximiseButton = true;
    int windowState = kStateNormal;
};

class Form {
public:
    Form(Platform& platform, const FormDesign& design);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Platform& platform() const { return platform_; }
    // The client area: the container of the window's controls.
    QWidget* clientArea() const;
    QWidget* widget() const;

    // Runs the load handling once; the window is loaded from then on.
    void load();
    bool isLoaded() const { return loaded_; }

    QString caption() const;
    void setCaption(const QString& caption);
    void setIcon(const QIcon& icon);

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    double scaleWidth() const;
    double scaleHeight() const;

    int windowState() const { return state_; }
    void setWindowState(int state);

    // A place whose title bar would stand on no screen (the monitor it stood
    // on is gone, or the place came from another desktop) is moved the least
    // distance that brings the whole title bar and at least a third of the
    // window onto the nearest screen; a place on a screen stays exactly as
    // it is. Runs by itself at the first showing; the load of a stored
    // placement calls it once the placement is read.
    void keepOnScreen();

    // Whether Left and Top tell where the window stands: not where the
    // window system places the windows itself, which leaves the program's
    // Left and Top as they were given.
    bool placementKnown() const;
    // Whether Width and Height are the window's whole outer size: not where
    // the window system places the windows itself and draws a frame of its
    // own round the client area, which Width and Height then leave out.
    bool outerSizeKnown() const;

    bool isVisible() const { return visible_; }
    void show();
    void showModal();
    void unload(CloseKind kind = CloseKind::Program);

    // The mouse on the window's own area, not on a control: MouseDown and
    // MouseUp for every button, Click for the left and the right one.
    ControlEvents events;

    class Widget;

protected:
    virtual void onLoad() {}
    virtual void onResize() {}
    virtual void onCloseRequest(CloseKind) {}

private:
    friend class Widget;
    void applyPlacement();
    bool placeOnScreen();
    void matchSizeSteps();
    void dispatchResize();
    void playerResized(QSize client);
    void playerMoved(QPoint clientTopLeft);
    void playerStateChanged(int state);
    QMargins frame() const;
    void deriveClient();
    void outerFromClient();
    bool frameChanged() const { return frame() != derivedFrom_; }

    Platform& platform_;
    Widget* window_;
    bool loaded_ = false;
    bool visible_ = false;
    int state_ = kStateNormal;
    // Normal placement in pixels: the frame's top left and the outer size,
    // which are what Left, Top, Width and Height say, and the client size
    // derived from them with the frame the window system gave (derivedFrom_).
    QPoint position_;
    QSize outer_;
    QSize client_;
    QMargins derivedFrom_;
    // The frame the window manager said this window would get, asked at its
    // load.
    std::optional<QMargins> askedFrame_;
    // Inside show(): the moves and resizes Qt reports then are the echo of
    // the placement being applied, not the player's.
    bool showing_ = false;
    // What the last resize handling saw, to drop Qt's echo of it.
    QSize dispatchedClient_{-1, -1};
    int dispatchedState_ = -1;
    QEventLoop* modalLoop_ = nullptr;
    bool inResize_ = false;
};

}  // namespace rt
