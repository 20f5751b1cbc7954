#include "runtime/platform.h"

#include "runtime/form.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#if SCORRINO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <array>
#include <memory>
#endif

namespace rt {

namespace {

#if SCORRINO_HAVE_XCB
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The window manager's answer to "what frame will this window get?"
// (_NET_REQUEST_FRAME_EXTENTS): it sets the window's _NET_FRAME_EXTENTS
// before mapping it. Asked only of a running window manager that says it
// answers, so a bare X server costs a few round trips and no wait.
std::optional<QMargins> askWindowManager(QWindow& window, bool& unanswered) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t w = xcb_window_t(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || !w) return std::nullopt;
    const xcb_window_t root = screen->root;

    enum { Check, Supported, Request, Extents };
    const std::array<const char*, 4> names{"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                           "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, 4> cookies{};
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, 4> atoms{};
    for (size_t i = 0; i < names.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
        if (!r) return std::nullopt;
        atoms[i] = r->atom;
    }
    auto property = [&](xcb_window_t on, xcb_atom_t name, xcb_atom_t type, uint32_t length) {
        return XcbReply<xcb_get_property_reply_t>(
            xcb_get_property_reply(c, xcb_get_property(c, 0, on, name, type, 0, length), nullptr), &std::free);
    };
    auto windowOf = [&](xcb_window_t on) -> xcb_window_t {
        const auto r = property(on, atoms[Check], XCB_ATOM_WINDOW, 1);
        if (!r || r->type != XCB_ATOM_WINDOW || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return 0;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    };
    // A window manager runs when the window it names names itself (a
    // manager that died leaves the root's property behind).
    const xcb_window_t manager = windowOf(root);
    if (!manager || windowOf(manager) != manager) return std::nullopt;
    const auto supported = property(root, atoms[Supported], XCB_ATOM_ATOM, 4096);
    if (!supported || supported->format != 32) return std::nullopt;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    if (std::find(list, list + count, atoms[Request]) == list + count) return std::nullopt;

    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atoms[Request];
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    // The answer takes the window manager a moment; a generous bound for a
    // busy machine, after which the manager is taken for one that does not
    // answer.
    QDeadlineTimer deadline(500);
    for (;;) {
        const auto r = property(w, atoms[Extents], XCB_ATOM_CARDINAL, 4);
        if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && xcb_get_property_value_length(r.get()) >= 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            // left, right, top, bottom, in the X server's pixels; the
            // program's windows are placed in Qt's, which a fractional scale
            // (Xft.dpi 144, QT_SCALE_FACTOR) makes larger. Converted as Qt
            // converts the frame it learns itself, so that a window's first
            // showing and every later one get the same client area.
            const qreal scale = window.devicePixelRatio();
            auto pixel = [scale](uint32_t n) { return qRound(qreal(n) / scale); };
            return QMargins(pixel(v[0]), pixel(v[2]), pixel(v[1]), pixel(v[3]));
        }
        if (deadline.hasExpired()) {
            unanswered = true;
            return std::nullopt;
        }
        QThread::usleep(200);
    }
}
#else
std::optional<QMargins> askWindowManager(QWindow&, bool&) { return std::nullopt; }
#endif

}  // namespace

SessionDisplay SessionDisplay::ofProcess(int argc, char** argv) {
    SessionDisplay s;
    s.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    s.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    s.sessionType = qgetenv("XDG_SESSION_TYPE");
    s.x11Display = qgetenv("DISPLAY");
    for (int i = 1; i < argc; ++i) {
        // Qt takes its own options with one dash or two.
        const char* a = argv[i];
        if (std::strcmp(a, "-platform") == 0 || std::strcmp(a, "--platform") == 0) s.platformArgument = true;
    }
    return s;
}

std::optional<QByteArray> platformToAskFor(const SessionDisplay& session) {
    // An empty QT_QPA_PLATFORM asks for nothing: Qt takes it as unset.
    if (!session.qpaPlatform.isEmpty() || session.platformArgument) return std::nullopt;
    const bool wayland = !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
    if (!wayland || session.x11Display.isEmpty()) return std::nullopt;
    return QByteArrayLiteral("xcb;wayland");
}

bool platformPlacesWindows(const QString& platformName) { return !platformName.startsWith(QLatin1String("wayland")); }

QPoint reachablePlace(const QRect& window, int title, const std::vector<QRect>& areas) {
    const QRect titleBar(window.topLeft(), QSize(window.width(), std::clamp(title, 1, std::max(1, window.height()))));
    if (areas.empty() ||
        std::any_of(areas.begin(), areas.end(), [&](const QRect& a) { return a.intersects(titleBar); }))
        return window.topLeft();
    // The nearest screen is the one the title bar is nearest to.
    auto distance = [&](const QRect& a) {
        const qint64 dx = std::max(
            {qint64(a.left()) - titleBar.right(), qint64(titleBar.left()) - a.right(), qint64(0)});
        const qint64 dy = std::max(
            {qint64(a.top()) - titleBar.bottom(), qint64(titleBar.top()) - a.bottom(), qint64(0)});
        return dx * dx + dy * dy;
    };
    const QRect a = *std::min_element(areas.begin(), areas.end(),
                                      [&](const QRect& p, const QRect& q) { return distance(p) < distance(q); });
    const qint64 w = window.width(), h = window.height();
    // Across: the whole title bar on the screen, or, wider than it, the
    // window over all of it.
    const qint64 x0 = w <= a.width() ? a.left() : a.left() + a.width() - w;
    const qint64 x1 = w <= a.width() ? a.left() + a.width() - w : a.left();
    // Down: the title bar on the screen, and as much of the window below it
    // as makes a third of the window's area.
    const qint64 across = std::min(w, qint64(a.width()));
    const qint64 third = across > 0 ? (w * h + 3 * across - 1) / (3 * across) : h;
    const qint64 tall = std::min(std::max(qint64(titleBar.height()), third), qint64(a.height()));
    const qint64 y0 = a.top(), y1 = a.top() + a.height() - tall;
    return QPoint(int(std::clamp(qint64(window.left()), x0, x1)), int(std::clamp(qint64(window.top()), y0, y1)));
}

Platform::Platform(Interaction& interaction, SettingsStore& store)
    : interaction_(&interaction),
      store_(&store),
      endHandler_([] { std::_Exit(1); }),
      sessionEndHandler_([] {
          std::fflush(nullptr);
          std::_Exit(0);
      }),
      ownFrame_([](const QWindow& window) { return window.frameMargins(); }),
      askFrame_([this](QWindow& window) { return askWindowManager(window, askUnanswered_); }) {}

std::optional<QMargins> Platform::askFrame(QWindow& window) {
    if (askUnanswered_) return std::nullopt;
    std::optional<QMargins> answer = askFrame_(window);
    if (answer) knownFrame_ = *answer;
    return answer;
}

void Platform::setFrameSource(std::function<QMargins(const QWindow&)> own,
                              std::function<std::optional<QMargins>(QWindow&)> ask) {
    ownFrame_ = std::move(own);
    askFrame_ = std::move(ask);
    askUnanswered_ = false;
}

float Platform::secondsSinceMidnight() const {
    const QTime t = now().time();
    return float(t.msecsSinceStartOfDay()) / 1000.0f;
}

QDateTime Platform::now() const { return fixedNow_ ? *fixedNow_ : QDateTime::currentDateTime(); }

void Platform::randomize(float seed) {
    uint32_t bits = 0;
    // The bit pattern is the seed, so 0.25 and 0.5 start different sequences; a conversion to
    // integer would make both 0.
    std::memcpy(&bits, &seed, sizeof bits);
    generator_.seed(bits);
}

double Platform::rnd() {
    // 53 random bits give a uniform double in [0, 1).
    return double(generator_() >> 11) * (1.0 / 9007199254740992.0);
}

QRect Platform::usableScreenPixels() const {
    if (screen_) return *screen_;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

std::vector<QRect> Platform::screenAreas() const {
    if (screens_) return *screens_;
    if (screen_) return {*screen_};
    std::vector<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) areas.push_back(primary->availableGeometry());
    for (const QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) areas.push_back(s->availableGeometry());
    return areas;
}

bool Platform::placesWindows() const {
    if (placesWindows_) return *placesWindows_;
    return platformPlacesWindows(QGuiApplication::platformName());
}

void Platform::end() {
    endHandler_();
    // Reached only when the handler returns, to keep the noreturn promise; a handler that throws
    // leaves before this.
    std::_Exit(1);
}

void Platform::endSession() {
    if (!sessionEnding_) {
        sessionEnding_ = true;
        while (!loaded_.empty()) {
            Form* last = loaded_.back();
            last->unload(CloseKind::Session);
            if (!loaded_.empty() && loaded_.back() == last) loaded_.pop_back();
        }
    }
    sessionEndHandler_();
    std::_Exit(0);
}

void Platform::formLoaded(Form* form) {
    if (std::find(loaded_.begin(), loaded_.end(), form) == loaded_.end()) loaded_.push_back(form);
}

void Platform::formUnloaded(Form* form) {
    std::erase(loaded_, form);
    if (loaded_.empty() && lastUnloaded_) lastUnloaded_();
}

}  // namespace rt
