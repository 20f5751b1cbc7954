#pragma once
// The signals with which a desktop ends a program at the end of the session
// (SIGTERM at a logout or a shutdown, SIGHUP when its terminal goes, SIGINT
// for Ctrl+C), handled as Qt documents for Unix signals: the handler only
// writes a byte to a socket pair, and a notifier acts on it in the event
// loop, between two events. A signal that comes while a save is being
// written therefore waits for the save to end.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace rt {

class SessionSignals {
public:
    // Installs the handlers; `arrived` runs in the event loop for every
    // signal (signals that come together count once), also while an earlier
    // one is still being handled (a close request waiting for the player's
    // answer).
    explicit SessionSignals(std::function<void()> arrived);
    // Puts the previous handlers back.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // Whether the handlers are in place (a socket pair could be made).
    bool installed() const { return notifier_ != nullptr; }

private:
    std::function<void()> arrived_;
    QSocketNotifier* notifier_ = nullptr;
    int sockets_[2] = {-1, -1};
};

}  // namespace rt
