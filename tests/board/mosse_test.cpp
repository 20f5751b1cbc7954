// Moves through real Qt input on the tile widgets: mouse presses, releases
// and clicks with and without the switch that moves on the press, the arrow
// keys, the solved board with its message and the next game, and the board
// that has lost its empty cell.

#include "board/partita.h"
#include "runtime/interaction.h"

using namespace board_test;
using namespace scorrino;
using testing_support::ProgramEnded;

namespace {

// Passes every prompt on to the scripted player, and lets the test look at
// the game window at the moment a message box is shown.
struct Spia : rt::Interaction {
    explicit Spia(rt::Interaction& avanti) : avanti_(avanti) {}
    std::function<void(const QString&)> primaDelMessaggio;
    int messageBox(const QString& text, int style, const QString& title) override {
        if (primaDelMessaggio) primaDelMessaggio(text);
        return avanti_.messageBox(text, style, title);
    }
    QString inputBox(const QString& p, const QString& t, const QString& o) override {
        return avanti_.inputBox(p, t, o);
    }
    std::optional<QString> openFile(const rt::FileRequest& r) override { return avanti_.openFile(r); }
    std::optional<int32_t> chooseColour(int32_t i, int f) override { return avanti_.chooseColour(i, f); }
    void showModal(rt::Form& form) override { avanti_.showModal(form); }

private:
    rt::Interaction& avanti_;
};

QString risolto(const QString& secondi, int mosse) {
    return QStringLiteral("L'hai risolto in %1 secondi e %2 mosse").arg(secondi).arg(mosse);
}

// A tile that borders the empty cell, one on its diagonal and one two cells
// away in its row.
int16_t vicino(const Tavola& t) {
    const Posto v = vuota(t);
    return t.NumeroCasella(v.c > 1 ? v.c - 1 : v.c + 1, v.r);
}
int16_t diagonale(const Tavola& t) {
    const Posto v = vuota(t);
    return t.NumeroCasella(v.c > 1 ? v.c - 1 : v.c + 1, v.r > 1 ? v.r - 1 : v.r + 1);
}
int16_t lontano(const Tavola& t) {
    const Posto v = vuota(t);
    return t.NumeroCasella(v.c <= 2 ? v.c + 2 : v.c - 2, v.r);
}

// The table is full of unbeatable results, so a solved board shows a
// message box rather than the name prompt.
struct Mosse : Partita {
    void SetUp() override {
        Partita::SetUp();
        classificaImbattibile(ps);
    }
};

TEST_F(Mosse, ClickMovesABorderingTileOnTheRelease) {
    FrmScorrino& f = avvia();
    const Posto v = vuota(f.tavola);
    const int16_t n = vicino(f.tavola);
    premi(f, n);
    EXPECT_EQ(f.PictCasella(n).borderStyle(), 1) << "a pressed tile shows a border";
    EXPECT_EQ(f.tavola.ContaMosse, 0) << "the tile moved on the press without the switch";
    EXPECT_EQ(f.tavola.MappaVuoto(v.c, v.r), 1);
    rilascia(f, n);
    EXPECT_EQ(f.tavola.ContaMosse, 1);
    EXPECT_EQ(f.tavola.NumeroCasella(v.c, v.r), n);
    EXPECT_EQ(f.PictCasella(n).left(), sinistraCella(f.tavola, v.c));
    EXPECT_EQ(f.PictCasella(n).top(), altoCella(f.tavola, v.r));
    EXPECT_EQ(f.PictCasella(n).borderStyle(), 0);
    EXPECT_EQ(f.Timer1.interval(), 100) << "the first move did not start the clock";
    EXPECT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 0 Sec."));
    EXPECT_TRUE(tavolaInOrdine(f));
    // The second move neither restarts the clock nor changes the title.
    f.Timer1.tick();
    clic(f, vicino(f.tavola));
    EXPECT_EQ(f.tavola.ContaMosse, 2);
    EXPECT_EQ(f.tavola.DecimiGioco, 1) << "the second move reset the clock";
    EXPECT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 0 Sec."));
    EXPECT_TRUE(tavolaInOrdine(f));
}

// Without the switch the click moves the tile: the platform raises a picture
// box's Click for the right button as for the left, the middle one makes
// none. Every press shows the border and every release takes it away.
TEST_F(Mosse, TheRightButtonClicksATileAsTheLeftDoesTheMiddleMovesNothing) {
    FrmScorrino& f = avvia();
    int attese = 0;
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        SCOPED_TRACE(::testing::Message() << "button " << b);
        const Posto v = vuota(f.tavola);
        const int16_t n = vicino(f.tavola);
        premi(f, n, b);
        EXPECT_EQ(f.PictCasella(n).borderStyle(), 1);
        EXPECT_EQ(f.tavola.ContaMosse, attese) << "the press moved the tile without the switch";
        rilascia(f, n, b);
        EXPECT_EQ(f.PictCasella(n).borderStyle(), 0);
        if (b != Qt::MiddleButton) ++attese;
        EXPECT_EQ(f.tavola.ContaMosse, attese);
        EXPECT_EQ(f.tavola.NumeroCasella(v.c, v.r), b == Qt::MiddleButton ? 16 : n);
        EXPECT_TRUE(tavolaInOrdine(f));
    }
}

TEST_F(Mosse, WithTheSwitchAnyButtonMovesOnThePress) {
    FrmScorrino& f = avvia();
    ps.modulo.Varie = VarieRidimensiona | VarieMouseSensibile;  // as the dialog would leave it
    int attese = 0;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(::testing::Message() << "button " << b);
        const Posto v = vuota(f.tavola);
        const int16_t n = vicino(f.tavola);
        premi(f, n, b);
        ++attese;
        EXPECT_EQ(f.tavola.ContaMosse, attese);
        EXPECT_EQ(f.tavola.NumeroCasella(v.c, v.r), n);
        EXPECT_EQ(f.PictCasella(n).borderStyle(), 0) << "the moved tile keeps its border";
        // The tile still borders the empty cell: a click that moved it too
        // would take it back.
        rilascia(f, n, b);
        EXPECT_EQ(f.tavola.ContaMosse, attese) << "the click moved the tile again";
        EXPECT_EQ(f.tavola.NumeroCasella(v.c, v.r), n);
        EXPECT_EQ(f.PictCasella(n).borderStyle(), 0);
        EXPECT_TRUE(tavolaInOrdine(f));
    }
}

TEST_F(Mosse, SwitchChangedBetweenPressesActsAtTheNextPress) {
    FrmScorrino& f = avvia();
    ps.modulo.Varie = VarieMouseSensibile;
    const int16_t primo = vicino(f.tavola);
    premi(f, primo);
    EXPECT_EQ(f.tavola.ContaMosse, 1);
    rilascia(f, primo);
    EXPECT_EQ(f.tavola.ContaMosse, 1);
    ps.modulo.Varie = 0;
    const int16_t n = vicino(f.tavola);
    premi(f, n);
    EXPECT_EQ(f.tavola.ContaMosse, 1) << "moved on the press with the switch clear";
    rilascia(f, n);
    EXPECT_EQ(f.tavola.ContaMosse, 2);
    EXPECT_TRUE(tavolaInOrdine(f));
}

// On a solved board a solved test that ran would show the result, so a
// silent script proves that it did not run.
TEST_F(Mosse, DiagonalOrDistantTileMovesNothingAndRunsNoSolvedTest) {
    FrmScorrino& f = avvia();
    risolta();
    ps.ui.log.clear();  // the dialog at start
    for (bool sensibile : {false, true}) {
        ps.modulo.Varie = sensibile ? VarieMouseSensibile : 0;
        for (int16_t n : {diagonale(f.tavola), lontano(f.tavola), int16_t(1), int16_t(8)}) {
            SCOPED_TRACE(::testing::Message() << "tile " << n << (sensibile ? " with" : " without") << " the switch");
            premi(f, n);
            EXPECT_EQ(f.PictCasella(n).borderStyle(), 1) << "no border while the button is down";
            rilascia(f, n);
            EXPECT_EQ(f.PictCasella(n).borderStyle(), 0);
            EXPECT_EQ(f.tavola.ContaMosse, 0);
            EXPECT_EQ(f.Timer1.interval(), 0);
            EXPECT_TRUE(f.tavola.risolta());
            EXPECT_TRUE(tavolaInOrdine(f));
        }
    }
    EXPECT_TRUE(ps.ui.log.isEmpty()) << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
}

struct Freccia {
    Qt::Key tasto;
    int dc, dr;  // from the empty cell to the tile that moves
};

const Freccia kFrecce[] = {{Qt::Key_Left, 1, 0}, {Qt::Key_Up, 0, 1}, {Qt::Key_Right, -1, 0}, {Qt::Key_Down, 0, -1}};

TEST_F(Mosse, ArrowsMoveTheTileOnTheirSideOfTheEmptyCell) {
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                    Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        for (const Freccia& k : kFrecce) {
            SCOPED_TRACE(::testing::Message() << "key " << k.tasto << " modifiers " << int(m));
            if (!frm) avvia();
            FrmScorrino& f = *frm;
            risolta();
            // Bring the empty cell to (2, 2), where every arrow can move.
            for (uint8_t d : {MossaGiu, MossaGiu, MossaDestra, MossaDestra}) muovi(d);
            ASSERT_EQ(vuota(f.tavola).c, 2);
            ASSERT_EQ(vuota(f.tavola).r, 2);
            const int prima = f.tavola.ContaMosse;
            const int16_t n = f.tavola.NumeroCasella(2 + k.dc, 2 + k.dr);
            ASSERT_TRUE(tasto(f, k.tasto, m));
            EXPECT_EQ(f.tavola.ContaMosse, prima + 1);
            EXPECT_EQ(f.tavola.NumeroCasella(2, 2), n);
            EXPECT_EQ(f.tavola.NumeroCasella(2 + k.dc, 2 + k.dr), 16);
            EXPECT_TRUE(tavolaInOrdine(f));
        }
    }
}

TEST_F(Mosse, ArrowAtTheEdgeMovesNothingButRunsTheSolvedTest) {
    // From the solved board the Left and Up arrows lead off it.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up}) {
        SCOPED_TRACE(::testing::Message() << "key " << k);
        if (!frm) avvia();
        FrmScorrino& f = *frm;
        risolta();
        ps.ui.expectMessage(risolto(QStringLiteral("1"), 0));
        attendiDialogo(ps.ui);
        ASSERT_TRUE(tasto(f, k));
        EXPECT_TRUE(ps.ui.finished()) << "no solved test ran";
        // The player starts the next game from the dialog.
        EXPECT_EQ(f.caption(), kPronta);
        EXPECT_TRUE(tavolaInOrdine(f));
    }
}

TEST_F(Mosse, OtherKeysDoNothing) {
    FrmScorrino& f = avvia();
    risolta();
    ps.ui.log.clear();  // the dialog at start
    const Qt::Key tasti[] = {Qt::Key_A,     Qt::Key_Z,      Qt::Key_5,    Qt::Key_Return, Qt::Key_Enter,
                             Qt::Key_Space, Qt::Key_Escape, Qt::Key_Home, Qt::Key_F1,     Qt::Key_Backspace};
    for (Qt::Key k : tasti) {
        ASSERT_TRUE(tasto(f, k));
        ASSERT_TRUE(tasto(f, k, Qt::ShiftModifier));
    }
    EXPECT_EQ(f.tavola.ContaMosse, 0);
    EXPECT_TRUE(f.tavola.risolta());
    EXPECT_TRUE(ps.ui.log.isEmpty()) << "a key ran the solved test: "
                                     << ps.ui.log.join(QStringLiteral(" | ")).toStdString();
}

// A game two moves from solved, finished by two real clicks after some
// ticks of the clock: the result text gives the time by the locale.
TEST_F(Mosse, SolvedBoardShowsTheResultAndTheNextGameStarts) {
    struct Caso {
        int ticks;
        const char* secondi;
    };
    const Caso casi[] = {{0, "1"}, {7, "1"}, {10, "1"}, {25, "2,5"}, {123, "12,3"}};
    Spia spia(ps.ui);
    ps.platform.setInteraction(spia);
    struct Ripristina {
        ProgramState& ps;
        ~Ripristina() { ps.platform.setInteraction(ps.ui); }
    } ripristina{ps};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << k.ticks << " ticks");
        if (!frm) avvia();
        FrmScorrino& f = *frm;
        risolta();
        muovi(MossaDestra);  // 15 to the right
        muovi(MossaGiu);     // 11 down
        ASSERT_EQ(f.Timer1.interval(), 100);
        for (int i = 0; i < k.ticks; ++i) f.Timer1.tick();
        const QString titoloOrologio = f.caption();
        bool visto = false;
        spia.primaDelMessaggio = [&](const QString&) {
            visto = true;
            EXPECT_EQ(f.Timer1.interval(), 0) << "the clock still runs behind the message";
            EXPECT_TRUE(f.PictCasella(16).visible()) << "tile 16 does not complete the board";
            EXPECT_EQ(f.caption(), titoloOrologio);
            EXPECT_TRUE(f.tavola.PartitaPronta);
        };
        ps.ui.expectMessage(risolto(QString::fromLatin1(k.secondi), 4));
        attendiDialogo(ps.ui);
        clic(f, 11);  // back up
        EXPECT_FALSE(visto);
        clic(f, 15);  // back left: solved
        spia.primaDelMessaggio = nullptr;
        EXPECT_TRUE(visto) << "no result was shown";
        EXPECT_EQ(ps.ui.lastTitle, QStringLiteral("Scorrino"));
        EXPECT_EQ(ps.ui.lastStyle, rt::msgbox::OkOnly);
        EXPECT_TRUE(ps.ui.finished());
        // The next game, shuffled and waiting for its first move.
        EXPECT_EQ(f.caption(), kPronta);
        EXPECT_TRUE(f.tavola.PartitaPronta);
        EXPECT_EQ(f.tavola.ContaMosse, 0);
        EXPECT_EQ(f.tavola.SecondiGioco, 0);
        EXPECT_EQ(f.Timer1.interval(), 0);
        EXPECT_EQ(f.PictCasella.count(), 17);
        EXPECT_EQ(f.PictCasella(15).borderStyle(), 0);
        EXPECT_TRUE(tavolaInOrdine(f));
        EXPECT_FALSE(f.tavola.risolta());
        EXPECT_EQ(f.widget()->focusWidget(), f.PictCasella(1).widget());
    }
}

TEST_F(Mosse, SolvingMoveOnThePressWithTheSwitch) {
    FrmScorrino& f = avvia();
    risolta();
    ps.modulo.Varie = VarieMouseSensibile;
    muovi(MossaDestra);
    ps.ui.expectMessage(risolto(QStringLiteral("1"), 2));
    attendiDialogo(ps.ui);
    premi(f, 15);
    EXPECT_TRUE(ps.ui.finished());
    EXPECT_EQ(f.caption(), kPronta);
    rilascia(f, 15);
    EXPECT_EQ(f.tavola.ContaMosse, 0) << "the release after the solved press moved a tile";
    EXPECT_TRUE(tavolaInOrdine(f));
}

TEST_F(Mosse, TheClockTicksInTheTitle) {
    FrmScorrino& f = avvia();
    clic(f, vicino(f.tavola));
    ASSERT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 0 Sec."));
    for (int i = 0; i < 9; ++i) f.Timer1.tick();
    EXPECT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 0 Sec."));
    f.Timer1.tick();
    EXPECT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 1 Sec."));
    for (int i = 0; i < 15; ++i) f.Timer1.tick();
    EXPECT_EQ(f.tavola.SecondiGioco, 2);
    EXPECT_EQ(f.tavola.DecimiGioco, 5);
    EXPECT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 2 Sec."));
}

TEST_F(Mosse, TheRealTimerDrivesTheClock) {
    FrmScorrino& f = avvia();
    clic(f, vicino(f.tavola));
    const QString atteso = f.tavola.TitoloBase + QStringLiteral(" 1 Sec.");
    EXPECT_TRUE(testing_support::waitFor([&] { return f.caption() == atteso; }, 30000))
        << "the title stayed \"" << f.caption().toStdString() << "\"";
}

TEST_F(Mosse, The32768thMoveIsCounted) {
    FrmScorrino& f = avvia();
    risolta();
    // 32,767 moves of tile 15 back and forth leave it one move from home.
    for (int i = 0; i < 32767; ++i) muovi(i % 2 ? MossaSinistra : MossaDestra);
    ASSERT_EQ(f.tavola.ContaMosse, 32767);
    ASSERT_EQ(vuota(f.tavola).c, 3);
    ps.ui.expectMessage(risolto(QStringLiteral("1"), 32768));
    attendiDialogo(ps.ui);
    clic(f, 15);
    EXPECT_TRUE(ps.ui.finished());
    EXPECT_EQ(f.caption(), kPronta);
}

TEST(MosseErrore, BoardWithoutEmptyCellShowsErroreAndEndsWithoutSaving) {
    const std::function<void(FrmScorrino&)> mosse[] = {
        [](FrmScorrino& f) { f.MuoviDaTastiera(37); },
        [](FrmScorrino& f) { f.MuoviDaMouse(5); },
    };
    for (const auto& mossa : mosse) {
        ProgramState stato;
        {
            attendiDialogo(stato.ui);
            FrmScorrino f(stato.platform, stato.modulo);
            f.load();
            f.tavola.MappaVuoto.crea(4, 4);
            stato.ui.expectMessage(QStringLiteral("ERRORE"));
            EXPECT_THROW(mossa(f), ProgramEnded);
            EXPECT_EQ(stato.ui.lastTitle, QStringLiteral("Scorrino"));
            EXPECT_EQ(stato.ui.lastStyle, rt::msgbox::OkOnly);
        }
        EXPECT_FALSE(stato.hasKey(QStringLiteral("Form"), QStringLiteral("Modo"))) << "the settings were saved";
        EXPECT_FALSE(QFile::exists(stato.store.filePath(stato.app))) << "the store was written";
    }
}

}  // namespace
