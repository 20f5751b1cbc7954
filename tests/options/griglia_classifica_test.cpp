// The ranking as the player sees it in the options dialog: the grid's rows
// and cells, the positions that ties share, the column alignments, and the
// dialog sized from the grid's column widths. Everything is read from the
// dialog's own grid while it is shown modally, as MostraClassifica shows it.

#include "dialogo.h"
#include "options/classifica.h"
#include "runtime/convert.h"

#include <QLocale>
#include <QSettings>
#include <QTableWidget>

#include <array>
#include <vector>

using namespace dialogo_test;
using namespace scorrino;

namespace {

using Riga = std::array<QString, 6>;

// A stored result, each key as the text the settings file holds; a null
// text leaves the key out.
struct Risultato {
    int slot;
    QString nome, mosse, data, secondi, decimi;
};

// What the shown dialog held.
struct Vista {
    std::array<Riga, 11> righe;
    std::array<double, 6> larghezze{};
    std::array<int, 6> allineamenti{};
    // The alignment Qt paints the cells with: the header row and a data row.
    std::array<Qt::Alignment, 6> allineamentoIntestazione{};
    std::array<Qt::Alignment, 6> allineamentoDati{};
    double larghezzaDialogo = 0, altezzaDialogo = 0, altezzaGriglia = 0;
    bool mostrato = false;
};

Vista leggi(FrmGrigliaMosse& d) {
    Vista v;
    v.mostrato = d.isVisible();
    rt::Grid& g = d.Grid1;
    for (int r = 0; r < 11; ++r) {
        g.setRow(r);
        for (int c = 0; c < 6; ++c) {
            g.setCol(c);
            v.righe[size_t(r)][size_t(c)] = g.text();
        }
    }
    auto* tabella = qobject_cast<QTableWidget*>(g.widget());
    for (int c = 0; c < 6; ++c) {
        v.larghezze[size_t(c)] = g.colWidth(c);
        v.allineamenti[size_t(c)] = g.colAlignment(c);
        if (tabella) {
            v.allineamentoIntestazione[size_t(c)] = Qt::Alignment(tabella->item(0, c)->textAlignment());
            v.allineamentoDati[size_t(c)] = Qt::Alignment(tabella->item(5, c)->textAlignment());
        }
    }
    v.larghezzaDialogo = d.width();
    v.altezzaDialogo = d.height();
    v.altezzaGriglia = g.height();
    return v;
}

std::string testo(const Riga& r) {
    std::string s;
    for (const QString& c : r) s += '[' + c.toStdString() + ']';
    return s;
}

const Riga kIntestazione = {QStringLiteral("Posizione"), QStringLiteral("   Nome"),  QStringLiteral("  Tempo"),
                            QStringLiteral(" Mosse"),    QStringLiteral("    Data"), QStringLiteral("  Ora")};

class GrigliaClassifica : public ::testing::Test {
protected:
    GrigliaClassifica() { impostazioniIniziali(ps.modulo); }

    void scrivi(const Risultato& r) {
        const QString s = sezioneGiocatore(r.slot);
        if (!r.nome.isNull()) ps.stored(s, QStringLiteral("Nome"), r.nome);
        if (!r.mosse.isNull()) ps.stored(s, QStringLiteral("Mosse"), r.mosse);
        if (!r.data.isNull()) ps.stored(s, QStringLiteral("Data"), r.data);
        if (!r.secondi.isNull()) ps.stored(s, QStringLiteral("Secondi"), r.secondi);
        if (!r.decimi.isNull()) ps.stored(s, QStringLiteral("Decimi"), r.decimi);
    }

    // Shows the dialog as the game window does, reads its grid while it is
    // open and leaves it with "Inizia gioco".
    Vista mostra() {
        Vista v;
        ps.ui.expectModal([&v](rt::Form& f) {
            auto* d = dynamic_cast<FrmGrigliaMosse*>(&f);
            if (!d) {
                ADD_FAILURE() << "the modal window \"" << f.caption().toStdString() << "\" is not the dialog";
                f.unload();
                return;
            }
            v = leggi(*d);
            clicca(d->CmdOk);
        });
        classifica.MostraClassifica(ps.platform, ps.modulo, ProgramState::app);
        EXPECT_TRUE(ps.ui.finished()) << "the dialog was not shown";
        EXPECT_TRUE(v.mostrato) << "the dialog was not visible while modal";
        return v;
    }

    // Rows 1 to k as expected, the header above them, rows below them empty.
    static void attese(const Vista& v, const std::vector<Riga>& righe) {
        EXPECT_EQ(v.righe[0], kIntestazione) << "header: " << testo(v.righe[0]);
        for (size_t r = 1; r <= 10; ++r) {
            const Riga attesa = r <= righe.size() ? righe[r - 1] : Riga{};
            EXPECT_EQ(v.righe[r], attesa)
                << "row " << r << " shows " << testo(v.righe[r]) << ", expected " << testo(attesa);
        }
    }

    ProgramState ps;
    Classifica classifica;
};

TEST_F(GrigliaClassifica, ANewStoreShowsTheHeaderAloneAndTenEmptyRows) {
    const Vista v = mostra();
    attese(v, {});
    EXPECT_FALSE(classifica.ClassificaPiena);
    EXPECT_EQ(classifica.MossePeggiori, LimiteMassimo);
}

struct Caso {
    const char* nome;
    std::vector<Risultato> salvati;
    std::vector<Riga> righe;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class CasiGriglia : public GrigliaClassifica, public ::testing::WithParamInterface<Caso> {};

TEST_P(CasiGriglia, RowsShowPositionNameTimeMovesDateAndTimeOfDay) {
    for (const Risultato& r : GetParam().salvati) scrivi(r);
    attese(mostra(), GetParam().righe);
}

// Dates are stored as the Italian locale writes them (day, month, four-digit
// year, time with seconds); the grid shows the short date and the time
// without seconds.
INSTANTIATE_TEST_SUITE_P(Casi, CasiGriglia,
                         ::testing::Values(Caso{"TiesInTimeAndMovesShareAPositionTheEarlierFirst",
                                                {{1, "Dopo", "70", "02/03/2026 09:15:00", "12", "0"},
                                                 {2, "Lento", "90", "01/03/2026 18:40:00", "50", "3"},
                                                 {3, "Prima", "70", "01/03/2026 20:05:00", "12", "0"}},
                                                {{"1°", "Prima", "12,0", "70", "01/03/2026", "20:05"},
                                                 {"1°", "Dopo", "12,0", "70", "02/03/2026", "09:15"},
                                                 {"3°", "Lento", "50,3", "90", "01/03/2026", "18:40"}}},
                                           Caso{"EqualTimesFewerMovesFirst",
                                                {{4, "Ottanta", "80", "05/01/2025 08:00:00", "30", "5"},
                                                 {9, "Settantacinque", "75", "06/01/2025 23:59:59", "30", "5"}},
                                                {{"1°", "Settantacinque", "30,5", "75", "06/01/2025", "23:59"},
                                                 {"2°", "Ottanta", "30,5", "80", "05/01/2025", "08:00"}}},
                                           Caso{"SameMovesButAnotherTimeTakeTheirOwnPlaces",
                                                {{1, "Lenta", "50", "10/10/2024 10:00:00", "20", "1"},
                                                 {2, "Svelta", "50", "11/10/2024 11:00:00", "20", "0"}},
                                                {{"1°", "Svelta", "20,0", "50", "11/10/2024", "11:00"},
                                                 {"2°", "Lenta", "20,1", "50", "10/10/2024", "10:00"}}},
                                           Caso{"ThreeTiedRowsThenTheFourthTakesItsRowNumber",
                                                {{1, "A", "40", "01/02/2024 10:00:00", "15", "0"},
                                                 {2, "B", "40", "02/02/2024 10:00:00", "15", "0"},
                                                 {3, "C", "40", "03/02/2024 10:00:00", "15", "0"},
                                                 {4, "D", "41", "04/02/2024 10:00:00", "15", "0"},
                                                 {5, "E", "41", "05/02/2024 10:00:00", "15", "0"}},
                                                {{"1°", "A", "15,0", "40", "01/02/2024", "10:00"},
                                                 {"1°", "B", "15,0", "40", "02/02/2024", "10:00"},
                                                 {"1°", "C", "15,0", "40", "03/02/2024", "10:00"},
                                                 {"4°", "D", "15,0", "41", "04/02/2024", "10:00"},
                                                 {"4°", "E", "15,0", "41", "05/02/2024", "10:00"}}},
                                           Caso{"NamedSlotsWithoutATimeStandLastWithAnEmptyTimeCell",
                                                {{1, "Senza", "10", "01/06/2024 07:30:00", "0", "0"},
                                                 {3, "Veloce", "200", "02/06/2024 07:30:00", "99", "9"},
                                                 {6, "Nessuno", "10", "03/06/2024 07:30:00", nullptr, nullptr},
                                                 {8, "Medio", "120", "04/06/2024 07:30:00", "150", "0"}},
                                                {{"1°", "Veloce", "99,9", "200", "02/06/2024", "07:30"},
                                                 {"2°", "Medio", "150,0", "120", "04/06/2024", "07:30"},
                                                 {"3°", "Senza", "", "10", "01/06/2024", "07:30"},
                                                 {"3°", "Nessuno", "", "10", "03/06/2024", "07:30"}}},
                                           Caso{"TenthsAloneShowNoDigitBeforeTheSeparator",
                                                {{2, "Lampo", "3", "07/07/2024 12:00:00", "0", "4"}},
                                                {{"1°", "Lampo", ",4", "3", "07/07/2024", "12:00"}}}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST_F(GrigliaClassifica, ColumnsAlignRightButTheNameAndTheDialogTakesTheColumnsWidths) {
    scrivi({1, "Ada", "70", "01/03/2026 20:05:00", "12", "0"});
    const Vista v = mostra();
    // The widths as set, read back in column order.
    const std::array<double, 6> larghezze = {1150, 2200, 1000, 800, 1400, 1000};
    EXPECT_EQ(v.larghezze, larghezze);
    EXPECT_EQ(v.larghezzaDialogo, 7550 + 580);
    EXPECT_EQ(v.altezzaDialogo, 6345) << "the height keeps its design value";
    EXPECT_EQ(v.altezzaGriglia, 3200);
    const std::array<int, 6> allineamenti = {1, 0, 1, 1, 1, 1};
    EXPECT_EQ(v.allineamenti, allineamenti);
    for (int c = 0; c < 6; ++c) {
        const Qt::Alignment orizzontale = v.allineamentoDati[size_t(c)] & Qt::AlignHorizontal_Mask;
        EXPECT_EQ(orizzontale, c == 1 ? Qt::AlignLeft : Qt::AlignRight) << "column " << c << " of the rows";
        // The header keeps its leading blanks, left as the grid has it.
        EXPECT_EQ(v.allineamentoIntestazione[size_t(c)] & Qt::AlignHorizontal_Mask, Qt::AlignLeft)
            << "column " << c << " of the header";
    }
}

// Two copies of the game on one store: each showing of the dialog reads the
// store afresh, so the other copy's result shows in this copy's next dialog.
TEST_F(GrigliaClassifica, EachShowingReadsWhatAnotherCopyEnteredMeanwhile) {
    scrivi({1, "Questa", "70", "01/03/2026 20:05:00", "12", "0"});
    attese(mostra(), {{"1°", "Questa", "12,0", "70", "01/03/2026", "20:05"}});
    ASSERT_TRUE(testing_support::saveAsAnotherCopy(ps.store.filePath(ProgramState::app), [](QSettings& s) {
        s.setValue(QStringLiteral("Giocatori/2/Nome"), QStringLiteral("Altra"));
        s.setValue(QStringLiteral("Giocatori/2/Mosse"), QStringLiteral("50"));
        s.setValue(QStringLiteral("Giocatori/2/Data"), QStringLiteral("02/03/2026 09:15:00"));
        s.setValue(QStringLiteral("Giocatori/2/Secondi"), QStringLiteral("11"));
        s.setValue(QStringLiteral("Giocatori/2/Decimi"), QStringLiteral("5"));
    }));
    attese(mostra(), {{"1°", "Altra", "11,5", "50", "02/03/2026", "09:15"},
                      {"2°", "Questa", "12,0", "70", "01/03/2026", "20:05"}});
}

struct Locale {
    QLocale locale;
    Riga riga;
};

void PrintTo(const Locale& l, std::ostream* os) { *os << l.locale.name().toStdString(); }

class LocaleGriglia : public GrigliaClassifica, public ::testing::WithParamInterface<Locale> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam().locale); }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

// Written in the user's locale and shown in it: decimal separator, date
// order, the short time with its day half where the locale has one.
TEST_P(LocaleGriglia, TimeDateAndTimeOfDayFollowTheUsersLocale) {
    scrivi({3, "Ada", "143", rt::textOf(QDateTime(QDate(2026, 3, 1), QTime(20, 5, 9))), rt::textOf(12.0f), "3"});
    attese(mostra(), {GetParam().riga});
}

INSTANTIATE_TEST_SUITE_P(Locali, LocaleGriglia,
                         ::testing::Values(Locale{QLocale(QLocale::Italian, QLocale::Italy),
                                                  {"1°", "Ada", "12,3", "143", "01/03/2026", "20:05"}},
                                           Locale{QLocale(QLocale::English, QLocale::UnitedStates),
                                                  {"1°", "Ada", "12.3", "143", "3/1/2026", "8:05 PM"}},
                                           Locale{QLocale(QLocale::German, QLocale::Germany),
                                                  {"1°", "Ada", "12,3", "143", "01.03.2026", "20:05"}}),
                         [](const ::testing::TestParamInfo<Locale>& i) { return i.param.locale.name().toStdString(); });

struct Guasto {
    const char* nome;
    Risultato salvato;
    Riga riga;
};

void PrintTo(const Guasto& g, std::ostream* os) { *os << g.nome; }

class ValoriGuasti : public GrigliaClassifica, public ::testing::WithParamInterface<Guasto> {};

// A hand-edited or foreign settings file: each value that is no number in
// the user's locale, or no date in any form that leaves it one reading (the
// 5th of June in figures, month first, is no date for an Italian player),
// reads as its key's default, and the dialog opens with the rest of the table
// as it stands.
TEST_P(ValoriGuasti, ReadAsTheirDefaultsAndTheDialogStillOpens) {
    // A sound result faster than any broken one, so it stands first.
    scrivi({1, "Buono", "40", "09/09/2024 09:09:00", "3", "1"});
    scrivi(GetParam().salvato);
    attese(mostra(), {{"1°", "Buono", "3,1", "40", "09/09/2024", "09:09"}, GetParam().riga});
}

INSTANTIATE_TEST_SUITE_P(Casi, ValoriGuasti,
                         ::testing::Values(Guasto{"EveryKeyIsWords",
                                                  {2, "Rovinato", "molte", "ieri", "dodici", "tre"},
                                                  {"2°", "Rovinato", "", "0", "30/12/1899", "00:00"}},
                                           Guasto{"MovesTooLargeForThirtyTwoBits",
                                                  {2, "Troppe", "99999999999", "01/01/2024 01:01:00", "5", "0"},
                                                  {"2°", "Troppe", "5,0", "0", "01/01/2024", "01:01"}},
                                           Guasto{"AnEmptyText",
                                                  {2, "Vuoto", "", "", "", ""},
                                                  {"2°", "Vuoto", "", "0", "30/12/1899", "00:00"}},
                                           Guasto{"ADecimalPointWhereTheLocaleHasAComma",
                                                  {2, "Punto", "20", "01/01/2024 01:01:00", "12.5", "0"},
                                                  {"2°", "Punto", "", "20", "01/01/2024", "01:01"}},
                                           Guasto{"InfinityAndNotANumber",
                                                  {2, "Infinito", "20", "01/01/2024 01:01:00", "inf", "nan"},
                                                  {"2°", "Infinito", "", "20", "01/01/2024", "01:01"}},
                                           Guasto{"SecondsBeyondSinglePrecision",
                                                  {2, "Enorme", "20", "01/01/2024 01:01:00", "1e39", "0"},
                                                  {"2°", "Enorme", "", "20", "01/01/2024", "01:01"}},
                                           // Not broken: an earlier run or another program may have written it.
                                           Guasto{"ADateInTheIsoFormReadsAsItsDate",
                                                  {2, "Iso", "20", "2024-05-06T10:20:30", "40", "0"},
                                                  {"2°", "Iso", "40,0", "20", "06/05/2024", "10:20"}},
                                           Guasto{"ADateInTheAmericanForm",
                                                  {2, "Americano", "20", "5/6/2024 10:20:30 AM", "40", "0"},
                                                  {"2°", "Americano", "40,0", "20", "30/12/1899", "00:00"}},
                                           Guasto{"ADayThatDoesNotExist",
                                                  {2, "Febbraio", "20", "31/02/2024 10:00:00", "40", "0"},
                                                  {"2°", "Febbraio", "40,0", "20", "30/12/1899", "00:00"}}),
                         [](const ::testing::TestParamInfo<Guasto>& i) { return std::string(i.param.nome); });

}  // namespace
