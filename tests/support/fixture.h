#pragma once
// A fresh program state for one test: a settings store in a temporary
// folder, a scripted player, a platform with a fixed screen, and an end of
// the program that throws instead of leaving the test.

#include "support/program_state.h"
#include "support/scripted_interaction.h"

#include <functional>
#include <stdexcept>

class QSettings;

namespace testing_support {

// What the program's End does in a test.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("the program ended") {}
};

struct ProgramState : ProgramStateOf<ScriptedInteraction> {
    ProgramState();
    // Writes a value into the store as an earlier run would have left it.
    void stored(const QString& section, const QString& key, const QString& value);
    QString read(const QString& section, const QString& key) const;
    bool hasKey(const QString& section, const QString& key) const;

    static inline const QString app = QStringLiteral("Nordavo\\Scorrino");
};

// Another copy of the program saves the settings file at PATH: it reads the
// file as it stands, changes it and puts the new file in place of the old
// one, as a save does. Nothing of this process's own view of the file takes
// part: the copy writes under another name first. False when it could not.
bool saveAsAnotherCopy(const QString& path, const std::function<void(QSettings&)>& change);

// Processes pending events until the condition holds or the bound passes.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000);

}  // namespace testing_support
