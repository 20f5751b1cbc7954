// The end of a game, played to the last move by real Qt input on the tile
// widgets: the name prompt of a result that enters the table and what is
// stored, the message of one that does not, the time with tenths, the
// dialog that follows with the new result in its grid, "Fine gioco" after a
// game, the next game with or without a rebuild of the tiles, the colours
// chosen in the dialog, and a store that cannot be written.

#include "board/partita.h"
#include "options/frm_griglia_mosse.h"
#include "runtime/convert.h"
#include "runtime/interaction.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>

#include <array>
#include <vector>

using namespace board_test;
using namespace scorrino;

namespace {

const QString kForm = QStringLiteral("Form");
const QString kClicImmagine = QStringLiteral("Fare clic sull'immagine per mischiare.");
const QDateTime kAdesso(QDate(2024, 5, 6), QTime(10, 20, 30));  // Partita's fixed moment

QString risultato(const QString& secondi, int mosse) {
    return QStringLiteral("L'hai risolto in %1 secondi e %2 mosse").arg(secondi).arg(mosse);
}
// The prompt opens with the same sentence as the plain message, so both kinds of ending are
// checked against one wording. The lines are parted by a bare carriage return.
QString domanda(const QString& secondi, int mosse) {
    return risultato(secondi, mosse) +
           QStringLiteral("\rBene, sei nei primi 10.\rImmetti il tuo nome per la classifica.");
}

using Riga = std::array<QString, 6>;

// Brackets round each cell make blank and empty cells visible in a failure message, as in [1°][
// ][1,0].
std::string testo(const Riga& r) {
    std::string s;
    for (const QString& c : r) s += '[' + c.toStdString() + ']';
    return s;
}

// Returns null for any other window. The failure it records does not stop the test, so the caller
// must check the pointer before using it.
FrmGrigliaMosse* comeDialogo(rt::Form& f) {
    auto* d = dynamic_cast<FrmGrigliaMosse*>(&f);
    if (!d) ADD_FAILURE() << "the modal window \"" << f.caption().toStdString() << "\" is not the dialog";
    return d;
}

Riga rigaGriglia(FrmGrigliaMosse& d, int r) {
    Riga riga;
    // The grid gives the text of its current cell only, so reading a row moves the current cell
    // and leaves it in the last column.
    d.Grid1.setRow(r);
    for (int c = 0; c < 6; ++c) {
        d.Grid1.setCol(c);
        riga[size_t(c)] = d.Grid1.text();
    }
    return riga;
}

// Passes every prompt on to the scripted player and keeps the answer each
// name prompt offered.
struct Registro : rt::Interaction {
    // Only a reference is kept, so the player behind it must outlive this object.
    explicit Registro(rt::Interaction& avanti) : avanti_(avanti) {}
    QStringList offerti;
    int messageBox(const QString& t, int s, const QString& c) override { return avanti_.messageBox(t, s, c); }
    QString inputBox(const QString& p, const QString& t, const QString& o) override {
        // Noted before the prompt is passed on, so an offer is kept even when the scripted answer
        // is a cancel.
        offerti << o;
        return avanti_.inputBox(p, t, o);
    }
    std::optional<QString> openFile(const rt::FileRequest& r) override { return avanti_.openFile(r); }
    std::optional<int32_t> chooseColour(int32_t i, int f) override { return avanti_.chooseColour(i, f); }
    void showModal(rt::Form& form) override { avanti_.showModal(form); }

private:
    rt::Interaction& avanti_;
};

struct FinePartita : Partita {
    // Can be built from ps.ui because the base class, which holds ps, is constructed before the
    // members declared here.
    Registro registro{ps.ui};
    // Counts how often the platform reports that its last window was unloaded.
    int fini = 0;

    void SetUp() override {
        Partita::SetUp();
        ps.platform.setInteraction(registro);
        ps.platform.setLastFormUnloadedHandler([this] { ++fini; });
    }
    void TearDown() override {
        // Registro and the counter are destroyed before ps, which belongs to the base class. The
        // platform must therefore let go of both here, or it would keep a dangling reference and a
        // handler with a dead this.
        ps.platform.setInteraction(ps.ui);
        ps.platform.setLastFormUnloadedHandler({});
    }

    // The board one move from solved after `mosse` - 1 moves of the model
    // (an odd number: the empty cell must come back to its corner), tile 15
    // to the left of the empty cell; `ticks` tenths of the clock gone by.
    // In the picture mode the tiles show as the click on the picture shows
    // them.
    void unaMossaDallaFine(int mosse, int ticks = 0) {
        ASSERT_EQ(mosse % 2, 0) << "a solved board is an even number of moves away";
        risolta();
        for (int i = 1; i <= 15; ++i) frm->PictCasella(i).setVisible(true);
        muovi(MossaDestra);
        for (int i = 1; i < mosse - 1; i += 2) {
            muovi(MossaSinistra);
            muovi(MossaDestra);
        }
        ASSERT_EQ(frm->tavola.ContaMosse, mosse - 1);
        ASSERT_FALSE(frm->tavola.risolta());
        for (int i = 0; i < ticks; ++i) frm->Timer1.tick();
    }

    // The dialog after the game: reads rows 1 to 10 of its grid, then starts
    // the next game as the player would.
    void dialogoDopo(std::vector<Riga>& righe, const std::function<void(FrmGrigliaMosse&)>& gioca = {}) {
        // The callback runs later, when the game ends, long after this helper has returned. That
        // is why gioca is captured by value, while righe is a reference to a vector the caller
        // must keep alive until then.
        ps.ui.expectModal([&righe, gioca](rt::Form& f) {
            FrmGrigliaMosse* d = comeDialogo(f);
            if (!d) return f.unload();
            // Lets a test use the same vector for several games without rows piling up.
            righe.clear();
            for (int r = 1; r <= 10; ++r) righe.push_back(rigaGriglia(*d, r));
            if (gioca) gioca(*d);
            // gioca may already have closed the dialog, for instance with CmdFine; OK is clicked
            // only if it is still there.
            if (d->isLoaded()) QTest::mouseClick(d->CmdOk.widget(), Qt::LeftButton);
        });
    }

    // Reads the store itself, not the table in memory, so it shows what was really written for
    // that player.
    QString slot(int n, const char* chiave) const {
        return ps.read(QStringLiteral("Giocatori\\%1").arg(n), QString::fromLatin1(chiave));
    }
};

// ---------------------------------------------------------------------------
// The solved test in play

// The player takes the empty cell round the 2 by 2 square in the corner by
// the arrow keys: once round it is back in its corner with three tiles out
// of place, and the game goes on; three times round the board is solved.
TEST_F(FinePartita, TheEmptyCellBackInItsCornerWithTilesOutOfPlaceIsNoSolvedBoard) {
    classificaImbattibile(ps);
    FrmScorrino& f = avvia();
    risolta();
    const QStringList visto = ps.ui.log;
    const Qt::Key giro[] = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left};
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(::testing::Message() << "round " << volta);
        for (Qt::Key k : giro) ASSERT_TRUE(tasto(f, k));
        ASSERT_EQ(vuota(f.tavola).c, 4);
        ASSERT_EQ(vuota(f.tavola).r, 4);
        EXPECT_FALSE(f.tavola.risolta()) << disegno(f.tavola);
        EXPECT_EQ(f.Timer1.interval(), 100) << "the game ended with tiles out of place";
        EXPECT_EQ(f.caption(), f.tavola.TitoloBase + QStringLiteral(" 0 Sec."));
        EXPECT_FALSE(f.PictCasella(16).visible()) << "the last tile was shown on an unsolved board";
        EXPECT_TRUE(tavolaInOrdine(f));
        EXPECT_EQ(ps.ui.log, visto) << "the player was shown something";
    }
    std::vector<Riga> griglia;
    ps.ui.expectMessage(risultato("1", 12));
    dialogoDopo(griglia);
    for (Qt::Key k : giro) ASSERT_TRUE(tasto(f, k));
    ASSERT_TRUE(ps.ui.finished());
    EXPECT_EQ(f.caption(), kPronta) << "the next game is not ready";
}

// ---------------------------------------------------------------------------
// A result that enters the table

TEST_F(FinePartita, AQualifyingGameAsksForANameUntilOneIsGivenAndStoresIt) {
    ps.stored(kForm, QStringLiteral("Nome"), QStringLiteral("Gianna"));
    FrmScorrino& f = avvia();
    unaMossaDallaFine(2);
    // Cancel asks again; blanks alone are a name.
    std::vector<Riga> griglia;
    // The script must stand before the last move: the prompts and the dialog all run inside the
    // click on tile 15. An empty answer counts as a cancel and repeats the question, while three
    // blanks are not empty and are taken untrimmed.
    ps.ui.expectInput(domanda("1", 2), "").expectInput(domanda("1", 2), "   ");
    dialogoDopo(griglia);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    EXPECT_EQ(registro.offerti, QStringList({"Gianna", "Gianna"})) << "the prompt offers the stored name each time";
    EXPECT_EQ(ps.ui.lastTitle, QStringLiteral("Scorrino"));
    EXPECT_EQ(f.NomeGiocatore, QStringLiteral("   "));
    EXPECT_EQ(slot(1, "Nome"), QStringLiteral("   "));
    EXPECT_EQ(slot(1, "Mosse"), QStringLiteral("2"));
    EXPECT_EQ(slot(1, "Data"), QStringLiteral("06/05/2024 10:20:30"));
    // No tick has gone by, yet one second is stored: a game is never recorded with less.
    EXPECT_EQ(slot(1, "Secondi"), QStringLiteral("1"));
    EXPECT_EQ(slot(1, "Decimi"), QStringLiteral("0"));
    // One result fills one slot only.
    EXPECT_FALSE(ps.hasKey(QStringLiteral("Giocatori\\2"), QStringLiteral("Nome")));
    ASSERT_EQ(griglia.size(), 10u);
    // The stored moment is split into a date and a time without its seconds, and the time of the
    // game always shows its tenth.
    EXPECT_EQ(griglia[0], (Riga{"1°", "   ", "1,0", "2", "06/05/2024", "10:20"})) << testo(griglia[0]);
    EXPECT_EQ(griglia[1], Riga{}) << testo(griglia[1]);
    // The next game is ready.
    EXPECT_EQ(f.caption(), kPronta);
    EXPECT_TRUE(tavolaInOrdine(f));

    // The next result is offered the name just entered, and takes slot 2.
    ps.platform.setNow(kAdesso.addDays(1));
    // Moving the clock a day on tells the two results apart by date. With the same second on both,
    // four moves rank below two.
    unaMossaDallaFine(4);
    ps.ui.expectInput(domanda("1", 4), "Bruno");
    dialogoDopo(griglia);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    EXPECT_EQ(registro.offerti.last(), QStringLiteral("   "));
    EXPECT_EQ(slot(1, "Nome"), QStringLiteral("   "));
    EXPECT_EQ(slot(2, "Nome"), QStringLiteral("Bruno"));
    EXPECT_EQ(griglia[0], (Riga{"1°", "   ", "1,0", "2", "06/05/2024", "10:20"})) << testo(griglia[0]);
    EXPECT_EQ(griglia[1], (Riga{"2°", "Bruno", "1,0", "4", "07/05/2024", "10:20"})) << testo(griglia[1]);
    f.unload();
    // The name is written among the settings when the window is unloaded, and it is the last one
    // entered.
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Nome")), QStringLiteral("Bruno"));
}

// A number of ticks and the four forms its time takes. 123 ticks are 12,3 in the prompt, 12 and 3
// in the store and 12,3 in the grid. Whole seconds lose the decimal in the prompt but not in the
// grid: 10 ticks give 1 and 1,0. Below ten ticks the result is raised to one second, so 7 ticks
// also give 1.
struct Tempo {
    int ticks;
    const char* testo;    // in the prompt
    const char* secondi;  // stored
    const char* decimi;
    const char* griglia;  // in the grid
};

// GoogleTest finds this by its name and uses it to describe a case in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const Tempo& t, std::ostream* os) { *os << t.ticks << " ticks"; }

class TempoFinale : public FinePartita, public ::testing::WithParamInterface<Tempo> {};

// The last move by the Left arrow; the clock ticked as Timer1 drives it.
TEST_P(TempoFinale, IsShownStoredAsSecondsAndTenthsAndShownInTheGrid) {
    const Tempo& t = GetParam();
    FrmScorrino& f = avvia();
    unaMossaDallaFine(6, t.ticks);
    std::vector<Riga> griglia;
    ps.ui.expectInput(domanda(t.testo, 6), "Marta");
    dialogoDopo(griglia);
    ASSERT_TRUE(tasto(f, Qt::Key_Left));
    ASSERT_TRUE(ps.ui.finished());
    // An interval of zero means the clock is stopped, so no tick can be added once the game is
    // over.
    EXPECT_EQ(f.Timer1.interval(), 0);
    EXPECT_EQ(slot(1, "Secondi"), QString::fromLatin1(t.secondi));
    EXPECT_EQ(slot(1, "Decimi"), QString::fromLatin1(t.decimi));
    ASSERT_FALSE(griglia.empty());
    EXPECT_EQ(griglia[0][2], QString::fromUtf8(t.griglia)) << testo(griglia[0]);
    EXPECT_EQ(griglia[0][1], QStringLiteral("Marta"));
}

INSTANTIATE_TEST_SUITE_P(Tempi, TempoFinale,
                         ::testing::Values(Tempo{0, "1", "1", "0", "1,0"}, Tempo{7, "1", "1", "0", "1,0"},
                                           Tempo{10, "1", "1", "0", "1,0"}, Tempo{19, "1,9", "1", "9", "1,9"},
                                           Tempo{123, "12,3", "12", "3", "12,3"},
                                           Tempo{6009, "600,9", "600", "9", "600,9"},
                                           // In single precision these tenths come out just below
                                           // the whole number (1.3 - 1 gives 2.9999995 tenths):
                                           // they are rounded, not cut.
                                           Tempo{13, "1,3", "1", "3", "1,3"}, Tempo{89, "8,9", "8", "9", "8,9"}),
                         [](const ::testing::TestParamInfo<Tempo>& i) {
                             return std::to_string(i.param.ticks) + "_decimi";
                         });

// ---------------------------------------------------------------------------
// The entry test against a full table

struct Ingresso {
    int ticks, mosse;
    bool entra;
    // The time as the prompt or the message writes it.
    const char* secondi;
};

void PrintTo(const Ingresso& i, std::ostream* os) { *os << i.ticks << " ticks, " << i.mosse << " moves"; }

class IngressoTabellaPiena : public FinePartita, public ::testing::WithParamInterface<Ingresso> {};

// Nine results of one second and, in slot 10, the longest: 2.0 seconds in
// six moves.
TEST_P(IngressoTabellaPiena, EntersBelowTheWorstTimeOrAtItWithFewerMoves) {
    const Ingresso& g = GetParam();
    // The first nine results have one second and no moves, which a real game cannot beat, so only
    // slot 10 can be lost. They must be stored before avvia(), which loads the table.
    for (int n = 1; n <= 10; ++n) {
        const QString s = QStringLiteral("Giocatori\\%1").arg(n);
        ps.stored(s, QStringLiteral("Nome"), n == 10 ? QStringLiteral("Ultimo") : QStringLiteral("Campione %1").arg(n));
        ps.stored(s, QStringLiteral("Mosse"), n == 10 ? QStringLiteral("6") : QStringLiteral("0"));
        ps.stored(s, QStringLiteral("Secondi"), n == 10 ? QStringLiteral("2") : QStringLiteral("1"));
        ps.stored(s, QStringLiteral("Decimi"), QStringLiteral("0"));
    }
    ps.stored(kForm, QStringLiteral("Nome"), QStringLiteral("Gianna"));
    FrmScorrino& f = avvia();
    // The comparison with the worst result matters only when there is no free slot, so the table
    // must be known to be full.
    ASSERT_TRUE(f.classifica.ClassificaPiena);
    unaMossaDallaFine(g.mosse, g.ticks);
    QFile file(ps.store.filePath(ps.app));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, after the start and the preparation of the board, so that
    // anything written later by the end of the game would show as a difference.
    const QByteArray prima = file.readAll();
    // The same object is opened again further down, and QFile refuses to open a file that is
    // already open.
    file.close();

    std::vector<Riga> griglia;
    // An entering result asks for a name and shows no plain message; the other kind does the
    // reverse.
    if (g.entra) ps.ui.expectInput(domanda(g.secondi, g.mosse), "Nuovo");
    else ps.ui.expectMessage(risultato(g.secondi, g.mosse));
    dialogoDopo(griglia);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    if (g.entra) {
        EXPECT_EQ(slot(10, "Nome"), QStringLiteral("Nuovo")) << "the slot of the longest time takes the result";
        EXPECT_EQ(slot(10, "Mosse"), QString::number(g.mosse));
        EXPECT_EQ(f.NomeGiocatore, QStringLiteral("Nuovo"));
        // The other nine slots keep their players: a result replaces one slot and shifts nothing
        // in the store.
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(slot(n, "Nome"), QStringLiteral("Campione %1").arg(n));
    } else {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), prima) << "the store changed after a game that does not enter";
        EXPECT_EQ(f.NomeGiocatore, QStringLiteral("Gianna"));
        // Index 9 is the tenth row of the grid, the last of the table.
        EXPECT_EQ(griglia[9][1], QStringLiteral("Ultimo"));
    }
    EXPECT_EQ(ps.ui.lastTitle, QStringLiteral("Scorrino"));
    EXPECT_EQ(f.caption(), kPronta);
}

INSTANTIATE_TEST_SUITE_P(Casi, IngressoTabellaPiena,
                         ::testing::Values(Ingresso{19, 100, true, "1,9"}, Ingresso{20, 4, true, "2"},
                                           Ingresso{20, 6, false, "2"}, Ingresso{20, 8, false, "2"},
                                           Ingresso{21, 2, false, "2,1"}),
                         [](const ::testing::TestParamInfo<Ingresso>& i) {
                             return std::to_string(i.param.ticks) + "_decimi_" + std::to_string(i.param.mosse) +
                                    "_mosse";
                         });

// The longest time, 2.0 seconds, stands in slot 4 with 4 moves and in slot
// 9 with 999: the new result must push out slot 9, the last of the sorted
// table, never slot 4, which is better than the new result.
TEST(TabellaPiena, AnEnteringResultPushesOutTheLastRowNotABetterOneOfTheSameTime) {
    struct Caso {
        int ticks;
        const char* secondi;
        Riga nona, decima;  // rows 9 and 10 of the dialog after the game
    };
    const Caso casi[] = {
        {20,
         "2",
         {"9°", "Lento4", "2,0", "4", "30/12/1899", "00:00"},
         {"10°", "Nuovo", "2,0", "6", "06/05/2024", "10:20"}},
        {19,
         "1,9",
         {"9°", "Nuovo", "1,9", "6", "06/05/2024", "10:20"},
         {"10°", "Lento4", "2,0", "4", "30/12/1899", "00:00"}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << k.ticks << " ticks");
        ProgramState stato;
        stato.platform.setNow(kAdesso);
        for (int n = 1; n <= 10; ++n) {
            const QString s = QStringLiteral("Giocatori\\%1").arg(n);
            const bool lento = n == 4 || n == 9;
            stato.stored(s, QStringLiteral("Nome"),
                         lento ? QStringLiteral("Lento%1").arg(n) : QStringLiteral("Svelto%1").arg(n));
            stato.stored(s, QStringLiteral("Mosse"),
                         n == 4   ? QStringLiteral("4")
                         : n == 9 ? QStringLiteral("999")
                                  : QStringLiteral("0"));
            stato.stored(s, QStringLiteral("Secondi"), lento ? QStringLiteral("2") : QStringLiteral("1"));
            stato.stored(s, QStringLiteral("Decimi"), QStringLiteral("0"));
        }
        attendiDialogo(stato.ui);
        FrmScorrino f(stato.platform, stato.modulo);
        f.load();
        ASSERT_EQ(f.classifica.MossePeggiori, 999);
        f.CostruisciCaselle();
        f.PictCasella(16).setVisible(false);
        f.tavola.MappaVuoto(4, 4) = 1;
        f.tavola.PartitaPronta = true;
        f.tavola.ContaMosse = 0;
        for (uint8_t d : {MossaDestra, MossaSinistra, MossaDestra, MossaSinistra, MossaDestra}) {
            f.tavola.Direzione = d;
            f.tavola.ProvaMossa();
        }
        for (int i = 0; i < k.ticks; ++i) f.Timer1.tick();
        std::vector<Riga> griglia;
        stato.ui.expectInput(domanda(k.secondi, 6), "Nuovo");
        stato.ui.expectModal([&griglia](rt::Form& finestra) {
            FrmGrigliaMosse* d = comeDialogo(finestra);
            if (!d) return finestra.unload();
            for (int r = 1; r <= 10; ++r) griglia.push_back(rigaGriglia(*d, r));
            QTest::mouseClick(d->CmdOk.widget(), Qt::LeftButton);
        });
        clic(f, 15);
        ASSERT_TRUE(stato.ui.finished());
        const auto nome = [&stato](int n) {
            return stato.read(QStringLiteral("Giocatori\\%1").arg(n), QStringLiteral("Nome"));
        };
        EXPECT_EQ(nome(9), QStringLiteral("Nuovo"));
        EXPECT_EQ(nome(4), QStringLiteral("Lento4")) << "a better result of the same time was pushed out";
        ASSERT_EQ(griglia.size(), 10u);
        EXPECT_EQ(griglia[8], k.nona) << testo(griglia[8]);
        EXPECT_EQ(griglia[9], k.decima) << testo(griglia[9]);
        f.unload();
    }
}

TEST_F(FinePartita, AGameThatDoesNotEnterShowsItsResultAndStoresNothing) {
    // Fills the ten slots with results of one second, so the 4,5 seconds of this game cannot
    // enter.
    classificaImbattibile(ps);
    ps.stored(kForm, QStringLiteral("Nome"), QStringLiteral("Gianna"));
    FrmScorrino& f = avvia();
    unaMossaDallaFine(2, 45);
    std::vector<Riga> griglia;
    ps.ui.expectMessage(risultato("4,5", 2));
    dialogoDopo(griglia);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    // A bare message with a single button, as there is nothing to choose.
    EXPECT_EQ(ps.ui.lastStyle, rt::msgbox::OkOnly);
    EXPECT_TRUE(registro.offerti.isEmpty()) << "a name was asked for";
    EXPECT_EQ(f.NomeGiocatore, QStringLiteral("Gianna"));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(slot(n, "Nome"), QStringLiteral("Campione %1").arg(n));
        EXPECT_EQ(slot(n, "Secondi"), QStringLiteral("1"));
        // The prepared results carry no date, while a stored game writes one. A Data key would
        // therefore reveal a slot that had been rewritten.
        EXPECT_FALSE(ps.hasKey(QStringLiteral("Giocatori\\%1").arg(n), QStringLiteral("Data")));
    }
    ASSERT_EQ(griglia.size(), 10u);
    for (const Riga& r : griglia) EXPECT_TRUE(r[1].startsWith(QStringLiteral("Campione"))) << testo(r);
}

// ---------------------------------------------------------------------------
// "Fine gioco" after a game

enum class Ultima { Clic, PressioneSensibile, Freccia };

void PrintTo(Ultima u, std::ostream* os) {
    *os << (u == Ultima::Clic ? "click" : u == Ultima::PressioneSensibile ? "sensitive press" : "arrow");
}

// The last move can arrive by three different handlers, and each of them must cope with the window
// being unloaded while it is still running.
class FineGioco : public FinePartita, public ::testing::WithParamInterface<Ultima> {};

TEST_P(FineGioco, UnloadsTheWindowSavesTheSettingsAndTheHandlerTouchesNothingAfter) {
    FrmScorrino& f = avvia();
    if (GetParam() == Ultima::PressioneSensibile) ps.modulo.Varie = int16_t(ps.modulo.Varie | VarieMouseSensibile);
    unaMossaDallaFine(2);
    std::vector<Riga> griglia;
    ps.ui.expectInput(domanda("1", 2), "Zeno");
    dialogoDopo(griglia, [&f](FrmGrigliaMosse& d) {
        // A mark the handler would wipe if it touched the tile afterwards.
        f.PictCasella(15).setBorderStyle(1);
        QTest::mouseClick(d.OptGioco(1).widget(), Qt::LeftButton);
        QTest::mouseClick(d.CmdFine.widget(), Qt::LeftButton);
    });
    switch (GetParam()) {
    case Ultima::Clic: clic(f, 15); break;
    case Ultima::PressioneSensibile: premi(f, 15); break;
    case Ultima::Freccia: ASSERT_TRUE(tasto(f, Qt::Key_Left)); break;
    }
    ASSERT_TRUE(ps.ui.finished());
    EXPECT_FALSE(ps.modulo.Continua);
    EXPECT_FALSE(f.isLoaded()) << "the game window stays loaded";
    EXPECT_FALSE(f.widget()->isVisible());
    EXPECT_EQ(fini, 1) << "the program does not end";
    EXPECT_EQ(f.PictCasella(15).borderStyle(), 1) << "a control of the unloaded window was touched";
    // Nothing of the next game was prepared, nothing rebuilt for the new mode.
    EXPECT_TRUE(f.tavola.PartitaPronta);
    EXPECT_TRUE(f.tavola.risolta());
    EXPECT_EQ(f.tavola.LarghezzaCasella, 1500);
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Nome")), QStringLiteral("Zeno"));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Modo")), QStringLiteral("1"));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Left")), rt::textOf(float(f.left())));
    EXPECT_EQ(slot(1, "Nome"), QStringLiteral("Zeno"));
    if (GetParam() == Ultima::PressioneSensibile) rilascia(f, 15);
}

INSTANTIATE_TEST_SUITE_P(UltimaMossa, FineGioco,
                         ::testing::Values(Ultima::Clic, Ultima::PressioneSensibile, Ultima::Freccia));

// ---------------------------------------------------------------------------
// The next game: rebuilt or not

// The tile widgets of one build, each marked, to tell them from those of a
// later build.
struct Caselle {
    // A QPointer turns null when its widget is destroyed, which is how nuove() sees that the old
    // tiles are gone. Element 0 stays unused so that the index is the tile number.
    std::array<QPointer<QWidget>, 17> widget;
    explicit Caselle(FrmScorrino& f) {
        for (int i = 1; i <= 16; ++i) {
            widget[size_t(i)] = f.PictCasella(i).widget();
            // The mark is needed because a new widget may be given the address of a deleted one,
            // and comparing pointers alone could then take it for the old tile.
            widget[size_t(i)]->setProperty("costruzione", QStringLiteral("prima"));
        }
    }
    ::testing::AssertionResult stesse(FrmScorrino& f) const {
        for (int i = 1; i <= 16; ++i)
            if (f.PictCasella(i).widget() != widget[size_t(i)].data())
                return ::testing::AssertionFailure() << "tile " << i << " is a new control";
        return ::testing::AssertionSuccess();
    }
    // All new, and the old ones gone once the event loop has deleted them.
    ::testing::AssertionResult nuove(FrmScorrino& f) const {
        // This check comes first, on the controls now in use: none of them may carry the mark of
        // the earlier build.
        for (int i = 1; i <= 16; ++i)
            if (f.PictCasella(i).widget()->property("costruzione").isValid())
                return ::testing::AssertionFailure() << "tile " << i << " is a control of the old build";
        // Widgets released with deleteLater() live until their deferred delete event is handled.
        // No event loop runs here, so those events are sent by hand before the old pointers are
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 1; i <= 16; ++i)
            if (!widget[size_t(i)].isNull())
                return ::testing::AssertionFailure() << "the old tile " << i << " was never destroyed";
        return ::testing::AssertionSuccess();
    }
};

struct Cambio {
    // The mode the game starts in and the one chosen in the dialog after each game.
    int16_t da, a;
    bool ricostruisce;
    int32_t larghezza, altezza;  // of a tile, twips
    // How many games are played one after the other. With two, the second one starts from what the
    // first left behind.
    int partite;
};

void PrintTo(const Cambio& c, std::ostream* os) { *os << "mode " << c.da << " to " << c.a; }

class ProssimaPartita : public FinePartita, public ::testing::WithParamInterface<Cambio> {
protected:
    QTemporaryDir cartella;
    QString figura;
    void SetUp() override {
        FinePartita::SetUp();
        // 200 by 160 pixels: picture tiles of 50 by 40 pixels.
        QImage img(200, 160, QImage::Format_RGB32);
        // Colours change with both x and y, so the picture is not the same in any two places. The
        // sums stay in the range of a colour through the modulo: 199 + 159 = 358 becomes 102.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixelColor(x, y, QColor(x, y, (x + y) % 256));
        figura = cartella.filePath(QStringLiteral("figura.bmp"));
        ASSERT_TRUE(img.save(figura, "BMP"));
        // No game played here can enter the table, so each one ends with the plain message and no
        // name has to be scripted.
        classificaImbattibile(ps);
    }
};

TEST_P(ProssimaPartita, RebuildsTheTilesOnlyWhenTheModeChangesOrIsThePicture) {
    const Cambio& c = GetParam();
    ps.stored(kForm, QStringLiteral("Modo"), QString::number(c.da));
    ps.stored(kForm, QStringLiteral("File"), figura);
    FrmScorrino& f = avvia();
    ASSERT_EQ(ps.modulo.Modo, c.da);
    for (int partita = 1; partita <= c.partite; ++partita) {
        SCOPED_TRACE(::testing::Message() << "game " << partita);
        if (partita > 1 && c.a == ModoImmagine) {
            // The picture waits for its click, which starts the game.
            ASSERT_EQ(f.caption(), kClicImmagine);
            QTest::mouseClick(f.PictContenitore.clientArea(), Qt::LeftButton);
            ASSERT_EQ(f.caption(), kPronta);
        }
        unaMossaDallaFine(2);
        const Caselle prima(f);
        std::vector<Riga> griglia;
        ps.ui.expectMessage(risultato("1", 2));
        dialogoDopo(griglia, [&c](FrmGrigliaMosse& d) { QTest::mouseClick(d.OptGioco(c.a).widget(), Qt::LeftButton); });
        clic(f, 15);
        ASSERT_TRUE(ps.ui.finished());
        EXPECT_EQ(ps.modulo.Modo, c.a);
        EXPECT_EQ(f.PictCasella.count(), 17);
        if (c.ricostruisce) EXPECT_TRUE(prima.nuove(f));
        else EXPECT_TRUE(prima.stesse(f));
        EXPECT_EQ(f.tavola.LarghezzaCasella, c.larghezza);
        EXPECT_EQ(f.tavola.AltezzaCasella, c.altezza);
        EXPECT_EQ(f.PictCasella(1).width(), c.larghezza);
        EXPECT_EQ(f.PictCasella(1).height(), c.altezza);
        EXPECT_EQ(f.PictCasella(15).borderStyle(), 0);
        if (c.a == ModoImmagine) {
            EXPECT_EQ(f.caption(), kClicImmagine);
            EXPECT_FALSE(f.tavola.PartitaPronta);
            for (int i = 1; i <= 16; ++i) EXPECT_FALSE(f.PictCasella(i).visible()) << "tile " << i;
        } else {
            EXPECT_EQ(f.caption(), kPronta);
            EXPECT_TRUE(f.tavola.PartitaPronta);
            EXPECT_EQ(f.tavola.ContaMosse, 0);
            EXPECT_TRUE(tavolaInOrdine(f));
            EXPECT_FALSE(f.tavola.risolta());
        }
    }
    f.unload();
}

// Only staying in mode 0 or in mode 1 keeps the tiles; mode 2 rebuilds them even when it is chosen
// again. Its tiles are a quarter of the picture each way: 200 / 4 = 50 pixels, or 750 twips, by
// 160 / 4 = 40 pixels, or 600 twips.
INSTANTIATE_TEST_SUITE_P(Modi, ProssimaPartita,
                         ::testing::Values(Cambio{0, 0, false, 1500, 1500, 2}, Cambio{1, 1, false, 1200, 1200, 1},
                                           Cambio{0, 1, true, 1200, 1200, 1}, Cambio{1, 0, true, 1500, 1500, 1},
                                           Cambio{2, 2, true, 750, 600, 2}, Cambio{2, 0, true, 1500, 1500, 1},
                                           Cambio{0, 2, true, 750, 600, 1}));

// Red is in the lowest byte and blue in the third, the reverse of Qt's usual order. 0x00112233
// gives red 0x33, green 0x22 and blue 0x11.
QColor colore(int32_t bbggrr) { return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF); }

TEST_F(FinePartita, ColoursChosenInTheDialogShowAtOnceWithoutARebuild) {
    classificaImbattibile(ps);
    FrmScorrino& f = avvia();
    unaMossaDallaFine(2);
    const Caselle prima(f);
    std::vector<Riga> griglia;
    ps.ui.expectMessage(risultato("1", 2));
    dialogoDopo(griglia, [this](FrmGrigliaMosse& d) {
        // Each colour is scripted just before its button is clicked, because the chooser is asked
        // during the click.
        ps.ui.expectColour(0x00112233);
        QTest::mouseClick(d.CmdColore(0).widget(), Qt::LeftButton);
        ps.ui.expectColour(0x00445566);
        QTest::mouseClick(d.CmdColore(1).widget(), Qt::LeftButton);
    });
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    // The colours belong to the two containers, so the sixteen tiles must still be the same
    // controls.
    EXPECT_TRUE(prima.stesse(f));
    EXPECT_EQ(f.PictContenitore.backColor(), 0x00112233);
    EXPECT_EQ(f.PictureStampa.backColor(), 0x00445566);
    // What the player sees: the empty cell shows the board's colour, the
    // margin round the board the frame's.
    const Posto v = vuota(f.tavola);
    const QImage tavola = f.PictContenitore.clientArea()->grab().toImage();
    // The middle of the empty cell, from twips to pixels. For column 4 with tiles of 1500: (4500 +
    // 750) / 15 = 350.
    const QPoint cella(int(((v.c - 1) * f.tavola.LarghezzaCasella + f.tavola.LarghezzaCasella / 2) / 15),
                       int(((v.r - 1) * f.tavola.AltezzaCasella + f.tavola.AltezzaCasella / 2) / 15));
    EXPECT_EQ(tavola.pixelColor(cella), colore(0x00112233)) << "empty cell " << v.c << "," << v.r;
    const QImage cornice = f.PictureStampa.clientArea()->grab().toImage();
    // A point three pixels in from the frame's corner lies in the margin, outside the board.
    EXPECT_EQ(cornice.pixelColor(3, 3), colore(0x00445566));
    f.unload();
    // Colours are stored as decimal text: 0x00112233 is written as 1122867.
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Colore Sfondo")), QString::number(0x00112233));
    EXPECT_EQ(ps.read(kForm, QStringLiteral("Colore Bordo")), QString::number(0x00445566));
}

// ---------------------------------------------------------------------------
// A store that cannot be written

TEST_F(FinePartita, AResultThatCannotBeSavedIsReportedOnceAndTheGameGoesOn) {
    FrmScorrino& f = avvia();
    // The board is prepared and the 33 ticks are fired while the store can still be written; it is
    // blocked only afterwards.
    unaMossaDallaFine(2, 33);
    // The settings file's place is taken by a folder: no one can write it,
    // not even root.
    ASSERT_TRUE(QDir().mkpath(ps.store.filePath(ps.app)));
    std::vector<Riga> griglia;
    // The order matters: first the name, then the failure to save, and only then the dialog. A
    // game that cannot be saved is still a complete game.
    ps.ui.expectInput(domanda("3,3", 2), "Ada")
        .expectMessageContaining(QStringLiteral("Impossibile salvare il risultato nella classifica: "));
    dialogoDopo(griglia);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    EXPECT_EQ(ps.ui.lastTitle, QStringLiteral("Scorrino"));
    // The result stays in the table for this run.
    ASSERT_FALSE(griglia.empty());
    // The grid is filled from the table in memory, so the result appears with its name and date
    // although nothing reached the store.
    EXPECT_EQ(griglia[0], (Riga{"1°", "Ada", "3,3", "2", "06/05/2024", "10:20"})) << testo(griglia[0]);
    EXPECT_EQ(f.caption(), kPronta);
    EXPECT_TRUE(tavolaInOrdine(f));

    // Each result that cannot be saved says so once.
    unaMossaDallaFine(4);
    // Exactly one more message is scripted: the earlier failure is not repeated, and the new one
    // is not kept quiet because of it.
    ps.ui.expectInput(domanda("1", 4), "Ada")
        .expectMessageContaining(QStringLiteral("Impossibile salvare il risultato nella classifica: "));
    dialogoDopo(griglia);
    clic(f, 15);
    ASSERT_TRUE(ps.ui.finished());
    // Both unsaved results are in the table and sorted together: the 1,0 of the second game goes
    // above the 3,3 of the first.
    EXPECT_EQ(griglia[0][2], QStringLiteral("1,0")) << testo(griglia[0]);
    EXPECT_EQ(griglia[1][2], QStringLiteral("3,3")) << testo(griglia[1]);
    EXPECT_EQ(f.caption(), kPronta);

    // Unloading writes the settings to the same blocked place, so it has a message of its own,
    // which must be scripted before the call.
    ps.ui.expectMessageContaining(QStringLiteral("Impossibile salvare le impostazioni"));
    f.unload();
    EXPECT_TRUE(ps.ui.finished());
}

}  // namespace
