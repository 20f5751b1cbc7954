#pragma once
// A player who answers every prompt from a script, in order. A prompt the
// script did not expect, or one that differs from the expected one, fails
// the test; so does a script that was not used up. A test thus states every
// message the player would see.

#include "runtime/form.h"
#include "runtime/interaction.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace testing_support {

class ScriptedInteraction : public rt::Interaction {
public:
    ~ScriptedInteraction() override;

    // A message box with exactly this text, answered with `answer`.
    ScriptedInteraction& expectMessage(const QString& text, int answer = rt::msgbox::Ok);
    // A message box whose text contains `part`.
    ScriptedInteraction& expectMessageContaining(const QString& part, int answer = rt::msgbox::Ok);
    // The name prompt (or any input box) with this prompt; answers `answer`
    // ("" is Cancel).
    ScriptedInteraction& expectInput(const QString& prompt, const QString& answer);
    ScriptedInteraction& expectOpenFile(std::optional<QString> answer);
    ScriptedInteraction& expectColour(std::optional<int32_t> answer);
    // A window shown modally: the action plays the player's part and must
    // unload the window.
    ScriptedInteraction& expectModal(std::function<void(rt::Form&)> action);

    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& offered) override;
    std::optional<QString> openFile(const rt::FileRequest& request) override;
    std::optional<int32_t> chooseColour(int32_t initial, int flags) override;
    void showModal(rt::Form& form) override;

    bool finished() const { return script_.empty(); }
    // What was asked, for the test to look at.
    QStringList log;
    QString lastTitle;
    int lastStyle = -1;
    QString lastOffered;
    rt::FileRequest lastFileRequest;
    int32_t lastColourInitial = 0;
    int lastColourFlags = 0;

private:
    enum class Kind { Message, Input, OpenFile, Colour, Modal };
    struct Step {
        Kind kind;
        QString text;
        bool containing = false;
        int answer = rt::msgbox::Ok;
        QString textAnswer;
        std::optional<QString> file;
        std::optional<int32_t> colour;
        std::function<void(rt::Form&)> modal;
    };
    std::optional<Step> next(Kind kind, const QString& what);
    std::deque<Step> script_;
};

}  // namespace testing_support
