#pragma once
// What the benchmarks share: a player who stops the run at any prompt it
// was not built for (a prompt would mean the figures measure something
// else), the event loop's turn between two iterations, and the game window
// loaded as at start over a store of its own.

#include "board/frm_scorrino.h"
#include "comune/modulo_comune.h"
#include "runtime/form.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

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

// The application as main.cpp makes it (the game window keeps its settings
// and ranking under the organisation's name), on the offscreen platform
// unless the environment names another. Made at the first call and never
// destroyed: windows kept to the end of the run must not outlive it.
inline void applicazione(const char* nome) {
    static std::string nomeProgramma = nome;
    static int argc = 1;
    static char* argv[] = {nomeProgramma.data(), nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral(SCORRINO_COMPANY));
        QCoreApplication::setApplicationName(QStringLiteral(SCORRINO_PRODUCT));
        return a;
    }();
    (void)app;
}

// One program state: the game window, over a store in a temporary folder
// that no other run shares, with G answering its prompts. A benchmark that
// needs something in the store or the platform first sets it in its own
// constructor, then calls carica(); an end of the program aborts the run.
template <class G>
struct Programma {
    Programma() : store(cartella.path()), platform(giocatore, store) {
        platform.setEndHandler([] { std::abort(); });
    }
    void carica() {
        finestra = std::make_unique<scorrino::FrmScorrino>(platform, modulo);
        finestra->load();
    }

    QTemporaryDir cartella;
    rt::SettingsStore store;
    G giocatore;
    rt::Platform platform;
    scorrino::ModuloComune modulo;
    std::unique_ptr<scorrino::FrmScorrino> finestra;
};

// Whether the command line names the least time of every benchmark
// (--benchmark_min_time), as CI does to run each one once at the smallest
// setting. A benchmark that needs a longer least time for steady figures
// sets its own only when it is not named: Google Benchmark would let the
// benchmark's own win over the command line.
inline bool tempoMinimoDato(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--benchmark_min_time")) return true;
    return false;
}

// The program state P of a benchmark, made with the application at the
// first call and kept for the whole run.
template <class P>
P& programma(const char* nome) {
    applicazione(nome);
    static P p;
    return p;
}

}  // namespace banco
