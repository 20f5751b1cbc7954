// The save loop of the kill test: plays the saving part of game after game
// on the real settings store, as the game does it. Each generation enters a
// result through the ranking's own InserisciRisultato (which writes the
// whole table and flushes it) and then writes section "Form" through the
// game window's close routine salvaImpostazioni (which flushes again). The
// test kills it at a random moment and looks at what the store holds.
//
//   salva_ciclo <folder> <name length> [generations]
//
// It goes on from the generation it finds in the store and reports on
// stdout, one line each, flushed at once:
//   pronto <g>      the store was read; g is the latest generation in it
//   classifica <g>  the ranking holding result g is on disk
//   form <g>        section "Form" of generation g is on disk
// Without a number of generations it never ends by itself. A prompt (the
// game's message that the store could not be written) ends it with exit
// code 2 and the prompt on stderr.

#include "board/frm_scorrino.h"
#include "faults/generazione.h"
#include "support/program_state.h"
#include "options/impostazioni.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include <QApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void riporta(const char* cosa, int32_t g) {
    std::printf("%s %d\n", cosa, int(g));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: salva_ciclo <folder> <name length> [generations]\n");
        return 1;
    }
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    const int lunghezza = std::atoi(argv[2]);
    const long generazioni = argc > 3 ? std::atol(argv[3]) : -1;

    rt::SettingsStore store(cartella);
    testing_support::NobodyThere nessuno;
    rt::Platform platform(nessuno, store);
    // The game window's design placement; never shown, it only gives the
    // close routine a window in the normal state whose placement to write.
    rt::Form finestra(platform, scorrino::FrmScorrino::disegno());
    scorrino::ModuloComune modulo;
    scorrino::Classifica classifica;

    classifica.leggiClassifica(store, faults::kApp);
    int32_t g = 0;
    for (int n = 1; n <= 10; ++n)
        if (!classifica.NomiClassifica[size_t(n)].isEmpty()) g = std::max(g, classifica.MosseClassifica[size_t(n)]);
    g = std::max(g,
                 store.read(faults::kApp, faults::kForm, scorrino::kChiaveColoreSfondo, QStringLiteral("0")).toInt());
    riporta("pronto", g);

    for (long fatte = 0; generazioni < 0 || fatte < generazioni; ++fatte) {
        if (++g > faults::kGenerazioneMassima) {
            std::fprintf(stderr, "generation %d is beyond the last one the times can tell apart\n", int(g));
            return 1;
        }
        // The thresholds come from the table as it stands, as the dialog
        // reads it before every game.
        classifica.leggiClassifica(store, faults::kApp);
        const QString nome = faults::nomeDi(g, lunghezza);
        if (!classifica.InserisciRisultato(store, faults::kApp, nome, faults::mosseDi(g), faults::dataDi(g),
                                           faults::tempoDi(g))) {
            std::fprintf(stderr, "the ranking of generation %d could not be written\n", int(g));
            return 2;
        }
        riporta("classifica", g);
        faults::impostaModulo(modulo, g);
        scorrino::salvaImpostazioni(platform, faults::kApp, faults::kForm, finestra, modulo, nome);
        riporta("form", g);
    }
    return 0;
}
