// One copy of the game at its ranking, for the tests of two copies on one
// settings folder: it plays the store's part of a game that has ended, as
// the game does it, step by step as the test tells it.
//
//   copia_classifica <folder> <name> <moves> <seconds> [lock bound in ms]
//
// At start it reads the table as the dialog does before a game and reports
//   letto <k> <entra>   k slots hold a name; entra is 1 when the result
//                       <name> <moves> <seconds> beats the table just read
// then takes one command a line on stdin, each answered on stdout:
//   inserisci           enters the result through InserisciRisultato
//                       (which reads the table again under the store's
//                       lock): "inserito 1", or "inserito 0" when the store
//                       could not be written
//   chiudi <modo>       the game window's close with that mode: "chiuso"
//   fine                ends it with exit code 0, as does the end of stdin.
// A prompt (the game's message that the store could not be written) ends it
// with exit code 2 and the prompt on stderr.

#include "board/frm_scorrino.h"
#include "support/program_state.h"
#include "options/classifica.h"
#include "options/impostazioni.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

const QString kApp = QStringLiteral("Nordavo\\Scorrino");
const QString kForm = QStringLiteral("Form");

void riporta(const std::string& riga) {
    std::cout << riga << std::endl;  // flushed at once: the test waits for it
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: copia_classifica <folder> <name> <moves> <seconds> [lock bound in ms]\n");
        return 1;
    }
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    const QString nome = QString::fromLocal8Bit(argv[2]);
    const int32_t mosse = std::atoi(argv[3]);
    const float secondi = std::strtof(argv[4], nullptr);
    const auto limite = argc > 5 ? std::chrono::milliseconds(std::atol(argv[5])) : rt::SettingsStore::kLockBound;

    rt::SettingsStore store(cartella, limite);
    testing_support::NobodyThere nessuno;
    rt::Platform platform(nessuno, store);
    // The game window's design placement; never shown, it only gives the
    // close routine a window in the normal state whose placement to write.
    rt::Form finestra(platform, scorrino::FrmScorrino::disegno());
    scorrino::ModuloComune modulo;
    scorrino::Classifica classifica;

    // As the dialog reads the table before a game.
    store.refresh(kApp);
    const scorrino::TabellaClassifica tabella = classifica.leggiClassifica(store, kApp);
    classifica.sogliaMosse(tabella);
    riporta("letto " + std::to_string(tabella.k) + (classifica.entra(secondi, mosse) ? " 1" : " 0"));

    for (std::string comando; std::getline(std::cin, comando);) {
        if (comando == "inserisci") {
            const bool ok = classifica.InserisciRisultato(store, kApp, nome, mosse, QDateTime::currentDateTime(),
                                                          secondi);
            riporta(ok ? "inserito 1" : "inserito 0");
        } else if (comando.rfind("chiudi ", 0) == 0) {
            modulo.Modo = int16_t(std::atoi(comando.c_str() + 7));
            scorrino::salvaImpostazioni(platform, kApp, kForm, finestra, modulo, nome);
            riporta("chiuso");
        } else if (comando == "fine") {
            break;
        } else {
            std::fprintf(stderr, "unknown command: %s\n", comando.c_str());
            return 1;
        }
    }
    return 0;
}
