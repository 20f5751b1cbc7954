// The board model on its own: moves, the neighbours of the empty cell, the
// shuffle, the clock and the broken board; and the shared routines Scambia,
// CifraTesto and SuffissoTitolo.

#include "comune/modulo_comune.h"
#include "board/tavola.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace scorrino;

namespace {

// Thrown by VistaFinta::errore() so that a test can tell, with EXPECT_THROW, that the model
// reported a broken board. It carries no data because the type alone is the answer.
struct BoardBroken {};

// The game window's part, recorded.
struct VistaFinta : Tavola::Vista {
    // One request of the model to put a tile control at a position. Left and top are those of the
    // cell the tile goes to, not a distance to travel.
    struct Mossa {
        int16_t tile;
        int32_t left, top;
    };
    // Requests in the order they came. The list grows until a test clears it, calls coerente(), or
    // replaces the whole vista.
    std::vector<Mossa> mosse;
    QStringList titoli;
    int avvii = 0;
    int estrazioni = 0;
    // The default draws the same number each time, hence the same direction, which is refused once
    // the empty cell reaches that edge. A shuffle needs 800 accepted moves, so each test that
    // calls Mischia() installs a varying source first.
    std::function<double()> sorgente = [] { return 0.0; };

    void spostaCasella(int16_t t, int32_t left, int32_t top) override { mosse.push_back({t, left, top}); }
    void impostaTitolo(const QString& titolo) override { titoli << titolo; }
    void avviaOrologio() override { ++avvii; }
    // The function is declared noreturn, so it has to leave by an exception: returning would be
    // undefined behaviour, and the model's code after the call counts on not being reached.
    [[noreturn]] void errore() override { throw BoardBroken(); }
    // Counts each draw, also one whose direction the board then refuses, so estrazioni can run
    // ahead of mosse.size().
    double casuale() override {
        ++estrazioni;
        return sorgente();
    }
};

// Width and height of a tile alike. Cell (c, r) has its corner at ((c - 1) * kLato, (r - 1) *
// kLato): cell (2, 3) stands at 1500, 3000.
constexpr int32_t kLato = 1500;

// The order of the first two members matters: vista is built before the model that reports to it
// and destroyed after it. Tests reset the recorder by assigning a fresh VistaFinta to the same
// object, so the model's link to it stays valid.
struct Modello : ::testing::Test {
    VistaFinta vista;
    Tavola t{vista};
    // Where each tile control stands, as the moves have put it.
    std::map<int, std::pair<int32_t, int32_t>> posto;

    void SetUp() override {
        t.Colonne = 4;
        t.Righe = 4;
        t.LarghezzaCasella = kLato;
        t.AltezzaCasella = kLato;
        t.TitoloBase = QStringLiteral("Scorrino di prova");
        disponi(4, 4);
    }

    // Reading order with the empty cell (tile 16) moved to (c, r) by
    // exchanging it with the tile that stood there.
    void disponi(int c, int r) {
        // Creating the map afresh sets every cell to 0, which also wipes the mark of the previous
        // empty cell. Only the layout is reset here: the counters, PartitaPronta and the recorded
        // moves keep their values, and tests that lay out several boards reset those themselves.
        t.MappaVuoto.crea(4, 4);
        t.NumeroCasella.crea(4, 4);
        // Indices are column first, then row, both from 1. Cell (3, 2) gets (2 - 1) * 4 + 3 = 7.
        for (int rr = 1; rr <= 4; ++rr)
            for (int cc = 1; cc <= 4; ++cc) t.NumeroCasella(cc, rr) = int16_t((rr - 1) * 4 + cc);
        // The number is saved before 16 overwrites it. For (2, 3) it is 10, which ends up in (4,
        // 4). For (4, 4) it is 16 itself, so both writes store 16 and the board stays in reading
        // order.
        const int16_t n = t.NumeroCasella(c, r);
        t.NumeroCasella(c, r) = 16;
        t.NumeroCasella(4, 4) = n;
        t.MappaVuoto(c, r) = 1;
        posto.clear();
        // Puts the controls where the new layout wants them, as the starting point on which
        // applicaMosse() replays the recorded moves.
        for (int rr = 1; rr <= 4; ++rr)
            for (int cc = 1; cc <= 4; ++cc) posto[t.NumeroCasella(cc, rr)] = {(cc - 1) * kLato, (rr - 1) * kLato};
    }

    // Replays in order, so for a tile moved several times the last position wins.
    void applicaMosse() {
        for (const auto& m : vista.mosse) posto[m.tile] = {m.left, m.top};
    }

    std::string disegno() const {
        std::string s;
        for (int r = 1; r <= 4; ++r) {
            for (int c = 1; c <= 4; ++c) s += ' ' + std::to_string(t.NumeroCasella(c, r));
            s += '\n';
        }
        return s;
    }

    // The sixteen numbers in reading order, so that a whole board can be compared before and after
    // with one expectation.
    std::vector<int16_t> numeri() const {
        std::vector<int16_t> v;
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) v.push_back(t.NumeroCasella(c, r));
        return v;
    }

    ::testing::AssertionResult coerente() {
        // Brings posto up to date before the check, then empties the list so that a later call
        // doesn't replay old moves over a new layout. A test that inspects vista.mosse must
        // therefore do so before calling this.
        applicaMosse();
        vista.mosse.clear();
        int vuote = 0;
        // Indexed directly by tile number, 1 to 16; entry 0 stays unused. The range check in the
        // loop comes first because n is the index.
        std::vector<int> visti(17, 0);
        for (int c = 1; c <= 4; ++c) {
            for (int r = 1; r <= 4; ++r) {
                const int n = t.NumeroCasella(c, r);
                if (n < 1 || n > 16) return ::testing::AssertionFailure() << "cell holds " << n;
                ++visti[size_t(n)];
                if (t.MappaVuoto(c, r) == 1) {
                    ++vuote;
                    if (n != 16) return ::testing::AssertionFailure() << "the empty cell holds " << n;
                }
                // Tile 16 is left out because the model sends no position for it when it moves:
                // its control is hidden and stays put while its number travels over the board.
                if (n != 16 && posto[n] != std::pair<int32_t, int32_t>((c - 1) * kLato, (r - 1) * kLato))
                    return ::testing::AssertionFailure() << "tile " << n << " stands at " << posto[n].first << ","
                                                         << posto[n].second << ", its cell is " << c << "," << r;
            }
        }
        // Together with the count of each number below, this also rules out a 16 in a cell not
        // marked empty: the one empty cell holds 16, and 16 may be seen only once.
        if (vuote != 1) return ::testing::AssertionFailure() << vuote << " empty cells";
        for (int n = 1; n <= 16; ++n)
            if (visti[size_t(n)] != 1)
                return ::testing::AssertionFailure() << "tile " << n << " seen " << visti[size_t(n)] << " times";
        return ::testing::AssertionSuccess();
    }
};

// ---------------------------------------------------------------------------
// Moves

struct Bordo {
    uint8_t direzione;
    bool colonna;  // the edge is a column (else a row)
    int linea;     // which column or row
};

TEST_F(Modello, AMoveOffTheBoardChangesNothing) {
    // A direction names the way the tile travels, and the empty cell goes the opposite way.
    // MossaSinistra pulls in the tile to the right of the empty cell, so it has nothing to move
    // when that cell is in column 4.
    const Bordo bordi[] = {{MossaSinistra, true, 4}, {MossaDestra, true, 1}, {MossaGiu, false, 1}, {MossaSu, false, 4}};
    for (const Bordo& b : bordi) {
        // Runs along the whole edge, corners included: four directions by four cells make sixteen
        // refused moves.
        for (int altro = 1; altro <= 4; ++altro) {
            const int c = b.colonna ? b.linea : altro, r = b.colonna ? altro : b.linea;
            SCOPED_TRACE(::testing::Message() << "direction " << int(b.direzione) << ", empty cell " << c << "," << r);
            disponi(c, r);
            vista = VistaFinta();
            t.PartitaPronta = true;  // a counted move here would start the clock
            t.ContaMosse = 0;
            const auto prima = numeri();
            t.Direzione = b.direzione;
            t.ProvaMossa();
            EXPECT_EQ(t.ContaMosse, 0);
            EXPECT_EQ(vista.avvii, 0);
            EXPECT_TRUE(vista.titoli.isEmpty()) << vista.titoli.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(vista.mosse.empty());
            EXPECT_EQ(numeri(), prima);
            EXPECT_EQ(t.MappaVuoto(c, r), 1);
        }
    }
}

TEST_F(Modello, EachDirectionMovesTheTileOnItsSide) {
    struct Caso {
        uint8_t direzione;
        int dc, dr;  // from the empty cell to the tile that moves
    };
    // The empty cell is at (2, 3), an inner cell, so all four directions have a tile: 11 on the
    // right, 9 on the left, 6 above and 14 below.
    const Caso casi[] = {{MossaSinistra, 1, 0}, {MossaDestra, -1, 0}, {MossaGiu, 0, -1}, {MossaSu, 0, 1}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << "direction " << int(k.direzione));
        disponi(2, 3);
        vista = VistaFinta();
        t.ContaMosse = 0;
        const int16_t tessera = t.NumeroCasella(2 + k.dc, 3 + k.dr);
        t.Direzione = k.direzione;
        t.ProvaMossa();
        // Exactly one request: the exchange with tile 16 isn't reported as a second move. The
        // check is an ASSERT because the next lines read element 0.
        ASSERT_EQ(vista.mosse.size(), 1u);
        EXPECT_EQ(vista.mosse[0].tile, tessera);
        EXPECT_EQ(vista.mosse[0].left, 1 * kLato);  // into the old empty cell (2, 3)
        EXPECT_EQ(vista.mosse[0].top, 2 * kLato);
        EXPECT_EQ(t.NumeroCasella(2, 3), tessera);
        EXPECT_EQ(t.NumeroCasella(2 + k.dc, 3 + k.dr), 16);
        EXPECT_EQ(t.MappaVuoto(2 + k.dc, 3 + k.dr), 1);
        EXPECT_EQ(t.MappaVuoto(2, 3), 0);
        EXPECT_EQ(t.ContaMosse, 1);
        EXPECT_TRUE(coerente());
    }
}

TEST_F(Modello, OnlySideNeighboursOfTheEmptyCellMove) {
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 4; ++r) {
            disponi(c, r);
            int vicini = 0;
            for (int cc = 1; cc <= 4; ++cc) {
                for (int rr = 1; rr <= 4; ++rr) {
                    const int16_t n = t.NumeroCasella(cc, rr);
                    SCOPED_TRACE(::testing::Message()
                                 << "empty cell " << c << "," << r << ", tile " << n << " at " << cc << "," << rr);
                    t.Direzione = 99;  // a value no answer gives
                    // The distances in columns and rows add up to 1 only for a side neighbour. A
                    // diagonal one gives 2 and the empty cell itself 0, so asking about tile 16
                    // must also answer false.
                    const bool borda = std::abs(cc - c) + std::abs(rr - r) == 1;
                    ASSERT_EQ(t.DirezioneCasella(n), borda);
                    if (!borda) {
                        EXPECT_EQ(t.Direzione, 99) << "Direzione changed on false";
                        continue;
                    }
                    ++vicini;
                    // The tile moves towards the empty cell: one above it (rr < r) goes down, one
                    // to its left (cc < c) goes right. Only side neighbours get here, so just one
                    // of the four conditions holds.
                    const uint8_t attesa = rr < r ? MossaGiu : rr > r ? MossaSu : cc < c ? MossaDestra : MossaSinistra;
                    EXPECT_EQ(t.Direzione, attesa);
                }
            }
            const bool angolo = (c == 1 || c == 4) && (r == 1 || r == 4);
            const bool bordo = !angolo && (c == 1 || c == 4 || r == 1 || r == 4);
            EXPECT_EQ(vicini, angolo ? 2 : bordo ? 3 : 4) << "empty cell " << c << "," << r;
        }
    }
}

TEST_F(Modello, NoEmptyCellIsReportedAndStopsTheMove) {
    t.MappaVuoto.crea(4, 4);  // every cell 0
    t.Direzione = MossaGiu;
    // The report has to come before anything is changed, since the expectations below want no
    // request sent and no move counted after the exception.
    EXPECT_THROW(t.ProvaMossa(), BoardBroken);
    EXPECT_THROW(t.DirezioneCasella(12), BoardBroken);
    EXPECT_TRUE(vista.mosse.empty());
    EXPECT_EQ(t.ContaMosse, 0);
}

// ---------------------------------------------------------------------------
// Shuffle

TEST_F(Modello, ShuffleMakesExactly800MovesAndNeverStartsTheClock) {
    for (uint32_t seme : {1u, 7u, 20240506u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seme);
        disponi(4, 4);
        vista = VistaFinta();
        std::mt19937 gen(seme);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        // The source refers to gen and u of this round of the loop, so it may be called only
        // within it; the fresh VistaFinta of the next round drops it.
        vista.sorgente = [&] { return u(gen); };
        // The counters start away from zero so that the zeros expected afterwards prove that
        // Mischia() resets them. PartitaPronta is true so that shuffle moves taken for the
        // player's would start the clock and show up in avvii.
        t.ContaMosse = 5;
        t.SecondiGioco = 17;
        t.DecimiGioco = 3;
        t.PartitaPronta = true;
        t.Mischia();
        // Refused directions send no request, so this counts the accepted moves alone.
        EXPECT_EQ(vista.mosse.size(), 800u);
        // From the bottom-right corner half the directions are refused at
        // first, so some draws must have been thrown away.
        EXPECT_GT(vista.estrazioni, 800);
        EXPECT_EQ(vista.avvii, 0);
        EXPECT_EQ(vista.titoli, QStringList({t.TitoloBase, QStringLiteral("Il tempo parte alla prima mossa.")}));
        EXPECT_EQ(t.ContaMosse, 0);
        EXPECT_EQ(t.SecondiGioco, 0);
        EXPECT_EQ(t.DecimiGioco, 0);
        EXPECT_TRUE(t.PartitaPronta);
        for (const auto& m : vista.mosse) ASSERT_NE(m.tile, 16) << "the hidden tile moved";
        EXPECT_TRUE(coerente());
    }
}

TEST_F(Modello, ShuffleDrawMapsQuartersToDirections) {
    struct Caso {
        double u;
        int dc, dr;  // where the first moved tile stood, from the empty cell (2, 2)
    };
    // Each quarter is tried at its lower bound and just below its upper one: 0.25 already belongs
    // to the second quarter, 0.2499 still to the first. The empty cell at (2, 2) has a neighbour
    // on every side, so the first draw can't be refused and the first recorded move is its result.
    const Caso casi[] = {{0.0, 1, 0},  {0.2499, 1, 0},  {0.25, -1, 0}, {0.4999, -1, 0},
                         {0.5, 0, -1}, {0.7499, 0, -1}, {0.75, 0, 1},  {0.99999, 0, 1}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(::testing::Message() << "u = " << k.u);
        disponi(2, 2);
        vista = VistaFinta();
        // Read before the shuffle, which changes the board: for a draw of 0.0 it is the tile at
        // (3, 2), number 7.
        const int16_t attesa = t.NumeroCasella(2 + k.dc, 2 + k.dr);
        // The first draw is the case; the rest are uniform, so the shuffle
        // ends whatever the mapping.
        bool primo = true;
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> uniforme(0.0, 1.0);
        vista.sorgente = [&] {
            if (primo) {
                primo = false;
                return k.u;
            }
            return uniforme(gen);
        };
        t.Mischia();
        ASSERT_FALSE(vista.mosse.empty());
        EXPECT_EQ(vista.mosse.front().tile, attesa);
    }
}

// ---------------------------------------------------------------------------
// Clock

TEST_F(Modello, FirstMoveOfAGameStartsTheClockOnce) {
    disponi(4, 4);
    t.PartitaPronta = true;
    t.ContaMosse = 0;
    // With the empty cell at (4, 4) this moves tile 15 to the right, and the MossaSinistra below
    // brings it back. Both are accepted, so the second shows that a counted move after the first
    // leaves clock and title alone.
    t.Direzione = MossaDestra;
    t.ProvaMossa();
    EXPECT_EQ(vista.avvii, 1);
    EXPECT_EQ(vista.titoli, QStringList{t.TitoloBase + QStringLiteral(" 0 Sec.")});
    EXPECT_EQ(t.ContaMosse, 1);
    t.Direzione = MossaSinistra;
    t.ProvaMossa();
    EXPECT_EQ(vista.avvii, 1) << "the second move restarted the clock";
    EXPECT_EQ(vista.titoli.size(), 1) << "the second move changed the title";
    EXPECT_EQ(t.ContaMosse, 2);
}

TEST_F(Modello, MovesBeforeTheGameIsReadyStartNoClock) {
    t.PartitaPronta = false;
    t.ContaMosse = 0;
    // Tile 12 drops into the corner: the move is accepted and counted, so only PartitaPronta keeps
    // the clock from starting.
    t.Direzione = MossaGiu;
    t.ProvaMossa();
    EXPECT_EQ(t.ContaMosse, 1);
    EXPECT_EQ(vista.avvii, 0);
    EXPECT_TRUE(vista.titoli.isEmpty());
}

TEST_F(Modello, TicksCountTenthsAndShowWholeSeconds) {
    const QString base = t.TitoloBase;
    for (int i = 1; i <= 9; ++i) t.tick();
    EXPECT_TRUE(vista.titoli.isEmpty()) << "the title changed before a whole second";
    EXPECT_EQ(t.DecimiGioco, 9);
    t.tick();
    EXPECT_EQ(vista.titoli, QStringList{base + QStringLiteral(" 1 Sec.")});
    EXPECT_EQ(t.SecondiGioco, 1);
    EXPECT_EQ(t.DecimiGioco, 0);
    // Ticks 11 to 25: the twentieth completes the second second and changes the title, the last
    // five remain as tenths.
    for (int i = 11; i <= 25; ++i) t.tick();
    EXPECT_EQ(t.SecondiGioco, 2);
    EXPECT_EQ(t.DecimiGioco, 5);
    EXPECT_EQ(vista.titoli, QStringList({base + QStringLiteral(" 1 Sec."), base + QStringLiteral(" 2 Sec.")}));
}

TEST_F(Modello, MovesPast32767KeepCounting) {
    // One below the largest signed 16-bit value, so the second move already passes it: 32766 + 3 =
    // 32769. The empty cell swings between (4, 4) and (3, 4), so none of the three moves is
    // refused.
    t.ContaMosse = 32766;
    for (int i = 0; i < 3; ++i) {
        t.Direzione = (i % 2) ? MossaSinistra : MossaDestra;
        t.ProvaMossa();
    }
    EXPECT_EQ(t.ContaMosse, 32769);
    EXPECT_TRUE(coerente());
}

// Moves of the empty cell once round the 2 by 2 square in the bottom-right
// corner: it comes back to its corner with tiles 11, 12 and 15 turned round
// by one place; three times round puts them back.
const std::vector<uint8_t> kGiro = {MossaGiu, MossaDestra, MossaSu, MossaSinistra};

TEST_F(Modello, SolvedOnlyInReadingOrder) {
    struct Caso {
        const char* nome;
        int c, r;  // the empty cell, laid out as disponi() does
        std::vector<uint8_t> mosse;
        std::pair<int, int> scambio;  // two cells in reading order (from 1) exchanged, or {0, 0}
        bool risolta;
    };
    std::vector<uint8_t> treGiri;
    for (int i = 0; i < 3; ++i) treGiri.insert(treGiri.end(), kGiro.begin(), kGiro.end());
    const Caso casi[] = {
        {"in reading order", 4, 4, {}, {0, 0}, true},
        {"one move away", 4, 4, {MossaDestra}, {0, 0}, false},
        {"one move and back", 4, 4, {MossaDestra, MossaSinistra}, {0, 0}, true},
        {"once round: the empty cell back in its corner, three tiles turned", 4, 4, kGiro, {0, 0}, false},
        {"three times round", 4, 4, treGiri, {0, 0}, true},
        {"tiles 1 and 2 exchanged, the empty cell in its corner", 4, 4, {}, {1, 2}, false},
        {"tiles 14 and 15 exchanged, the empty cell in its corner", 4, 4, {}, {14, 15}, false},
        {"the empty cell one to the left of the corner", 3, 4, {}, {0, 0}, false},
        {"the empty cell at the top left", 1, 1, {}, {0, 0}, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        disponi(k.c, k.r);
        for (uint8_t d : k.mosse) {
            t.Direzione = d;
            t.ProvaMossa();
        }
        if (k.scambio.first > 0) {
            // Turns a place in reading order into column and row: 14 gives (13 % 4 + 1, 13 / 4 +
            // 1) = (2, 4). It returns a reference so that Scambia() changes the board itself.
            auto cella = [this](int i) -> int16_t& { return t.NumeroCasella((i - 1) % 4 + 1, (i - 1) / 4 + 1); };
            // The exchange is made directly on the numbers because moves can't produce it: with
            // the empty cell back in its corner, only an even number of exchanges can be reached.
            // Neither cell holds 16, so MappaVuoto stays right.
            Scambia(cella(k.scambio.first), cella(k.scambio.second));
        }
        // A refused move sends no request, so the sizes differ if a case asks for an impossible
        // one. The list has to be emptied at the end of each round, as disponi() doesn't do it.
        ASSERT_EQ(vista.mosse.size(), k.mosse.size()) << "a move of the case was refused";
        EXPECT_EQ(t.risolta(), k.risolta) << disegno();
        vista.mosse.clear();
    }
}

// ---------------------------------------------------------------------------
// Shared routines

TEST(Scambia, ExchangesAndTwiceRestores) {
    int16_t a = 3, b = 16;
    Scambia(a, b);
    EXPECT_EQ(a, 16);
    EXPECT_EQ(b, 3);
    Scambia(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 16);
    QString s = QStringLiteral("Anna"), z = QStringLiteral("Zeno");
    Scambia(s, z);
    EXPECT_EQ(s, QStringLiteral("Zeno"));
    EXPECT_EQ(z, QStringLiteral("Anna"));
    // Equal values must come out unchanged, which an exchange built on differences or on comparing
    // the two could get wrong.
    float x = 2.5f, y = 2.5f;
    Scambia(x, y);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(y, 2.5f);
}

// Every character of the Western code page, by its code: XOR with 0 leaves
// the code, so the key picks the character.
QString codePage() {
    QString s;
    // A QString made from a QChar has length 1 even for the zero character, so there is one
    // character to convert; a C string holding only a zero would give an empty text.
    for (int code = 0; code < 256; ++code) s += CifraTesto(QString(QChar(u'\0')), int16_t(code));
    return s;
}

TEST(CifraTesto, EmptyTextGivesEmptyText) { EXPECT_TRUE(CifraTesto(QString(), 0x2A).isEmpty()); }

TEST(CifraTesto, KeepsLengthAndTwiceGivesBack) {
    const QString pagina = codePage();
    ASSERT_EQ(pagina.size(), 256);
    // The characters must all differ, or two codes would fall together and the second pass
    // couldn't tell them apart.
    EXPECT_EQ(QSet<QChar>(pagina.begin(), pagina.end()).size(), 256) << "two codes gave the same character";
    EXPECT_EQ(pagina.at(0x41), QChar(u'A'));
    // Codes 0x80 to 0x9F are where the code page departs from Unicode, hence the samples at both
    // ends of that range; at 0xE0 the two agree again.
    EXPECT_EQ(pagina.at(0x80), QChar(u'\u20AC'));  // the euro sign
    EXPECT_EQ(pagina.at(0x9F), QChar(u'\u0178'));
    EXPECT_EQ(pagina.at(0xE0), QChar(u'\u00E0'));
    // These texts use only characters of the code page; others would come back as question marks
    // and fail the round trip.
    const QString testi[] = {QStringLiteral("Scorrino"), QStringLiteral("perché è così"), QStringLiteral("€ ‰ Œ Ÿ"),
                             pagina};
    for (const QString& testo : testi) {
        // No key is 0, which would leave the text as it is and fail the EXPECT_NE. Keys from 0x80
        // up flip the high bit, so plain letters land in the upper half of the page: S, 0x53,
        // becomes 0xD3 with key 0x80.
        for (int chiave : {0x01, 0x2A, 0x7F, 0x80, 0xFF}) {
            SCOPED_TRACE(::testing::Message() << "key " << chiave << ", text " << testo.left(20).toStdString());
            const QString cifrato = CifraTesto(testo, int16_t(chiave));
            EXPECT_EQ(cifrato.size(), testo.size());
            EXPECT_NE(cifrato, testo);
            EXPECT_EQ(CifraTesto(cifrato, int16_t(chiave)), testo);
        }
    }
}

TEST(CifraTesto, XorsTheCodePageCodes) {
    // 0x41 ^ 0x2A is 0x6B, the letter k.
    EXPECT_EQ(CifraTesto(QStringLiteral("A"), 0x2A), QString(QChar(0x41 ^ 0x2A)));
    // The euro sign is code 0x80 in the code page, not U+0080.
    EXPECT_EQ(CifraTesto(QStringLiteral("€"), 0x2A), QString(QChar(0x80 ^ 0x2A)));
    // 0x80 ^ 0x2A is 0xAA, which is the same character in the code page and in Unicode, so it can
    // be written directly as a QChar.
    EXPECT_EQ(CifraTesto(QString(QChar(0x80 ^ 0x2A)), 0x2A), QStringLiteral("€"));
}

TEST(CifraTesto, CharactersTheCodePageLacksComeBackAsQuestionMarks) {
    // As the platform's conversion gives them: code 63 for each.
    const QString testo = QStringLiteral("Ж中x");
    const QString cifrato = CifraTesto(testo, 0x2A);
    ASSERT_EQ(cifrato.size(), 3);
    // Both foreign characters become 63 ^ 42 = 21, and x becomes 0x78 ^ 0x2A = 0x52, the letter R.
    // The two can no longer be told apart, so the second pass can't restore them.
    EXPECT_EQ(cifrato, QString(2, QChar(63 ^ 0x2A)) + QChar(u'x' ^ 0x2A));
    EXPECT_EQ(CifraTesto(cifrato, 0x2A), QStringLiteral("??x"));
}

TEST(SuffissoTitolo, FifteenPrintableCharacters) {
    const QString s = SuffissoTitolo();
    ASSERT_EQ(s.size(), 15) << s.toStdString();
    // A question mark is printable but refused all the same, because it is what a character
    // outside the code page turns into.
    for (QChar ch : s)
        EXPECT_TRUE(ch.isPrint() && ch != u'?')
            << "unreadable character " << int(ch.unicode()) << " in " << s.toStdString();
    EXPECT_EQ(SuffissoTitolo(), s) << "the suffix is built afresh and must not change";
}

// The suffix comes from the one place that holds the company and the
// version, as the version information and the store's application name do.
TEST(SuffissoTitolo, IsTheCompanyAndTheVersionOfTheVersionInformation) {
    // Adjacent literals are joined by the compiler, so both macros must expand to plain string
    // literals.
    EXPECT_EQ(SuffissoTitolo(), QStringLiteral("di " SCORRINO_COMPANY " " SCORRINO_VERSION_TEXT));
    // Pins the text itself, which the line above can't do as it follows the macros. A new version
    // number has to be entered here too, and one of another length also changes the fifteen
    // characters expected by the previous test.
    EXPECT_EQ(SuffissoTitolo(), QStringLiteral("di Nordavo 3.01"));
}

}  // namespace
