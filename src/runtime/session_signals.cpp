#include "runtime/session_signals.h"

#include "runtime/raise_event.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rt {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// A signal handler reaches nothing but what a static holds.
volatile sig_atomic_t writeEnd = -1;
struct sigaction previous[kSignals.size()];

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full socket already holds a byte the loop has not read: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

SessionSignals::SessionSignals(std::function<void()> arrived) : arrived_(std::move(arrived)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_) != 0) return;
    ::fcntl(sockets_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(sockets_[1], F_SETFL, O_NONBLOCK);
    writeEnd = sockets_[0];
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        // Every byte read first, so that a signal that comes while the
        // handling below waits for the player wakes the loop again; signals
        // that came together are one.
        char bytes[64];
        bool any = false;
        for (ssize_t n; (n = ::read(sockets_[1], bytes, sizeof bytes)) > 0;) any = true;
        if (any) raiseEvent(arrived_);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A save under way is not interrupted by the handler: its system calls
    // go on where they were.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

SessionSignals::~SessionSignals() {
    if (!notifier_) return;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
    writeEnd = -1;
    delete notifier_;
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

}  // namespace rt
