#pragma once
// What the benchmarks share: a player who stops the run at any prompt it
// was not built for (a prompt would mean the figures measure something
// else), and the event loop's turn between two iterations.

#include "runtime/form.h"
#include "runtime/interaction.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace banco {

class GiocatoreMuto : public rt::Interaction {
public:
    [[noreturn]] static void fallisci(const char* cosa) {
        std::fprintf(stderr, "unexpected %s during the benchmark\n", cosa);
        std::abort();
    }
    int messageBox(const QString& text, int, const QString&) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        fallisci("message box");
    }
    QString inputBox(const QString&, const QString&, const QString&) override { fallisci("input box"); }
    std::optional<QString> openFile(const rt::FileRequest&) override { fallisci("file dialog"); }
    std::optional<int32_t> chooseColour(int32_t, int) override { fallisci("colour dialog"); }
    void showModal(rt::Form&) override { fallisci("modal window"); }
};

// The tiles a build destroys go when the event loop next runs; the loop
// runs between two games, so it runs between two iterations here too.
inline void cicloEventi() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace banco
