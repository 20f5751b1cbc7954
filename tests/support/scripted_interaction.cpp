/*
 * Plays the user's side of each dialog from a queue of expected steps. The expect methods append
 * steps and return the object for chaining; each dialog call records its arguments, takes the
 * front step through next() and turns it into an answer. Failures are reported without throwing,
 * so every dialog still returns something and the code under test runs on. Steps left over are
 * reported on destruction.
 */
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {
// The names follow the order of Kind, whose value is the index; a new kind needs its name at the
// same position.
const char* kindName(int k) {
    static const char* names[] = {"message box", "input box", "file dialog", "colour dialog", "modal window"};
    return names[k];
}
}  // namespace

ScriptedInteraction::~ScriptedInteraction() {
    for (const Step& s : script_)
        ADD_FAILURE() << "expected a " << kindName(int(s.kind)) << " \"" << s.text.toStdString()
                      << "\" that never came; the player saw: " << log.join(QStringLiteral(" | ")).toStdString();
}

ScriptedInteraction& ScriptedInteraction::expectMessage(const QString& text, int answer) {
    // The values fill Step in field order: kind, text, containing, answer, textAnswer, file,
    // colour, modal.
    script_.push_back({Kind::Message, text, false, answer, {}, {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectMessageContaining(const QString& part, int answer) {
    script_.push_back({Kind::Message, part, true, answer, {}, {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectInput(const QString& prompt, const QString& answer) {
    script_.push_back({Kind::Input, prompt, false, 0, answer, {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectOpenFile(std::optional<QString> answer) {
    // The text serves only failure reports here, as next() does not compare it for this kind.
    script_.push_back({Kind::OpenFile, QStringLiteral("file"), false, 0, {}, std::move(answer), {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectColour(std::optional<int32_t> answer) {
    script_.push_back({Kind::Colour, QStringLiteral("colour"), false, 0, {}, {}, answer, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectModal(std::function<void(rt::Form&)> action) {
    script_.push_back({Kind::Modal, QStringLiteral("window"), false, 0, {}, {}, {}, std::move(action)});
    return *this;
}

// Returns nothing when the script is empty or the kind is wrong, and callers then fall back to a
// default. A wrong kind still uses up the step: if an input box was expected and a message box
// comes, the input step is gone and the next prompt meets the step after it. A wrong text fails
// the test but still returns the step, so its scripted answer is given.
std::optional<ScriptedInteraction::Step> ScriptedInteraction::next(Kind kind, const QString& what) {
    // Logged before any check, so the destructor's report includes unexpected prompts too.
    log << QString::fromLatin1(kindName(int(kind))) + QStringLiteral(": ") + what;
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(int(kind)) << ": \"" << what.toStdString() << "\"";
        return std::nullopt;
    }
    // Copied because pop_front() destroys the element.
    Step s = script_.front();
    script_.pop_front();
    if (s.kind != kind) {
        ADD_FAILURE() << "expected a " << kindName(int(s.kind)) << " \"" << s.text.toStdString() << "\" but got a "
                      << kindName(int(kind)) << " \"" << what.toStdString() << "\"";
        return std::nullopt;
    }
    const bool matches = kind == Kind::OpenFile || kind == Kind::Colour || kind == Kind::Modal ||
                         (s.containing ? what.contains(s.text) : what == s.text);
    if (!matches) {
        ADD_FAILURE() << "expected " << kindName(int(kind)) << " \"" << s.text.toStdString() << "\" but got \""
                      << what.toStdString() << "\"";
    }
    return s;
}

int ScriptedInteraction::messageBox(const QString& text, int style, const QString& title) {
    lastTitle = title;
    lastStyle = style;
    const auto s = next(Kind::Message, text);
    // With no usable step, a Yes/No box is answered No and other styles Ok.
    return s ? s->answer : (style == rt::msgbox::YesNo ? rt::msgbox::No : rt::msgbox::Ok);
}

QString ScriptedInteraction::inputBox(const QString& prompt, const QString& title, const QString& offered) {
    lastTitle = title;
    lastOffered = offered;
    const auto s = next(Kind::Input, prompt);
    // A broken script must not loop a prompt that repeats until answered.
    return s ? s->textAnswer : QStringLiteral("?");
}

std::optional<QString> ScriptedInteraction::openFile(const rt::FileRequest& request) {
    lastFileRequest = request;
    const auto s = next(Kind::OpenFile, request.fileName);
    // An empty result can come from the script itself or from a failed step.
    return s ? s->file : std::nullopt;
}

std::optional<int32_t> ScriptedInteraction::chooseColour(int32_t initial, int flags) {
    lastColourInitial = initial;
    lastColourFlags = flags;
    const auto s = next(Kind::Colour, QString::number(initial));
    return s ? s->colour : std::nullopt;
}

void ScriptedInteraction::showModal(rt::Form& form) {
    const auto s = next(Kind::Modal, form.caption());
    // Without a matching step the form is not shown here. An empty action is skipped, since
    // calling it would throw.
    if (s && s->modal) {
        form.show();
        s->modal(form);
    }
    // A form still loaded after the action fails the test and is then unloaded, so it does not
    // stay open for what follows.
    if (form.isLoaded()) {
        ADD_FAILURE() << "the modal window \"" << form.caption().toStdString() << "\" was left open";
        form.unload(rt::CloseKind::Program);
    }
}

}  // namespace testing_support
