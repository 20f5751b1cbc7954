#pragma once
// The services a program of this runtime reaches beyond its windows: the
// player's dialogs, the settings store, the clock, the random generator, the
// usable screen area and the end of the program. main creates one; a test
// builds a fresh one and sets the time, the seed, the screen and the dialogs.

#include "runtime/interaction.h"
#include "runtime/settings_store.h"

#include <QDateTime>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>

namespace rt {

class Form;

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

    // Ends the program at once, without any close request (the platform's
    // End statement). Tests replace the handler with one that throws.
    [[noreturn]] void end();
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }

    // Loaded windows: the program ends when the last one has unloaded.
    void formLoaded(Form* form) { loaded_.insert(form); }
    void formUnloaded(Form* form);
    bool anyFormLoaded() const { return !loaded_.empty(); }
    void setLastFormUnloadedHandler(std::function<void()> handler) { lastUnloaded_ = std::move(handler); }

private:
    Interaction* interaction_;
    SettingsStore* store_;
    std::optional<QDateTime> fixedNow_;
    std::mt19937_64 generator_{0};
    std::optional<QRect> screen_;
    std::function<void()> endHandler_;
    std::function<void()> lastUnloaded_;
    std::set<Form*> loaded_;
};

}  // namespace rt
