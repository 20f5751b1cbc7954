// The platform's services a test can fix: the clock, the random generator,
// the usable screen area and the end of the program.

#include "runtime/platform.h"
#include "runtime_support.h"
#include "support/fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

using testing_support::ProgramEnded;
using testing_support::ProgramState;

namespace {

// Checks the platform by fixing one service at a time on a ProgramState built inside the test and
// reading the result back. The generator tests depend on call order: randomize restarts the
// sequence and each rnd call in draws advances it. For the clock and the screen, passing
// std::nullopt drops the fixed value and brings back the real one.
std::vector<double> draws(rt::Platform& platform, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(platform.rnd());
    return out;
}

TEST(PlatformRandom, TheSameSeedGivesTheSameSequenceInZeroToOne) {
    ProgramState state;
    state.platform.randomize(50709.5f);
    const std::vector<double> first = draws(state.platform, 1000);
    // Without this second seeding the next thousand draws would carry on from the first thousand
    // and differ.
    state.platform.randomize(50709.5f);
    EXPECT_EQ(draws(state.platform, 1000), first);
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    // Floats near 50709 lie about 0.004 apart, so a step of 0.1 really is another seed.
    state.platform.randomize(50709.6f);
    EXPECT_NE(draws(state.platform, 1000), first) << "a different seed repeated the sequence";
    // Uniform enough to reach both ends of the interval's halves.
    int low = 0;
    // The comparison adds 1 or 0, so an even spread gives about 500 of the 1000 draws.
    for (double v : first) low += v < 0.5;
    EXPECT_GT(low, 400);
    EXPECT_LT(low, 600);
}

TEST(PlatformClock, AFixedMomentGivesItsTimeAndSecondsSinceMidnight) {
    ProgramState state;
    const QDateTime moment(QDate(2024, 3, 15), QTime(14, 5, 9, 500));
    state.platform.setNow(moment);
    EXPECT_EQ(state.platform.now(), moment);
    // 14 * 3600 + 5 * 60 + 9 + 0.5 = 50709.5, so the milliseconds count as a fraction.
    EXPECT_FLOAT_EQ(state.platform.secondsSinceMidnight(), 50709.5f);
    state.platform.setNow(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(state.platform.secondsSinceMidnight(), 0.0f);
    state.platform.setNow(std::nullopt);
    // The real clock keeps moving, so its reading is bracketed between two others instead of
    // compared for equality.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = state.platform.now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(PlatformScreen, TheUsableAreaIsTheOneSetOrTheScreensOwn) {
    ProgramState state;
    EXPECT_EQ(state.platform.usableScreenPixels(), QRect(0, 0, 1280, 984));
    state.platform.setUsableScreenPixels(QRect(0, 30, 1920, 1050));
    EXPECT_EQ(state.platform.usableScreenPixels(), QRect(0, 30, 1920, 1050));
    state.platform.setUsableScreenPixels(std::nullopt);
    // Stops here when there is no screen, because the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(state.platform.usableScreenPixels(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST(PlatformEnd, EndRunsTheEndHandler) {
    ProgramState state;
    EXPECT_THROW(state.platform.end(), ProgramEnded);
}

}  // namespace
