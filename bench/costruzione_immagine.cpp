// The build of a picture game from a camera-sized photograph: a 6000 by
// 4000 JPEG with noisy, photograph-like content, made once in a temporary
// folder, built with the shrink to the screen and the outline on
// (CostruisciCaselle in the picture mode: load, shrink, cut into tiles).
//
// Targets: the whole build within 1.5 times what Qt takes to decode the same
// file alone, and a peak memory growth during the build under three times
// the decoded picture (6000 * 4000 * 4 bytes).
//
// Each iteration times one build; between builds, with the clock stopped,
// it decodes the file with Qt alone, so both figures come from the same run
// with the file equally warm in the page cache. The counters:
//   decodifica_ms      mean time of Qt's decode alone (QImageReader::read)
//   rapporto_tempo     build time / decode time (target below 1.5)
//   picco_MB           the largest growth of the peak resident set during a
//                      build, in MB: the kernel's high-water mark (VmHWM) is
//                      reset to the current resident set by writing "5" to
//                      /proc/self/clear_refs just before the build and read
//                      just after it
//   rapporto_memoria   picco_MB / the decoded picture's size (target below 3)
//   picco_decodifica_MB  the same growth for Qt's decode alone, for scale
//   tavola_*_px        the size of the shrunk picture the tiles are cut from

#include "board/frm_scorrino.h"
#include "comune/modulo_comune.h"
#include "runtime/form.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include "banco.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kLarghezza = 6000;
constexpr int kAltezza = 4000;
constexpr double kByteDecodificati = double(kLarghezza) * kAltezza * 4;

// The player starts every game from the dialog and sees no other prompt: a
// message box means the picture did not load, and the figures would measure
// something else.
class Giocatore : public testing_support::NobodyThere {
public:
    void showModal(rt::Form& form) override { form.unload(rt::CloseKind::Program); }
};

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
long statoKb(const char* chiave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray testo = f.readAll();
    const qsizetype at = testo.indexOf(chiave);
    if (at < 0) return -1;
    return std::atol(testo.constData() + at + qstrlen(chiave));
}

// Resets the peak resident set to the current one; false where the kernel
// does not allow it, and then no memory figure is reported.
bool azzeraPicco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The growth of the peak resident set while `passo` runs, in bytes; -1 when
// it cannot be measured.
template <class Passo>
double crescitaPicco(Passo&& passo) {
    const bool misurabile = azzeraPicco();
    const long prima = statoKb("VmRSS:");
    passo();
    const long picco = statoKb("VmHWM:");
    if (!misurabile || prima < 0 || picco < 0) return -1;
    return double(picco - prima) * 1024;
}

// One program state for the whole run: the game window loaded as at start,
// in the picture mode with a 1280 by 984 usable screen.
struct Programma : banco::Programma<Giocatore> {
    Programma() {
        platform.setUsableScreenPixels(QRect(0, 0, 1280, 984));
        percorso = dir.filePath(QStringLiteral("foto.jpg"));
        if (!banco::fotografia(kLarghezza, kAltezza, 12).save(percorso, "JPEG", 90)) {
            std::fprintf(stderr, "could not write the test picture\n");
            std::abort();
        }
        const QString app = QStringLiteral("Nordavo\\Scorrino"), sezione = QStringLiteral("Form");
        store.save(app, sezione, QStringLiteral("Modo"), QString::number(scorrino::ModoImmagine));
        store.save(app, sezione, QStringLiteral("File"), percorso);
        store.save(app, sezione, QStringLiteral("Varie"),
                   QString::number(scorrino::VarieRidimensiona | scorrino::VarieDelimita |
                                   scorrino::VarieAdattaSchermo));
        store.flush(app);
        carica();
        if (modulo.Modo != scorrino::ModoImmagine) {
            std::fprintf(stderr, "the game did not start in the picture mode\n");
            std::abort();
        }
    }
    QString percorso;
};

// Made at the first use, destroyed by main before the application object:
// windows must not outlive it.
std::unique_ptr<Programma> gProgramma;

Programma& programma() {
    if (!gProgramma) gProgramma = std::make_unique<Programma>();
    return *gProgramma;
}

using banco::cicloEventi;

QImage decodificaQt(const QString& percorso) {
    QImageReader lettore(percorso);
    return lettore.read();
}

void BM_CostruzioneImmagine(benchmark::State& state) {
    Programma& p = programma();
    double decodifica = 0, costruzione = 0, picco = 0, piccoDecodifica = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cicloEventi();
        QElapsedTimer orologio;
        double crescita = crescitaPicco([&] {
            orologio.start();
            const QImage sola = decodificaQt(p.percorso);
            decodifica += double(orologio.nsecsElapsed());
            if (sola.size() != QSize(kLarghezza, kAltezza)) state.SkipWithError("Qt could not decode the picture");
        });
        piccoDecodifica = std::max(piccoDecodifica, crescita);
        state.ResumeTiming();

        orologio.start();
        crescita = crescitaPicco([&] { p.finestra->CostruisciCaselle(); });
        costruzione += double(orologio.nsecsElapsed());
        picco = std::max(picco, crescita);
    }
    if (p.modulo.Modo != scorrino::ModoImmagine) state.SkipWithError("the build fell back to the numbered tiles");
    const rt::Picture& tavola = p.finestra->PictContenitore.picture();
    if (tavola.widthPixels() >= kLarghezza) state.SkipWithError("the picture was not shrunk to the screen");
    const double n = double(state.iterations());
    state.counters["decodifica_ms"] = decodifica / n / 1e6;
    state.counters["rapporto_tempo"] = costruzione / decodifica;
    if (picco >= 0) {
        state.counters["picco_MB"] = picco / 1e6;
        state.counters["rapporto_memoria"] = picco / kByteDecodificati;
        state.counters["picco_decodifica_MB"] = piccoDecodifica / 1e6;
    }
    state.counters["MB_file"] = double(QFileInfo(p.percorso).size()) / 1e6;
    state.counters["tavola_larghezza_px"] = tavola.widthPixels();
    state.counters["tavola_altezza_px"] = tavola.heightPixels();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral(SCORRINO_COMPANY));
    QCoreApplication::setApplicationName(QStringLiteral(SCORRINO_PRODUCT));
    // At least five seconds, unless the command line names a time.
    auto* b =
        benchmark::RegisterBenchmark("BM_CostruzioneImmagine", BM_CostruzioneImmagine)->Unit(benchmark::kMillisecond);
    if (!banco::tempoMinimoDato(argc, argv)) b->MinTime(5.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gProgramma.reset();
    return 0;
}
