// The start of a game: the 800-move shuffle with the tile controls moving,
// as IniziaPartita runs it after a build, on the offscreen platform. The
// build itself is measured beside it, since every change of mode pays it.

#include "board/frm_scorrino.h"
#include "runtime/form.h"
#include "runtime/interaction.h"

#include "banco.h"

#include <benchmark/benchmark.h>

namespace {

// A player who starts the game from the dialog and sees no other prompt.
struct Giocatore : rt::Interaction {
    int messageBox(const QString&, int, const QString&) override { return rt::msgbox::Ok; }
    QString inputBox(const QString&, const QString&, const QString&) override { return QStringLiteral("Banco"); }
    std::optional<QString> openFile(const rt::FileRequest&) override { return std::nullopt; }
    std::optional<int32_t> chooseColour(int32_t, int) override { return std::nullopt; }
    // Closing the dialog by the program leaves Continua true: play starts.
    void showModal(rt::Form& form) override { form.unload(rt::CloseKind::Program); }
};

// One program state for the whole run: the game window loaded as at start.
struct Programma : banco::Programma<Giocatore> {
    Programma() { carica(); }
};

using banco::cicloEventi;

Programma& programma() { return banco::programma<Programma>("start_partita"); }

void BM_IniziaPartita(benchmark::State& state) {
    Programma& p = programma();
    p.modulo.Modo = int16_t(state.range(0));
    for (auto _ : state) {
        // A game starts from the solved layout that a build (or a solved
        // board) leaves; the build is not part of the start.
        state.PauseTiming();
        p.finestra->CostruisciCaselle();
        cicloEventi();
        state.ResumeTiming();
        p.finestra->IniziaPartita();
        benchmark::DoNotOptimize(p.finestra->tavola.PartitaPronta);
    }
    if (p.finestra->tavola.ContaMosse != 0 || !p.finestra->tavola.PartitaPronta)
        state.SkipWithError("the game did not end up ready");
}
BENCHMARK(BM_IniziaPartita)->Arg(scorrino::ModoNumeri)->Arg(scorrino::ModoNumeriPiccoli)->Unit(benchmark::kMillisecond);

void BM_CostruisciCaselle(benchmark::State& state) {
    Programma& p = programma();
    p.modulo.Modo = int16_t(state.range(0));
    for (auto _ : state) {
        p.finestra->CostruisciCaselle();
        state.PauseTiming();
        cicloEventi();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CostruisciCaselle)
    ->Arg(scorrino::ModoNumeri)
    ->Arg(scorrino::ModoNumeriPiccoli)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
