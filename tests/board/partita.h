#pragma once
// Helpers of the board suites: a game window on a fresh program state, the
// board's invariants, and real Qt input on the tile widgets.

#include "board/frm_scorrino.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace board_test {

using scorrino::FrmScorrino;
using scorrino::Tavola;
using testing_support::ProgramState;

inline const QString kPronta = QStringLiteral("Il tempo parte alla prima mossa.");

// Where a tile control in cell (c, r) stands, in twips within the board.
inline int32_t sinistraCella(const Tavola& t, int c) { return (c - 1) * t.LarghezzaCasella; }
inline int32_t altoCella(const Tavola& t, int r) { return (r - 1) * t.AltezzaCasella; }

// The board as text, for failure messages.
inline std::string disegno(const Tavola& t) {
    std::ostringstream s;
    for (int r = 1; r <= t.Righe; ++r) {
        for (int c = 1; c <= t.Colonne; ++c)
            s << (t.MappaVuoto(c, r) == 1 ? " [" : "  ") << t.NumeroCasella(c, r)
              << (t.MappaVuoto(c, r) == 1 ? "]" : " ");
        s << "\n";
    }
    return s.str();
}

// What must hold from the start of a game on: one empty cell, the one that
// holds 16; every number once; every tile control but 16 in its cell, 16
// hidden in the bottom-right cell; no tile at rest shows a border.
inline ::testing::AssertionResult tavolaInOrdine(FrmScorrino& f) {
    const Tavola& t = f.tavola;
    int vuote = 0;
    std::array<int, 17> visti{};
    for (int c = 1; c <= t.Colonne; ++c) {
        for (int r = 1; r <= t.Righe; ++r) {
            const int n = t.NumeroCasella(c, r);
            if (n < 1 || n > 16)
                return ::testing::AssertionFailure() << "cell " << c << "," << r << " holds " << n << "\n"
                                                     << disegno(t);
            ++visti[size_t(n)];
            if (t.MappaVuoto(c, r) == 1) {
                ++vuote;
                if (n != 16)
                    return ::testing::AssertionFailure() << "the empty cell " << c << "," << r << " holds " << n << "\n"
                                                         << disegno(t);
            } else if (t.MappaVuoto(c, r) != 0) {
                return ::testing::AssertionFailure() << "MappaVuoto(" << c << "," << r << ") = " << t.MappaVuoto(c, r);
            }
            if (n == 16) continue;
            const rt::PictureBox& p = f.PictCasella(n);
            if (p.left() != sinistraCella(t, c) || p.top() != altoCella(t, r))
                return ::testing::AssertionFailure() << "tile " << n << " stands at " << p.left() << "," << p.top()
                                                     << " but its cell is " << c << "," << r << "\n"
                                                     << disegno(t);
            if (!p.visible()) return ::testing::AssertionFailure() << "tile " << n << " is hidden";
            if (p.borderStyle() != 0) return ::testing::AssertionFailure() << "tile " << n << " shows a border at rest";
        }
    }
    if (vuote != 1) return ::testing::AssertionFailure() << vuote << " empty cells\n" << disegno(t);
    for (int n = 1; n <= 16; ++n)
        if (visti[size_t(n)] != 1)
            return ::testing::AssertionFailure() << "tile " << n << " stands in " << visti[size_t(n)] << " cells";
    const rt::PictureBox& sedici = f.PictCasella(16);
    if (sedici.visible()) return ::testing::AssertionFailure() << "tile 16 is visible during play";
    if (sedici.left() != sinistraCella(t, 4) || sedici.top() != altoCella(t, 4))
        return ::testing::AssertionFailure()
               << "tile 16 left the bottom-right cell: " << sedici.left() << "," << sedici.top();
    return ::testing::AssertionSuccess();
}

struct Posto {
    int c = 0, r = 0;
};

inline Posto vuota(const Tavola& t) {
    for (int c = 1; c <= t.Colonne; ++c)
        for (int r = 1; r <= t.Righe; ++r)
            if (t.MappaVuoto(c, r) == 1) return {c, r};
    return {};
}

// The widget a real click at the middle of tile n lands on: the deepest one
// under that point, as the window system would deliver it.
inline QWidget* bersaglio(FrmScorrino& f, int n) {
    QWidget* w = f.PictCasella(n).widget();
    QWidget* figlio = w->childAt(w->rect().center());
    return figlio ? figlio : w;
}
inline QPoint centro(QWidget* w) { return w->rect().center(); }

inline void premi(FrmScorrino& f, int n, Qt::MouseButton b = Qt::LeftButton) {
    QWidget* w = bersaglio(f, n);
    QTest::mousePress(w, b, Qt::NoModifier, centro(w));
}
inline void rilascia(FrmScorrino& f, int n, Qt::MouseButton b = Qt::LeftButton) {
    QWidget* w = bersaglio(f, n);
    QTest::mouseRelease(w, b, Qt::NoModifier, centro(w));
}
inline void clic(FrmScorrino& f, int n) {
    premi(f, n);
    // The press may have rebuilt the tiles (a solved board): the release
    // goes to the tile that now bears the index, as the pointer is still there.
    rilascia(f, n);
}

// A key to the widget that has the keyboard focus in the game window.
inline ::testing::AssertionResult tasto(FrmScorrino& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* fuoco = f.widget()->focusWidget();
    if (!fuoco) return ::testing::AssertionFailure() << "no widget of the game window has the focus";
    QTest::keyClick(fuoco, k, m);
    return ::testing::AssertionSuccess();
}

// The player's part in the options and ranking dialog: a click on its
// "Inizia gioco" button, as the player would do it.
inline void iniziaGioco(rt::Form& dialogo) {
    for (QAbstractButton* b : dialogo.widget()->findChildren<QAbstractButton*>()) {
        if (b->text() == QLatin1String("Inizia gioco")) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "the dialog \"" << dialogo.caption().toStdString() << "\" has no \"Inizia gioco\" button";
}
inline void attendiDialogo(testing_support::ScriptedInteraction& ui) { ui.expectModal(iniziaGioco); }

// Ten results of one second and no move: no game can enter the table, so
// a solved board shows its result in a message box.
inline void classificaImbattibile(ProgramState& ps) {
    for (int n = 1; n <= 10; ++n) {
        const QString sezione = QStringLiteral("Giocatori\\%1").arg(n);
        ps.stored(sezione, QStringLiteral("Nome"), QStringLiteral("Campione %1").arg(n));
        ps.stored(sezione, QStringLiteral("Mosse"), QStringLiteral("0"));
        ps.stored(sezione, QStringLiteral("Secondi"), QStringLiteral("1"));
        ps.stored(sezione, QStringLiteral("Decimi"), QStringLiteral("0"));
    }
}

// A game window on a fresh program state; the fixed moment makes the seed,
// and so the shuffle, the same at every run.
struct Partita : ::testing::Test {
    ProgramState ps;
    std::unique_ptr<FrmScorrino> frm;

    void SetUp() override { ps.platform.setNow(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30))); }

    FrmScorrino& avvia() {
        attendiDialogo(ps.ui);
        frm = std::make_unique<FrmScorrino>(ps.platform, ps.modulo);
        frm->load();
        return *frm;
    }

    // Lays the tiles out solved, with the empty cell at the bottom right and
    // a game ready to be timed, as a shuffle that came out solved would.
    void risolta() {
        testing_support::laySolved(*frm);
        frm->PictCasella(1).setFocus();
    }

    // One move by the model, as the arrow keys would ask it.
    void muovi(uint8_t direzione) {
        frm->tavola.Direzione = direzione;
        frm->tavola.ProvaMossa();
    }
};

}  // namespace board_test
