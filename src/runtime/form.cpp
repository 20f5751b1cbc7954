#include "runtime/form.h"

#include "runtime/failure.h"
#include "runtime/units.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace rt {

namespace {
// The platform's "can't size a minimised or maximised window".
constexpr int kCannotSizeWindow = 384;

// Qt holds a window's place and size in int pixels and makes no window
// larger than QWIDGETSIZE_MAX: a placement beyond that (a hand-edited
// settings file can hold any number) fails with overflow, as the platform's
// own conversion does, before anything changes.
int windowPixels(double twips) {
    const double pixels = std::nearbyint(twips / kTwipsPerPixel);
    if (!(std::fabs(pixels) <= QWIDGETSIZE_MAX)) throw Failure(codes::Overflow);
    return int(pixels);
}

}  // namespace

class Form::Widget : public QWidget {
public:
    explicit Widget(Form* owner)
        : QWidget(nullptr, Qt::Window), owner_(owner), bridge_(&owner->events, ClickButtons::LeftAndRight) {}
    void detach() {
        owner_ = nullptr;
        bridge_.detach();
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        // The window never goes away behind the program's back: closing it
        // is an unload, with its close request.
        e->ignore();
        if (owner_ && owner_->loaded_) owner_->unload(CloseKind::Player);
    }
    void resizeEvent(QResizeEvent*) override {
        if (owner_) owner_->playerResized(size());
    }
    void mousePressEvent(QMouseEvent* e) override { bridge_.mousePress(this, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { bridge_.mouseRelease(this, e); }
    void moveEvent(QMoveEvent*) override {
        if (owner_) owner_->playerMoved(geometry().topLeft());
    }
    void changeEvent(QEvent* e) override {
        if (owner_ && e->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates s = windowState();
            owner_->playerStateChanged(s & Qt::WindowMinimized   ? kStateMinimised
                                       : s & Qt::WindowMaximized ? kStateMaximised
                                                                 : kStateNormal);
        }
        QWidget::changeEvent(e);
    }

private:
    Form* owner_;
    EventBridge bridge_;
};

Form::Form(Platform& platform, const FormDesign& design) : platform_(platform), window_(new Widget(this)) {
    // Without CustomizeWindowHint X11 gets every button whatever the design
    // says: the dialog showed a minimise and a maximise button.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (design.minimiseButton) flags |= Qt::WindowMinimizeButtonHint;
    if (design.maximiseButton) flags |= Qt::WindowMaximizeButtonHint;
    window_->setWindowFlags(flags);
    window_->setWindowTitle(design.caption);
    position_ = QPoint(pixelsFromTwips(design.left), pixelsFromTwips(design.top));
    outer_ = QSize(pixelsFromTwips(design.width), pixelsFromTwips(design.height));
    deriveClient();
    applyPlacement();
    state_ = design.windowState;
}

Form::~Form() {
    if (loaded_) platform_.formUnloaded(this);
    window_->detach();
    delete window_;
}

QWidget* Form::clientArea() const { return window_; }
QWidget* Form::widget() const { return window_; }

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    platform_.formLoaded(this);
    // The native window comes with the load, so that a window sized before
    // it is shown (the game window fitted to its board at start) already
    // has its client area apart from the frame: the window system tells it
    // in advance, or the window manager is asked for it now. A window that
    // never reaches the screen (the screen measurement) has no frame to ask.
    window_->winId();
    if (platform_.placesWindows() && !window_->testAttribute(Qt::WA_DontShowOnScreen) &&
        platform_.ownFrame(*window_->windowHandle()).isNull())
        askedFrame_ = platform_.askFrame(*window_->windowHandle());
    deriveClient();
    applyPlacement();
    onLoad();
}

QString Form::caption() const { return window_->windowTitle(); }
void Form::setCaption(const QString& caption) { window_->setWindowTitle(caption); }
void Form::setIcon(const QIcon& icon) { window_->setWindowIcon(icon); }

// The frame the window system puts around the client area: known once the
// native window exists, on some systems only once it is on screen, and kept
// while the window is hidden. Until the window knows its own it takes the
// one the window manager said it would get, or else the one the platform
// knows.
//
// Where the window system places the windows itself (Wayland), the window
// is sized by its client area and the frame comes round it: with the frame
// taken out of the outer size the compositor's, or Qt's own, title bar cut
// the client area short and the dialog grew scroll bars over its buttons.
QMargins Form::frame() const {
    if (!platform_.placesWindows()) return QMargins();
    if (const QWindow* handle = window_->windowHandle()) {
        const QMargins own = platform_.ownFrame(*handle);
        if (!own.isNull()) return own;
    }
    return askedFrame_ ? *askedFrame_ : platform_.knownFrame();
}

// Width and Height are the outer size: the client area is what the frame
// leaves of it.
void Form::deriveClient() {
    const QMargins m = frame();
    derivedFrom_ = m;
    client_ = QSize(std::max(1, outer_.width() - m.left() - m.right()),
                    std::max(1, outer_.height() - m.top() - m.bottom()));
}

// While maximised the window covers the usable screen area.
double Form::left() const {
    return twipsFromPixels(state_ == kStateMaximised ? platform_.usableScreenPixels().left() : position_.x());
}
double Form::top() const {
    return twipsFromPixels(state_ == kStateMaximised ? platform_.usableScreenPixels().top() : position_.y());
}
double Form::width() const {
    if (state_ == kStateMaximised) return twipsFromPixels(platform_.usableScreenPixels().width());
    return twipsFromPixels(outer_.width());
}
double Form::height() const {
    if (state_ == kStateMaximised) return twipsFromPixels(platform_.usableScreenPixels().height());
    return twipsFromPixels(outer_.height());
}

// A frame that changed since the client area was derived leaves the outer
// size as it is (playerResized): the client area is what it will leave.
double Form::scaleWidth() const {
    const QMargins m = frame();
    if (state_ == kStateMaximised)
        return twipsFromPixels(platform_.usableScreenPixels().width() - m.left() - m.right());
    return twipsFromPixels(m == derivedFrom_ ? client_.width() : std::max(1, outer_.width() - m.left() - m.right()));
}
double Form::scaleHeight() const {
    const QMargins m = frame();
    if (state_ == kStateMaximised)
        return twipsFromPixels(platform_.usableScreenPixels().height() - m.top() - m.bottom());
    return twipsFromPixels(m == derivedFrom_ ? client_.height() : std::max(1, outer_.height() - m.top() - m.bottom()));
}

void Form::setLeft(double twips) {
    if (state_ != kStateNormal)
        throw Failure(kCannotSizeWindow,
                      QStringLiteral("Impossibile spostare una finestra ridotta a icona o ingrandita."));
    position_.setX(windowPixels(twips));
    applyPlacement();
}

void Form::setTop(double twips) {
    if (state_ != kStateNormal)
        throw Failure(kCannotSizeWindow,
                      QStringLiteral("Impossibile spostare una finestra ridotta a icona o ingrandita."));
    position_.setY(windowPixels(twips));
    applyPlacement();
}

void Form::setWidth(double twips) {
    if (state_ != kStateNormal)
        throw Failure(kCannotSizeWindow,
                      QStringLiteral("Impossibile ridimensionare una finestra ridotta a icona o ingrandita."));
    if (!(twips >= 0)) throw Failure(codes::InvalidProperty);
    outer_.setWidth(windowPixels(twips));
    deriveClient();
    applyPlacement();
    dispatchResize();
}

void Form::setHeight(double twips) {
    if (state_ != kStateNormal)
        throw Failure(kCannotSizeWindow,
                      QStringLiteral("Impossibile ridimensionare una finestra ridotta a icona o ingrandita."));
    if (!(twips >= 0)) throw Failure(codes::InvalidProperty);
    outer_.setHeight(windowPixels(twips));
    deriveClient();
    applyPlacement();
    dispatchResize();
}

// Without a frame known, the band a window manager's title bar usually
// takes.
constexpr int kTitleBarPixels = 20;

bool Form::placeOnScreen() {
    if (state_ != kStateNormal || !platform_.placesWindows()) return false;
    const int titleBar = frame().top() > 0 ? frame().top() : kTitleBarPixels;
    const QPoint place = reachablePlace(QRect(position_, outer_), titleBar, platform_.screenAreas());
    if (place == position_) return false;
    position_ = place;
    return true;
}

void Form::keepOnScreen() {
    if (placeOnScreen()) applyPlacement();
}

bool Form::placementKnown() const { return platform_.placesWindows(); }

bool Form::outerSizeKnown() const {
    if (platform_.placesWindows()) return true;
    const QWindow* handle = window_->windowHandle();
    return !handle || platform_.ownFrame(*handle).isNull();
}

void Form::applyPlacement() {
    if (state_ != kStateNormal) return;
    if (!platform_.placesWindows()) {
        // No move is asked for where the window system would not make it.
        window_->resize(client_);
        return;
    }
    // The place is the frame's top left; the window system is given the
    // client area's, inside the frame, and the frame comes round it (Qt asks
    // the window manager to keep a client area where it was put). Given as
    // one rectangle, so the window system never gets a place Qt holds for a
    // moment while a window manager frames the window. Without the frame's
    // offset the game window, put back at its stored place at start, stood
    // a title bar higher at every run.
    const QMargins m = frame();
    matchSizeSteps();
    window_->setGeometry(QRect(position_ + QPoint(m.left(), m.top()), client_));
}

// At a fractional scale Qt tells the window manager that the window grows
// by whole steps of a scaled pixel (2 screen pixels at 1.5 and 1.75) from a
// base size that no size of ours matches, and the window manager cut every
// size to the step below: the game window fitted to a board of 633 pixels
// got 632, and scroll bars over the board. With the client area as the
// base size, the size asked for is a whole number of steps from it; a least
// size of its own keeps the window manager from taking the base size for
// one. At a whole scale every size is a whole number of steps already.
void Form::matchSizeSteps() {
    const qreal scale = window_->devicePixelRatio();
    if (scale == std::floor(scale)) return;
    window_->setMinimumSize(1, 1);
    window_->setBaseSize(client_);
}

void Form::setWindowState(int state) {
    if (state < kStateNormal || state > kStateMaximised) throw Failure(codes::InvalidProperty);
    if (state == state_) return;
    state_ = state;
    if (visible_) {
        if (state == kStateNormal) {
            window_->setWindowState(Qt::WindowNoState);
            applyPlacement();
        } else {
            window_->setWindowState(state == kStateMinimised ? Qt::WindowMinimized : Qt::WindowMaximized);
        }
    }
    dispatchResize();
}

void Form::show() {
    if (!loaded_) load();
    if (!loaded_) return;  // the load handling unloaded the window
    const bool first = !visible_;
    visible_ = true;
    if (first) dispatchedState_ = -1;  // the first showing always raises the resize event
    {
        const QScopedValueRollback showing(showing_, true);
        // The native window first: where the window system tells the frame
        // in advance, the client area is sized from it before it appears.
        window_->winId();
        deriveClient();
        // The screens may have changed since the window was placed.
        if (first) placeOnScreen();
        switch (state_) {
        case kStateMinimised: window_->showMinimized(); break;
        case kStateMaximised: window_->showMaximized(); break;
        default:
            applyPlacement();
            window_->show();
            break;
        }
        if (state_ == kStateNormal && frameChanged()) {
            deriveClient();
            applyPlacement();
        }
    }
    dispatchResize();
}

void Form::showModal() {
    window_->setWindowModality(Qt::ApplicationModal);
    show();
    if (!loaded_) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void Form::unload(CloseKind kind) {
    if (!loaded_) return;
    // A window on the screen has its frame by now: the windows shown after it
    // take it until they learn their own (the platform's known frame). It is
    // taken here, at a click or a key, and not whenever a window reports a
    // move or a size:
    // with no window manager Qt works the frame out from the window's size
    // on the server against the size it last heard of, and a window just
    // sized from outside then seems to have a frame as thick as the change.
    if (visible_) {
        const QWindow* handle = window_->windowHandle();
        const QMargins own = handle ? platform_.ownFrame(*handle) : QMargins();
        if (!own.isNull()) platform_.learnFrame(own);
    }
    onCloseRequest(kind);
    loaded_ = false;
    visible_ = false;
    window_->hide();
    if (modalLoop_) modalLoop_->quit();
    platform_.formUnloaded(this);
}

void Form::dispatchResize() {
    if (!loaded_ || inResize_) return;
    const QSize client(int(scaleWidth() / kTwipsPerPixel), int(scaleHeight() / kTwipsPerPixel));
    if (client == dispatchedClient_ && state_ == dispatchedState_) return;
    dispatchedClient_ = client;
    dispatchedState_ = state_;
    const QScopedValueRollback inResize(inResize_, true);
    onResize();
}

// The client area on the screen is what the window has; the outer size is
// it with the frame round it. Also when the window system told the frame
// only now, with the window on the screen: sizing the window again then
// would send the window system the place that Qt holds for it at that
// moment, which while a window manager frames the window can be a passing
// one (its client area at 0,0), and leave the window there with its title
// bar off the screen.
void Form::outerFromClient() {
    const QMargins m = frame();
    derivedFrom_ = m;
    outer_ = QSize(client_.width() + m.left() + m.right(), client_.height() + m.top() + m.bottom());
}

void Form::playerResized(QSize client) {
    // Only a window on the screen can be sized by the player. A hidden one
    // hears of sizes it had, not sizes it has: the window manager, asked
    // for the frame a window will get, reports the size the window had when
    // it was created, and a window that took it stood at its design size
    // instead of its stored one.
    if (showing_ || !visible_) return;
    if (state_ == kStateNormal) {
        if (client == client_ && !frameChanged()) return;  // the echo of our own size
        // The size reported is the window's even when the frame seems to
        // change with it: with no window manager Qt works the frame out
        // from the window's size on the server against the size it last
        // heard of, so a window sized from outside seems for a moment to
        // have a frame as thick as the change.
        client_ = client;
        outerFromClient();
    }
    dispatchResize();
}

void Form::playerMoved(QPoint clientTopLeft) {
    // Where the window system places the windows it tells no place (Qt
    // reports 0,0 on Wayland): Left and Top stay what they were.
    if (showing_ || state_ != kStateNormal || !visible_ || !platform_.placesWindows()) return;
    // The frame starts that much above and left of the client area (as
    // applyPlacement put it).
    const QMargins m = frame();
    position_ = clientTopLeft - QPoint(m.left(), m.top());
    if (frameChanged()) {
        outerFromClient();
        dispatchResize();
    }
}

void Form::playerStateChanged(int state) {
    if (!visible_ || state == state_) return;
    state_ = state;
    if (state == kStateNormal) applyPlacement();
    dispatchResize();
}

}  // namespace rt
