// The ranking table: reading with defaults, the tenths rule, sorting, the
// thresholds, the slot a result takes and the text forms it is stored in.

#include "options/classifica.h"
#include "runtime/convert.h"
#include "support/fixture.h"
#include "support/locale_environment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <gtest/gtest.h>

#include <functional>

using namespace scorrino;
using testing_support::LocaleEnvironment;
using testing_support::ProgramState;

namespace {

// One slot's values as the texts that go into the store, so a test can also plant malformed ones
// such as "dodici" or "2,5". A field left null means its key is not written at all.
struct Risultato {
    QString nome;
    QString mosse;
    QString data;
    QString secondi;
    QString decimi;
};

class ClassificaTest : public ::testing::Test {
protected:
    void scrivi(int slot, const Risultato& r) {
        const QString s = sezioneGiocatore(slot);
        if (!r.nome.isNull()) stato.stored(s, QStringLiteral("Nome"), r.nome);
        if (!r.mosse.isNull()) stato.stored(s, QStringLiteral("Mosse"), r.mosse);
        if (!r.data.isNull()) stato.stored(s, QStringLiteral("Data"), r.data);
        if (!r.secondi.isNull()) stato.stored(s, QStringLiteral("Secondi"), r.secondi);
        if (!r.decimi.isNull()) stato.stored(s, QStringLiteral("Decimi"), r.decimi);
    }
    static QDateTime quando(int giorno) { return QDateTime(QDate(2026, 12, giorno), QTime(10, 0, 0)); }
    static QString data(int giorno) { return rt::textOf(quando(giorno)); }
    TabellaClassifica leggi() { return classifica.leggiClassifica(stato.store, ProgramState::app); }
    static QString nome(const TabellaClassifica& t, int r) { return std::get<QString>(t.righe[size_t(r)][0]); }
    static int32_t mosse(const TabellaClassifica& t, int r) { return std::get<int32_t>(t.righe[size_t(r)][1]); }

    void altraCopia(const std::function<void(QSettings&)>& cambia) {
        ASSERT_TRUE(testing_support::saveAsAnotherCopy(stato.store.filePath(ProgramState::app), cambia));
    }
    static void risultatoDi(QSettings& s, int slot, const char* nome, int mosse, const char* data, int secondi) {
        const QString sezione = QStringLiteral("Giocatori/%1/").arg(slot);
        s.setValue(sezione + QStringLiteral("Nome"), QString::fromUtf8(nome));
        s.setValue(sezione + QStringLiteral("Mosse"), QString::number(mosse));
        s.setValue(sezione + QStringLiteral("Data"), QString::fromUtf8(data));
        s.setValue(sezione + QStringLiteral("Secondi"), QString::number(secondi));
        s.setValue(sezione + QStringLiteral("Decimi"), QStringLiteral("0"));
    }

    ProgramState stato;
    Classifica classifica;
};

TEST_F(ClassificaTest, NewStoreGivesOnlyTheHeaderAndThresholdsThatLetEveryGameIn) {
    const TabellaClassifica t = leggi();
    classifica.sogliaMosse(t);
    EXPECT_EQ(t.k, 0);
    EXPECT_EQ(std::get<QString>(t.righe[0][0]), QStringLiteral("   Nome"));
    EXPECT_EQ(std::get<QString>(t.righe[0][1]), QStringLiteral(" Mosse"));
    EXPECT_EQ(std::get<QString>(t.righe[0][2]), QStringLiteral("    Data"));
    EXPECT_EQ(std::get<QString>(t.righe[0][3]), QStringLiteral("  Tempo"));
    EXPECT_FALSE(classifica.ClassificaPiena);
    EXPECT_EQ(classifica.TempoPeggiore, 2147483648.0f);
    EXPECT_EQ(classifica.MossePeggiori, LimiteMassimo);
}

// Slots 2, 5 and 7 share 12.0 seconds: 60 moves puts Pochi first, then day 19 puts Presto before
// Tardi, both with 70 moves. Lento follows with 50.3. The five slots without a name give no row,
// so k is 5.
TEST_F(ClassificaTest, SortsByTimeThenMovesThenDateAndDropsFreeSlots) {
    scrivi(2, {"Tardi", "70", data(20), "12", "0"});
    scrivi(4, {"Lento", "90", data(1), "50", "3"});
    scrivi(5, {"Presto", "70", data(19), "12", "0"});
    scrivi(7, {"Pochi", "60", data(25), "12", "0"});
    scrivi(9, {"Senza tempo", "10", data(2), "0", "0"});
    const TabellaClassifica t = leggi();
    ASSERT_EQ(t.k, 5);
    EXPECT_EQ(nome(t, 1), "Pochi");
    EXPECT_EQ(nome(t, 2), "Presto");
    EXPECT_EQ(nome(t, 3), "Tardi");
    EXPECT_EQ(nome(t, 4), "Lento");
    EXPECT_EQ(nome(t, 5), "Senza tempo");
    // An untimed row carries a text in the time column where timed rows carry a float, so reading
    // it as a float would throw.
    EXPECT_EQ(std::get<QString>(t.righe[5][3]), QStringLiteral("z"));
    EXPECT_FLOAT_EQ(std::get<float>(t.righe[4][3]), 50.3f);
    // A named slot without a time counts as the longest time.
    EXPECT_EQ(classifica.TempoPeggiore, float(LimiteMassimo));
    // The arrays are indexed by slot, not by rank: Senza tempo is row 5 of the table but entry 9
    // here.
    EXPECT_EQ(classifica.TempiClassifica[9], float(LimiteMassimo));
    EXPECT_FALSE(classifica.ClassificaPiena);
}

struct CasoDecimi {
    const char* decimi;
    float tempo;
};

class DecimiTest : public ClassificaTest, public ::testing::WithParamInterface<CasoDecimi> {};

TEST_P(DecimiTest, TenthsOutsideZeroToTenCountAsNone) {
    scrivi(1, {"Anna", "50", data(3), "20", GetParam().decimi});
    leggi();
    EXPECT_FLOAT_EQ(classifica.TempiClassifica[1], GetParam().tempo) << "Decimi " << GetParam().decimi;
}

INSTANTIATE_TEST_SUITE_P(Casi, DecimiTest,
                         ::testing::Values(CasoDecimi{"10", 21.0f}, CasoDecimi{"11", 20.0f}, CasoDecimi{"-1", 20.0f},
                                           CasoDecimi{"3", 20.3f}, CasoDecimi{"2,5", 20.2f}, CasoDecimi{"9,6", 21.0f}));

// A name alone is enough to keep a row. Unreadable seconds and tenths both become 0, which counts
// as no time, so Rovinato sorts after Buono although it sits in the lower slot.
TEST_F(ClassificaTest, ValuesThatAreNoNumbersReadAsTheirDefaults) {
    scrivi(1, {"Rovinato", "molte", "ieri", "dodici", "x"});
    scrivi(2, {"Buono", "40", data(4), "30", "1"});
    const TabellaClassifica t = leggi();
    ASSERT_EQ(t.k, 2);
    EXPECT_EQ(nome(t, 1), "Buono");
    EXPECT_EQ(nome(t, 2), "Rovinato");
    EXPECT_EQ(mosse(t, 2), 0);
    EXPECT_EQ(classifica.DateClassifica[1], rt::dateTimeZero());
    EXPECT_EQ(classifica.TempiClassifica[1], float(LimiteMassimo));
}

TEST_F(ClassificaTest, FullTableThresholdsComeFromTheLastSortedRow) {
    for (int n = 1; n <= 10; ++n)
        scrivi(n, {QStringLiteral("G%1").arg(n), QString::number(100 + n), data(n), QString::number(10 + n % 5), "0"});
    const TabellaClassifica t = leggi();
    classifica.sogliaMosse(t);
    EXPECT_TRUE(classifica.ClassificaPiena);
    EXPECT_EQ(t.k, 10);
    EXPECT_FLOAT_EQ(classifica.TempoPeggiore, 14.0f);
    // The longest time, 14, is shared by slots 4 and 9: the most moves stand last.
    EXPECT_EQ(classifica.MossePeggiori, 109);
    EXPECT_EQ(nome(t, 10), "G9");
}

TEST_F(ClassificaTest, FirstResultGoesToSlotOneAndWritesOnlyItsSection) {
    leggi();
    const QDateTime quando(QDate(2026, 12, 21), QTime(18, 30, 15, 250));
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Marta", 143, quando, 12.3f));
    EXPECT_EQ(stato.read("Giocatori\\1", "Nome"), "Marta");
    EXPECT_EQ(stato.read("Giocatori\\1", "Mosse"), "143");
    EXPECT_EQ(stato.read("Giocatori\\1", "Secondi"), "12");
    EXPECT_EQ(stato.read("Giocatori\\1", "Decimi"), "3");
    EXPECT_FALSE(stato.hasKey("Giocatori\\2", "Nome"));

    Classifica poi;
    poi.leggiClassifica(stato.store, ProgramState::app);
    EXPECT_EQ(poi.NomiClassifica[1], "Marta");
    EXPECT_FLOAT_EQ(poi.TempiClassifica[1], 12.3f);
    EXPECT_EQ(poi.DateClassifica[1], QDateTime(QDate(2026, 12, 21), QTime(18, 30, 15)));

    ASSERT_TRUE(poi.InserisciRisultato(stato.store, ProgramState::app, "Bruno", 200, quando, 40.0f));
    EXPECT_EQ(stato.read("Giocatori\\2", "Nome"), "Bruno");
}

// The slots are kept as texts because they are appended both to the section name and to "Lento" to
// form the expected player.
struct CasoSostituzione {
    const char* mosse4;
    const char* mosse9;
    const char* sostituito;
    const char* tenuto;
};

class SostituzioneTest : public ClassificaTest, public ::testing::WithParamInterface<CasoSostituzione> {};

// The new result takes the place of the row that stands last: the longest
// time, then the most moves, then the lowest slot. Replacing another slot of
// the same time would drop a better result and keep a worse one.
TEST_P(SostituzioneTest, FullTableReplacesTheLastRowOfTheLongestTime) {
    const CasoSostituzione& c = GetParam();
    for (int n = 1; n <= 10; ++n) scrivi(n, {QStringLiteral("G%1").arg(n), "50", data(n), "20", "0"});
    scrivi(4, {"Lento4", c.mosse4, data(4), "95", "2"});
    scrivi(9, {"Lento9", c.mosse9, data(9), "95", "2"});
    leggi();
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Nuovo", 30, quando(22), 15.5f));
    EXPECT_EQ(stato.read(QStringLiteral("Giocatori\\") + c.sostituito, "Nome"), "Nuovo");
    EXPECT_EQ(stato.read(QStringLiteral("Giocatori\\") + c.tenuto, "Nome"), QStringLiteral("Lento") + c.tenuto);
}

// In the first two cases the slot with 999 moves goes. In the third, time and moves are equal and
// slot 4 goes for being the lowest; the dates, day 4 against day 9, do not decide.
INSTANTIATE_TEST_SUITE_P(Casi, SostituzioneTest,
                         ::testing::Values(CasoSostituzione{"10", "999", "9", "4"},
                                           CasoSostituzione{"999", "10", "4", "9"},
                                           CasoSostituzione{"70", "70", "4", "9"}));

// Slots 6 and 8 both count as the longest time, with equal moves, so the lower one is replaced. In
// memory slot 8 holds the limit value; the last two checks make sure that this never reaches the
// store in place of 0.
TEST_F(ClassificaTest, FullTableReplacesANamedSlotWithoutATimeAndWritesUntimedSlotsAsZero) {
    for (int n = 1; n <= 10; ++n) scrivi(n, {QStringLiteral("G%1").arg(n), "50", data(n), "20", "0"});
    scrivi(6, {"Senza", "50", data(6), "0", "0"});
    scrivi(8, {"AncheSenza", "50", data(8), "0", "0"});
    leggi();
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Nuovo", 30, quando(22), 15.5f));
    EXPECT_EQ(stato.read("Giocatori\\6", "Nome"), "Nuovo");
    EXPECT_EQ(stato.read("Giocatori\\8", "Nome"), "AncheSenza");
    EXPECT_EQ(stato.read("Giocatori\\8", "Secondi"), "0");
    EXPECT_EQ(stato.read("Giocatori\\8", "Decimi"), "0");
}

TEST_F(ClassificaTest, ANameOfAnyCharactersIsStoredUnchangedAndTouchesNoOtherKey) {
    const QString strano = QStringLiteral("Zoë 🎲 = [Form] \\ Giocatori\\2\nNome=Intruso; \"x\", y") +
                           QString(4000, QLatin1Char('w'));
    leggi();
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, strano, 77, quando(5), 33.3f));
    Classifica poi;
    const TabellaClassifica t = poi.leggiClassifica(stato.store, ProgramState::app);
    ASSERT_EQ(t.k, 1);
    EXPECT_EQ(poi.NomiClassifica[1], strano);
    EXPECT_TRUE(poi.NomiClassifica[2].isEmpty());
    EXPECT_FALSE(stato.hasKey("Form", "Nome"));
}

class LocaleClassificaTest : public ClassificaTest, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam()); }
    // The default locale belongs to the whole process, so it is put back for later tests that read
    // texts such as "2,5".
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
};

TEST_P(LocaleClassificaTest, WrittenResultsReadBackTheSame) {
    leggi();
    const QDateTime quando(QDate(2026, 3, 4), QTime(21, 7, 9));
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Lia", 98, quando, 7.9f));
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Ugo", 32767, quando, 1234.5f));
    Classifica poi;
    const TabellaClassifica t = poi.leggiClassifica(stato.store, ProgramState::app);
    ASSERT_EQ(t.k, 2);
    EXPECT_FLOAT_EQ(poi.TempiClassifica[1], 7.9f);
    EXPECT_FLOAT_EQ(poi.TempiClassifica[2], 1234.5f);
    EXPECT_EQ(poi.MosseClassifica[2], 32767);
    EXPECT_EQ(poi.DateClassifica[1], quando);
}

INSTANTIATE_TEST_SUITE_P(Locali, LocaleClassificaTest,
                         ::testing::Values(QLocale(QLocale::Italian, QLocale::Italy),
                                           QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany)));

TEST_F(ClassificaTest, AStoreThatCannotBeWrittenReportsIt) {
    // The settings file's place is taken by a folder: no one can write it,
    // not even root.
    ASSERT_TRUE(QDir().mkpath(stato.store.filePath(ProgramState::app)));
    rt::SettingsStore bloccato(stato.dir.path());
    classifica.leggiClassifica(bloccato, ProgramState::app);
    EXPECT_FALSE(classifica.InserisciRisultato(bloccato, ProgramState::app, "Ada", 10, quando(1), 5.0f));
}

}  // namespace

namespace {

// Two copies of the game on one store: this one read the table when its
// dialog opened, the other entered a result since. Before this one enters
// its own, it reads the table again: the other's result stays, and this one
// takes the next free slot.
TEST_F(ClassificaTest, AResultAnotherCopyEnteredMeanwhileIsKept) {
    scrivi(1, {"Prima", "50", data(1), "40", "0"});
    leggi();
    altraCopia([](QSettings& s) { risultatoDi(s, 2, "Altra", 60, "02/12/2026 10:00:00", 30); });
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Questa", 70, quando(3), 20.0f));
    EXPECT_EQ(stato.read("Giocatori\\1", "Nome"), "Prima");
    EXPECT_EQ(stato.read("Giocatori\\2", "Nome"), "Altra");
    EXPECT_EQ(stato.read("Giocatori\\2", "Secondi"), "30");
    EXPECT_EQ(stato.read("Giocatori\\3", "Nome"), "Questa");
    EXPECT_EQ(stato.read("Giocatori\\3", "Mosse"), "70");
    // What the table holds now is what the next dialog shows.
    EXPECT_EQ(classifica.NomiClassifica[2], "Altra");
    EXPECT_EQ(classifica.NomiClassifica[3], "Questa");
}

struct CasoTabellaPiena {
    float secondi;
    const char* slot5;  // the name slot 5 holds afterwards
    const char* slot8;  // and slot 8
};

class TabellaPienaTest : public ClassificaTest, public ::testing::WithParamInterface<CasoTabellaPiena> {};

// A full table as this copy read it: nine results of 20 s and one of 95 s in
// slot 5. The other copy then put a result of 15 s in slot 5: the slowest is
// now slot 8 (20 s, and the most moves among them). The new result enters
// only if it beats the ten stored now, and takes the place of the slowest
// of those.
TEST_P(TabellaPienaTest, TheResultMustBeatTheTenStoredNow) {
    for (int n = 1; n <= 10; ++n) scrivi(n, {QStringLiteral("G%1").arg(n), n == 8 ? "60" : "50", data(n), "20", "0"});
    scrivi(5, {"Lento", "50", data(5), "95", "0"});
    leggi();
    ASSERT_FLOAT_EQ(classifica.TempoPeggiore, 95.0f);
    altraCopia([](QSettings& s) { risultatoDi(s, 5, "Altra", 40, "05/12/2026 10:00:00", 15); });
    ASSERT_TRUE(
        classifica.InserisciRisultato(stato.store, ProgramState::app, "Questa", 30, quando(22), GetParam().secondi));
    EXPECT_EQ(stato.read("Giocatori\\5", "Nome"), QString::fromUtf8(GetParam().slot5));
    EXPECT_EQ(stato.read("Giocatori\\8", "Nome"), QString::fromUtf8(GetParam().slot8));
    for (int n : {1, 2, 3, 4, 6, 7, 9, 10})
        EXPECT_EQ(stato.read(sezioneGiocatore(n), "Nome"), QStringLiteral("G%1").arg(n));
}

INSTANTIATE_TEST_SUITE_P(Casi, TabellaPienaTest,
                         ::testing::Values(CasoTabellaPiena{40.0f, "Altra", "G8"},
                                           CasoTabellaPiena{18.0f, "Altra", "Questa"}));

// A stored date that reads in no form: reads as no date, as the key's
// default does, and is written back as it stands when the table is saved.
// One written under a locale whose order leaves two readings reads again
// once that locale is back.
TEST_F(ClassificaTest, ADateThatReadsInNoFormIsWrittenBackAsItStands) {
    const LocaleEnvironment nessuno("");
    const QString tedesca = QStringLiteral("05.06.2026 14:05:09");
    scrivi(1, {"Rovinata", "40", "ieri sera, forse", "30", "0"});
    scrivi(2, {"Tedesca", "45", tedesca, "31", "0"});
    leggi();
    EXPECT_EQ(classifica.DateClassifica[1], rt::dateTimeZero());
    EXPECT_EQ(classifica.DateClassifica[2], rt::dateTimeZero());
    ASSERT_TRUE(classifica.InserisciRisultato(stato.store, ProgramState::app, "Nuovo", 30, quando(22), 15.5f));
    EXPECT_EQ(stato.read("Giocatori\\1", "Data"), "ieri sera, forse");
    EXPECT_EQ(stato.read("Giocatori\\2", "Data"), tedesca);
    EXPECT_EQ(stato.read("Giocatori\\3", "Data"), data(22));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Classifica poi;
    poi.leggiClassifica(stato.store, ProgramState::app);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(poi.DateClassifica[2], QDateTime(QDate(2026, 6, 5), QTime(14, 5, 9)));
    EXPECT_EQ(poi.DateClassifica[1], rt::dateTimeZero());
}

// A result saved under it_IT, the game started again under en_US: the date
// shows as the date it is, and the next save writes it in the English form.
TEST_F(ClassificaTest, ADateWrittenUnderAnotherLocaleKeepsItsDayAndIsRewrittenInTheCurrentForm) {
    const LocaleEnvironment nessuno("");
    scrivi(1, {"Anna", "40", "31/12/2026 02:21:57", "30", "0"});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    leggi();
    const QDateTime atteso(QDate(2026, 12, 31), QTime(2, 21, 57));
    EXPECT_EQ(classifica.DateClassifica[1], atteso);
    EXPECT_EQ(rt::formatShortDate(classifica.DateClassifica[1]), QStringLiteral("12/31/2026"));
    const bool scritto = classifica.InserisciRisultato(stato.store, ProgramState::app, "Bea", 30, quando(22), 15.5f);
    const QString data1 = stato.read("Giocatori\\1", "Data");
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ASSERT_TRUE(scritto);
    EXPECT_EQ(data1, QStringLiteral("12/31/2026 2:21:57 AM"));
    Classifica poi;
    poi.leggiClassifica(stato.store, ProgramState::app);
    EXPECT_EQ(poi.DateClassifica[1], atteso) << "read back under it_IT";
}

}  // namespace
