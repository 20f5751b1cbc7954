/*
 * Takes the time and the screen area from a fixed value when one is set, else from Qt, draws
 * random numbers from its own generator, and calls a handler when the set of loaded forms runs
 * empty.
 */
#include "runtime/platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>

namespace rt {

Platform::Platform(Interaction& interaction, SettingsStore& store)
    : interaction_(&interaction), store_(&store), endHandler_([] { std::_Exit(1); }) {}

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

void Platform::end() {
    endHandler_();
    // Reached only when the handler returns, to keep the noreturn promise; a handler that throws
    // leaves before this.
    std::_Exit(1);
}

void Platform::formUnloaded(Form* form) {
    loaded_.erase(form);
    if (loaded_.empty() && lastUnloaded_) lastUnloaded_();
}

}  // namespace rt
