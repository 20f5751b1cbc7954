// From the last move of a solved game to the options and ranking dialog
// shown again, with a full table of ten results in the store: the solved
// test, the closing message or the name prompt, for an entering result the
// store written and flushed, then the ten slots read back, sorted, the
// dialog loaded and its grid filled. The time is taken from the key event
// of the last move to the moment the modal show is reached; the next game's
// shuffle, which follows the dialog, is not part of it. Target: under 50 ms.
//
// Argument 0: a result that does not enter (a message box); 1: one that
// enters (a name, the slot of the longest time replaced, the store saved).

#include "board/frm_scorrino.h"
#include "options/classifica.h"
#include "runtime/convert.h"
#include "runtime/form.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include "banco.h"

#include <QEvent>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Orologio = std::chrono::steady_clock;

// A player who answers every prompt at once and closes the dialog with
// "Inizia gioco"; it notes when the dialog was about to be shown.
struct Giocatore : rt::Interaction {
    Orologio::time_point raggiunto{};
    int dialoghi = 0;
    int nomi = 0;
    int messaggi = 0;
    int messageBox(const QString&, int, const QString&) override {
        ++messaggi;
        return rt::msgbox::Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&) override {
        ++nomi;
        return QStringLiteral("Banco");
    }
    std::optional<QString> openFile(const rt::FileRequest&) override { return std::nullopt; }
    std::optional<int32_t> chooseColour(int32_t, int) override { return std::nullopt; }
    void showModal(rt::Form& form) override {
        raggiunto = Orologio::now();
        ++dialoghi;
        // Closed by the program, as "Inizia gioco" closes it: play goes on.
        form.unload(rt::CloseKind::Program);
    }
};

const QString kApp = QStringLiteral("Nordavo\\Scorrino");

struct Programma : banco::Programma<Giocatore> {
    Programma() {
        platform.setNow(QDateTime(QDate(2026, 12, 21), QTime(18, 30, 0)));
        classifica(true);
        carica();
    }

    // Ten named results as the store holds them after earlier runs, and
    // the thresholds worked out from them as the last showing left them.
    // Slow ones (50 seconds and more) let a game of one second in; fast ones
    // (one second, at most one move) keep it out.
    void classifica(bool lenta) {
        for (int n = 1; n <= 10; ++n) {
            const QString s = scorrino::sezioneGiocatore(n);
            store.save(kApp, s, QStringLiteral("Nome"), QStringLiteral("Giocatore %1").arg(n));
            store.save(kApp, s, QStringLiteral("Mosse"), rt::textOf(int32_t(lenta ? 100 + n : n % 2)));
            store.save(kApp, s, QStringLiteral("Data"), rt::textOf(QDateTime(QDate(2026, 1, n), QTime(9, n, 0))));
            store.save(kApp, s, QStringLiteral("Secondi"), rt::textOf(float(lenta ? 50 + n : 1)));
            store.save(kApp, s, QStringLiteral("Decimi"), rt::textOf(int32_t(lenta ? n % 10 : 0)));
        }
        if (!store.flush(kApp)) {
            std::fprintf(stderr, "the benchmark's store could not be written\n");
            std::abort();
        }
        if (finestra) {
            scorrino::Classifica& c = finestra->classifica;
            c.sogliaMosse(c.leggiClassifica(store, kApp));
        }
    }

    // The board one move from solved: tile 15 left of the empty corner.
    void unaMossaDallaFine() {
        scorrino::FrmScorrino& f = *finestra;
        testing_support::laySolved(f);
        f.tavola.Direzione = scorrino::MossaDestra;
        f.tavola.ProvaMossa();
        f.Timer1.setInterval(0);  // no tick may come in while the loop runs
    }
};

using banco::cicloEventi;

Programma& programma() { return banco::programma<Programma>("dialogo_dopo_partita"); }

void BM_DialogoDopoPartita(benchmark::State& state) {
    Programma& p = programma();
    const bool entra = state.range(0) != 0;
    Giocatore& g = p.ui;
    g.dialoghi = g.nomi = g.messaggi = 0;
    for (auto _ : state) {
        p.classifica(entra);
        p.unaMossaDallaFine();
        cicloEventi();
        QWidget* casella = p.finestra->PictCasella(1).widget();
        QKeyEvent sinistra(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        const auto inizio = Orologio::now();
        QCoreApplication::sendEvent(casella, &sinistra);
        state.SetIterationTime(std::chrono::duration<double>(g.raggiunto - inizio).count());
    }
    const auto giri = state.iterations();
    if (g.dialoghi != giri || (entra ? g.nomi : g.messaggi) != giri || (entra ? g.messaggi : g.nomi) != 0)
        state.SkipWithError("the last move did not lead to the dialog by the expected path");
    if (!p.finestra->tavola.PartitaPronta || !p.modulo.Continua) state.SkipWithError("the next game was not prepared");
    if (!p.finestra->classifica.ClassificaPiena) state.SkipWithError("the table was not full");
}
BENCHMARK(BM_DialogoDopoPartita)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
