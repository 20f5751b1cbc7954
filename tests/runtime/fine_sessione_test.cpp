// The end of the session: the signals that a desktop sends handled in the
// event loop, never in the middle of what the program is doing, and the
// platform closing every window as the session ending, the last loaded
// first, before it ends the program.

#include "runtime/form.h"
#include "runtime/platform.h"
#include "runtime/session_signals.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using testing_support::ProgramState;
using testing_support::waitFor;

namespace {

struct SessionEnded : std::runtime_error {
    SessionEnded() : std::runtime_error("the session ended") {}
};

class SessionSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(SessionSignalsTest, ASignalIsHandledInTheEventLoopOnceAndNotBefore) {
    int arrivals = 0;
    {
        rt::SessionSignals watcher([&] { ++arrivals; });
        ASSERT_TRUE(watcher.installed());
        // The program is busy (a save being written): the signal waits.
        ASSERT_EQ(std::raise(GetParam()), 0);
        EXPECT_EQ(arrivals, 0) << "the signal was handled outside the event loop";
        EXPECT_TRUE(waitFor([&] { return arrivals == 1; })) << "the signal never reached the event loop";
        QCoreApplication::processEvents();
        EXPECT_EQ(arrivals, 1) << "one signal was handled twice";
    }
    // The handlers are gone with the watcher: the signal has the process's
    // default handling again.
    struct sigaction now {};
    sigaction(GetParam(), nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionSignalsTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const auto& info) {
    return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGHUP ? "SIGHUP" : "SIGINT");
});

TEST(SessionSignalsNested, ASecondSignalArrivesWhileTheFirstWaitsForThePlayer) {
    int arrivals = 0;
    bool secondWhileWaiting = false;
    rt::SessionSignals watcher([&] {
        ++arrivals;
        if (arrivals > 1) {
            secondWhileWaiting = true;
            return;
        }
        // The first one's close request asks the player and waits, in an
        // event loop of its own, for at most ten seconds.
        QEventLoop waiting;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &waiting, &QEventLoop::quit);
        bound.start(10000);
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (secondWhileWaiting) waiting.quit();
        });
        poll.start(5);
        waiting.exec();
    });
    std::raise(SIGTERM);
    EXPECT_TRUE(waitFor([&] { return arrivals >= 1; }));
    EXPECT_TRUE(secondWhileWaiting) << "the second signal waited for the first one's handling to end";
}

// A window that records its close requests in one log shared by the windows.
class Logged : public rt::Form {
public:
    Logged(rt::Platform& p, QString name, std::vector<std::string>& log) : Form(p, design(name)), log_(log) {}
    static rt::FormDesign design(const QString& name) {
        rt::FormDesign d;
        d.caption = name;
        return d;
    }
    std::function<void()> duringClose;

protected:
    void onCloseRequest(rt::CloseKind kind) override {
        log_.push_back(caption().toStdString() + (kind == rt::CloseKind::Session ? " session" : " other"));
        if (duringClose) duringClose();
    }

private:
    std::vector<std::string>& log_;
};

class EndSession : public ::testing::Test {
protected:
    EndSession() {
        state.platform.setSessionEndHandler([this] {
            log.push_back("end");
            throw SessionEnded();
        });
    }
    ProgramState state;
    std::vector<std::string> log;
};

TEST_F(EndSession, ClosesEveryWindowAsTheSessionEndingTheLastLoadedFirstThenEnds) {
    Logged game(state.platform, QStringLiteral("game"), log);
    Logged dialog(state.platform, QStringLiteral("dialog"), log);
    Logged never(state.platform, QStringLiteral("never loaded"), log);
    game.load();
    dialog.load();
    EXPECT_THROW(state.platform.endSession(), SessionEnded);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog session", "game session", "end"}));
    EXPECT_FALSE(game.isLoaded());
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_TRUE(state.platform.sessionEnding());
}

TEST_F(EndSession, ASecondEndWhileACloseRequestWaitsEndsAtOnce) {
    Logged game(state.platform, QStringLiteral("game"), log);
    Logged dialog(state.platform, QStringLiteral("dialog"), log);
    game.load();
    dialog.load();
    // The game window's close request asks the player; the session ends
    // again meanwhile.
    game.duringClose = [this] { state.platform.endSession(); };
    EXPECT_THROW(state.platform.endSession(), SessionEnded);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog session", "game session", "end"}));
}

TEST_F(EndSession, WithNoWindowLoadedItOnlyEnds) {
    EXPECT_THROW(state.platform.endSession(), SessionEnded);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

}  // namespace
