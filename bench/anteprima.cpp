// The dialog's picture preview against a full decode of the same file: a
// 6000 by 4000 photograph-like JPEG, made once in a temporary folder. Each
// rebuild of the preview is one change of the path box, as a keystroke or
// the browse button makes it; the target is a quarter of the full decode or
// less.
//
// The argument is the noise of the picture, in levels either side of its
// gradients: 6 is a clean photograph (a file of about 1.6 MB), 24 a grainy
// one (about 5 MB, near what a 24-megapixel camera writes). The preview
// decodes at an eighth of the size, but every block of the file must still
// be entropy decoded, so the noisier the picture the closer the two come.

#include "comune/modulo_comune.h"
#include "options/frm_griglia_mosse.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include "banco.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Nobody answers: the preview of a readable picture asks nothing.
using NessunaDomanda = testing_support::NobodyThere;

struct Banco : testing_support::ProgramStateOf<NessunaDomanda> {
    explicit Banco(int grana) {
        // Two copies, so that every change of the path names a new file and
        // rebuilds the preview.
        percorsi[0] = dir.filePath(QStringLiteral("foto-a.jpg"));
        percorsi[1] = dir.filePath(QStringLiteral("foto-b.jpg"));
        const QImage img = banco::fotografia(6000, 4000, grana);
        if (!img.save(percorsi[0], "JPEG", 85) || !QFile::copy(percorsi[0], percorsi[1])) {
            std::fprintf(stderr, "could not write the test picture\n");
            std::abort();
        }
        modulo.Modo = scorrino::ModoImmagine;
        modulo.Continua = true;
        dialogo = std::make_unique<scorrino::FrmGrigliaMosse>(platform, modulo);
        dialogo->load();
    }

    std::unique_ptr<scorrino::FrmGrigliaMosse> dialogo;
    QString percorsi[2];
};

Banco& banco(int grana) {
    static std::map<int, std::unique_ptr<Banco>> banchi;
    auto& b = banchi[grana];
    if (!b) b = std::make_unique<Banco>(grana);
    return *b;
}

void BM_AnteprimaCambioTesto(benchmark::State& state) {
    Banco& b = banco(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        b.dialogo->TxtFile.setText(b.percorsi[i ^= 1]);
        if (b.dialogo->Img.picture().isEmpty()) state.SkipWithError("the preview did not load");
        benchmark::DoNotOptimize(b.dialogo->Img.picture().image().constBits());
    }
    state.counters["pixel_decodificati"] = double(b.dialogo->Img.picture().widthPixels()) *
                                           b.dialogo->Img.picture().heightPixels();
    state.counters["MB_file"] = double(QFileInfo(b.percorsi[0]).size()) / 1e6;
}

void BM_DecodificaIntera(benchmark::State& state) {
    Banco& b = banco(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const QImage img(b.percorsi[i ^= 1]);
        if (img.isNull()) state.SkipWithError("the full decode failed");
        benchmark::DoNotOptimize(img.constBits());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least two seconds each, unless the command line names a time.
    const bool tempoDato = banco::tempoMinimoDato(argc, argv);
    for (auto* b : {benchmark::RegisterBenchmark("BM_AnteprimaCambioTesto", BM_AnteprimaCambioTesto),
                    benchmark::RegisterBenchmark("BM_DecodificaIntera", BM_DecodificaIntera)}) {
        b->Arg(6)->Arg(24)->Unit(benchmark::kMillisecond);
        if (!tempoDato) b->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
