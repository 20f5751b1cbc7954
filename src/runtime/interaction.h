#pragma once
// Everything that waits on the player goes through one interface: message
// boxes, the input box, the file-open and colour dialogs and windows shown
// modally. The program uses Qt's dialogs; tests install a scripted one that
// answers each prompt in turn.

#include <QString>
#include <cstdint>
#include <optional>

namespace rt {

class Form;

// Message box styles and answers, as the platform numbers them.
namespace msgbox {
inline constexpr int OkOnly = 0;
inline constexpr int YesNo = 4;
inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace msgbox

struct FileRequest {
    QString fileName;    // shown in the dialog's name box
    QString filter;      // "description|patterns|description|patterns"
    QString initialDir;  // empty: the folder of fileName, or the current one
    int flags = 0;
};

class Interaction {
public:
    virtual ~Interaction() = default;
    // Returns the answer: msgbox::Ok, or msgbox::Yes / msgbox::No.
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // Prompt lines are separated by carriage returns; Cancel and the close
    // box give the empty text.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& offered) = 0;
    // The chosen full path, or nothing when the player cancelled.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    // The chosen colour as 0x00BBGGRR, or nothing when the player cancelled.
    virtual std::optional<int32_t> chooseColour(int32_t initial, int flags) = 0;
    // Shows the window modally; returns once it has unloaded.
    virtual void showModal(Form& form) = 0;
};

// Qt's own dialogs.
class QtInteraction : public Interaction {
public:
    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& offered) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<int32_t> chooseColour(int32_t initial, int flags) override;
    void showModal(Form& form) override;
};

// "desc|patterns|desc|patterns" to Qt's "desc (patterns);;desc (patterns)".
QString qtFilterFrom(const QString& filter);

}  // namespace rt
