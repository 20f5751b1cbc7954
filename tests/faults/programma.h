#pragma once
// What the helper programs of the fault tests share: a player who is never
// there.

#include "runtime/form.h"
#include "runtime/interaction.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace faults {

// Nothing here waits on a player: any prompt is a failure to report. It ends
// the program with exit code 2 and the prompt on stderr.
class NessunGiocatore : public rt::Interaction {
public:
    int messageBox(const QString& text, int, const QString&) override { fallisci("message box", text); }
    QString inputBox(const QString& prompt, const QString&, const QString&) override { fallisci("input box", prompt); }
    std::optional<QString> openFile(const rt::FileRequest&) override { fallisci("file dialog", {}); }
    std::optional<int32_t> chooseColour(int32_t, int) override { fallisci("colour dialog", {}); }
    void showModal(rt::Form& form) override { fallisci("modal window", form.caption()); }

private:
    [[noreturn]] static void fallisci(const char* cosa, const QString& testo) {
        std::fprintf(stderr, "%s: %s\n", cosa, testo.toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(2);
    }
};

}  // namespace faults
