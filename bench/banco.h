#pragma once
// What the benchmarks share: a player who stops the run at any prompt it
// was not built for (a prompt would mean the figures measure something
// else), the event loop's turn between two iterations, the game window
// loaded as at start over a store of its own, and a photograph-like picture.

#include "board/frm_scorrino.h"
#include "support/program_state.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <memory>
#include <string>
#include <string_view>

namespace banco {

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
struct Programma : testing_support::ProgramStateOf<G> {
    Programma() {
        this->platform.setEndHandler([] { std::abort(); });
    }
    void carica() {
        finestra = std::make_unique<scorrino::FrmScorrino>(this->platform, this->modulo);
        finestra->load();
    }

    std::unique_ptr<scorrino::FrmScorrino> finestra;
};

// Smooth gradients and soft shapes under per-pixel noise of GRANA levels
// either side: it compresses like a photograph (some MB as a JPEG), not like
// a flat test card that the decoder would race through.
inline QImage fotografia(int w, int h, int grana) {
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rumore(20240611);
    for (int y = 0; y < h; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rumore.bounded(2 * grana + 1)) - grana;
            riga[x] = qRgb(qBound(0, x * 255 / w + n, 255), qBound(0, y * 255 / h + n, 255),
                           qBound(0, ((x + y) / 16) % 256 + n, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(i * 9 % 360, 160, 200, 120));
        p.drawEllipse(QPoint(int(rumore.bounded(w)), int(rumore.bounded(h))), 200 + i * 20, 150 + i * 15);
    }
    return img;
}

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
