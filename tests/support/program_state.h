#pragma once
// One program state, as main makes it for a run of the game (a settings
// store, a player, the platform, the shared module), over a store in a
// temporary folder of its own, for a test or a benchmark. The suites'
// ProgramState (support/fixture.h) plays with a scripted player, the
// benchmarks' (bench/banco.h) with players of their own.

#include "board/frm_scorrino.h"
#include "comune/modulo_comune.h"
#include "runtime/form.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace testing_support {

// A player who is never there, for the programs that run the game's code
// without one (the fault tests' helper programs, the benchmarks): any prompt
// means the run went another way than it was built for, so it ends the
// program with exit code 2 and the prompt on stderr.
class NobodyThere : public rt::Interaction {
public:
    int messageBox(const QString& text, int, const QString&) override { fail("message box", text); }
    QString inputBox(const QString& prompt, const QString&, const QString&) override { fail("input box", prompt); }
    std::optional<QString> openFile(const rt::FileRequest&) override { fail("file dialog", {}); }
    std::optional<int32_t> chooseColour(int32_t, int) override { fail("colour dialog", {}); }
    void showModal(rt::Form& form) override { fail("modal window", form.caption()); }

private:
    [[noreturn]] static void fail(const char* what, const QString& text) {
        std::fprintf(stderr, "unexpected %s: %s\n", what, text.toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(2);
    }
};

template <class Player>
struct ProgramStateOf {
    ProgramStateOf() : store(dir.path()), platform(ui, store) {}

    QTemporaryDir dir;
    rt::SettingsStore store;
    Player ui;
    rt::Platform platform;
    scorrino::ModuloComune modulo;
};

// Builds the tiles and lays them out solved, with the empty cell at the
// bottom right and a game ready to be timed, as a shuffle that came out
// solved would.
inline void laySolved(scorrino::FrmScorrino& f) {
    f.CostruisciCaselle();
    f.PictCasella(16).setVisible(false);
    f.tavola.MappaVuoto(4, 4) = 1;
    f.tavola.ContaMosse = 0;
    f.tavola.SecondiGioco = 0;
    f.tavola.DecimiGioco = 0;
    f.tavola.PartitaPronta = true;
}

}  // namespace testing_support
