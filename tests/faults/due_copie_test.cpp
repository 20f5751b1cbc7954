// Two copies of the game on one settings folder, each a real process with a
// store of its own (copia_classifica): a player who started the game twice,
// or two sessions of one account. Both read the table before either enters
// its result; each result entered is kept, a result enters only if it beats
// the ten stored when it is entered, the close of one copy undoes nothing of
// the other's, and section "Form" is the last closer's. A copy that reads
// while the other holds the store's lock waits for it, and a copy that holds
// it for good holds up no one past the bound.

#include "options/classifica.h"
#include "runtime/settings_store.h"
#include "support/fixture.h"
#include "support/store_lock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

using testing_support::HeldByAnotherCopy;

const QString kApp = QStringLiteral("Nordavo\\Scorrino");
// Bounds on waiting for a copy, far above what it needs.
constexpr int kAttesaMs = 60000;

class Copia {
public:
    Copia(const QString& cartella, const QString& nome, int mosse, double secondi,
          std::optional<int> limiteMs = std::nullopt)
        : nome_(nome) {
        QStringList argomenti{cartella, nome, QString::number(mosse), QString::number(secondi)};
        if (limiteMs) argomenti << QString::number(*limiteMs);
        p_.setProgram(QStringLiteral(COPIA_CLASSIFICA));
        p_.setArguments(argomenti);
        p_.start();
        p_.waitForStarted(kAttesaMs);
    }
    ~Copia() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(kAttesaMs);
        }
    }
    Copia(const Copia&) = delete;
    Copia& operator=(const Copia&) = delete;

    // The copy's next line, or what it said on stderr when none came.
    QString riga() {
        QDeadlineTimer scadenza(kAttesaMs);
        while (!p_.canReadLine() && !scadenza.hasExpired()) {
            if (!p_.waitForReadyRead(int(std::max<qint64>(1, scadenza.remainingTime()))) &&
                p_.state() == QProcess::NotRunning)
                break;
        }
        if (!p_.canReadLine())
            return QStringLiteral("<no line from %1; it said: %2>")
                .arg(nome_, QString::fromUtf8(p_.readAllStandardError()));
        return QString::fromUtf8(p_.readLine()).trimmed();
    }
    void invia(const char* comando) {
        p_.write(comando);
        p_.write("\n");
        p_.waitForBytesWritten(kAttesaMs);
    }
    ::testing::AssertionResult finisce() {
        invia("fine");
        if (!p_.waitForFinished(kAttesaMs))
            return ::testing::AssertionFailure() << nome_.toStdString() << " did not end";
        if (p_.exitStatus() != QProcess::NormalExit || p_.exitCode() != 0)
            return ::testing::AssertionFailure() << nome_.toStdString() << " ended with " << p_.exitCode() << ": "
                                                 << p_.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }
    QString pid() const { return QString::number(p_.processId()); }

private:
    QString nome_;
    QProcess p_;
};

// What the store holds, read from a copy of its file that no QSettings of
// this process has seen: the names by slot, and section "Form".
struct Contenuto {
    std::map<int, QString> nomi;
    QString modo, nome;
};

Contenuto contenuto(const QString& cartella) {
    QTemporaryDir altrove;
    const QString copia = altrove.filePath(QStringLiteral("letto.ini"));
    QFile::copy(rt::SettingsStore(cartella).filePath(kApp), copia);
    QSettings s(copia, QSettings::IniFormat);
    Contenuto c;
    for (int n = 1; n <= 10; ++n) {
        const QString nome = s.value(QStringLiteral("Giocatori/%1/Nome").arg(n)).toString();
        if (!nome.isEmpty()) c.nomi[n] = nome;
    }
    c.modo = s.value(QStringLiteral("Form/Modo")).toString();
    c.nome = s.value(QStringLiteral("Form/Nome")).toString();
    return c;
}

std::string elenco(const std::map<int, QString>& nomi) {
    std::string s;
    for (const auto& [n, nome] : nomi) s += " " + std::to_string(n) + "=" + nome.toStdString();
    return s;
}

void risultato(rt::SettingsStore& store, int slot, const QString& nome, int mosse, int secondi) {
    const QString sezione = scorrino::sezioneGiocatore(slot);
    store.save(kApp, sezione, QStringLiteral("Nome"), nome);
    store.save(kApp, sezione, QStringLiteral("Mosse"), QString::number(mosse));
    store.save(kApp, sezione, QStringLiteral("Data"), QStringLiteral("01/12/2026 10:00:00"));
    store.save(kApp, sezione, QStringLiteral("Secondi"), QString::number(secondi));
    store.save(kApp, sezione, QStringLiteral("Decimi"), QStringLiteral("0"));
}

TEST(DueCopie, EnteringAtOnceKeepsBothResultsAndFormIsTheLastClosers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::map<int, QString> attesi;
    for (int giro = 1; giro <= 3; ++giro) {
        SCOPED_TRACE(::testing::Message() << "round " << giro);
        const QString nomeA = QStringLiteral("Anna %1").arg(giro), nomeB = QStringLiteral("Bruno %1").arg(giro);
        Copia a(dir.path(), nomeA, 40 + giro, 30 + giro);
        Copia b(dir.path(), nomeB, 50 + giro, 35 + giro);
        // Both have read the same table before either enters its result.
        const QString letto = QStringLiteral("letto %1 1").arg(2 * (giro - 1));
        ASSERT_EQ(a.riga(), letto);
        ASSERT_EQ(b.riga(), letto);
        a.invia("inserisci");
        b.invia("inserisci");
        ASSERT_EQ(a.riga(), QStringLiteral("inserito 1"));
        ASSERT_EQ(b.riga(), QStringLiteral("inserito 1"));

        // The copies close in turn, the order changing from round to round;
        // each close writes its own mode.
        Copia& prima = giro % 2 ? a : b;
        Copia& ultima = giro % 2 ? b : a;
        prima.invia("chiudi 1");
        ASSERT_EQ(prima.riga(), QStringLiteral("chiuso"));
        ultima.invia("chiudi 2");
        ASSERT_EQ(ultima.riga(), QStringLiteral("chiuso"));
        ASSERT_TRUE(a.finisce());
        ASSERT_TRUE(b.finisce());

        // Which slot each result took depends on which copy got the lock
        // first; that each is there does not.
        const Contenuto c = contenuto(dir.path());
        std::multiset<QString> visti, voluti;
        for (const auto& [n, nome] : c.nomi) visti.insert(nome);
        attesi[2 * giro - 1] = nomeA;
        attesi[2 * giro] = nomeB;
        for (const auto& [n, nome] : attesi) voluti.insert(nome);
        EXPECT_EQ(visti, voluti) << "the store holds" << elenco(c.nomi);
        EXPECT_EQ(c.modo, QStringLiteral("2")) << "section \"Form\" is not the last closer's";
        EXPECT_EQ(c.nome, giro % 2 ? nomeB : nomeA);
    }
}

// A full table as both copies read it: nine results of 20 s and one of 95 s
// in slot 5. Both have a result of 50 s, which beats that table. The first
// entered takes slot 5; the second, with more moves, no longer beats the ten
// stored then, and is not entered.
TEST(DueCopie, InAFullTableTheSecondResultMustBeatTheTenStoredWhenItIsEntered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        rt::SettingsStore store(dir.path());
        for (int n = 1; n <= 10; ++n) risultato(store, n, QStringLiteral("G%1").arg(n), 50, n == 5 ? 95 : 20);
        ASSERT_TRUE(store.flush(kApp));
    }
    Copia a(dir.path(), QStringLiteral("Anna"), 30, 50);
    Copia b(dir.path(), QStringLiteral("Bruno"), 40, 50);
    ASSERT_EQ(a.riga(), QStringLiteral("letto 10 1"));
    ASSERT_EQ(b.riga(), QStringLiteral("letto 10 1"));
    a.invia("inserisci");
    ASSERT_EQ(a.riga(), QStringLiteral("inserito 1"));
    b.invia("inserisci");
    ASSERT_EQ(b.riga(), QStringLiteral("inserito 1")) << "the store was written all the same";
    ASSERT_TRUE(a.finisce());
    ASSERT_TRUE(b.finisce());
    std::map<int, QString> attesi;
    for (int n = 1; n <= 10; ++n) attesi[n] = QStringLiteral("G%1").arg(n);
    attesi[5] = QStringLiteral("Anna");
    const Contenuto c = contenuto(dir.path());
    EXPECT_EQ(c.nomi, attesi) << "the store holds" << elenco(c.nomi);
}

// The other copy is in the middle of a save: it holds the store's lock, and
// the file on disk is cut short (as a save the disk cut short leaves it until
// the old file is put back). A copy that starts now reads only once the lock
// is let go, and so reads the whole file.
TEST(DueCopie, ACopyReadsOnlyOnceTheOtherHasLetGoAndReadsTheWholeFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = rt::SettingsStore(dir.path()).filePath(kApp);
    {
        rt::SettingsStore store(dir.path());
        for (int n = 1; n <= 3; ++n) risultato(store, n, QString(200, QChar(u'a' + n)), 50, 20 + n);
        ASSERT_TRUE(store.flush(kApp));
    }
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray intero = f.readAll();
    f.close();
    const auto scrivi = [&ini](const QByteArray& testo) {
        QFile out(ini);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(testo) == testo.size();
    };

    HeldByAnotherCopy altra(QFileInfo(ini).path());
    ASSERT_TRUE(scrivi(intero.left(intero.size() / 2)));
    Copia a(dir.path(), QStringLiteral("Anna"), 30, 10);
    const bool attende = testing_support::waitFor(
        [&] { return testing_support::descriptorsOn(QFileInfo(ini).path(), a.pid()) >= 1; }, kAttesaMs);
    ASSERT_TRUE(attende) << "the copy never went for the store's lock";
    ASSERT_TRUE(scrivi(intero));
    altra.release();
    EXPECT_EQ(a.riga(), QStringLiteral("letto 3 1"));
    ASSERT_TRUE(a.finisce());
}

// A copy that holds the store's lock for good (stopped in a debugger, hung)
// holds up no one past the bound: the other reads, enters its result and
// closes.
TEST(DueCopie, ACopyThatNeverLetsGoHoldsUpNoOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = rt::SettingsStore(dir.path()).filePath(kApp);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    const HeldByAnotherCopy ferma(QFileInfo(ini).path());
    Copia a(dir.path(), QStringLiteral("Anna"), 30, 10, 100);
    ASSERT_EQ(a.riga(), QStringLiteral("letto 0 1"));
    a.invia("inserisci");
    ASSERT_EQ(a.riga(), QStringLiteral("inserito 1"));
    a.invia("chiudi 1");
    ASSERT_EQ(a.riga(), QStringLiteral("chiuso"));
    ASSERT_TRUE(a.finisce());
    const Contenuto c = contenuto(dir.path());
    EXPECT_EQ(c.nomi, (std::map<int, QString>{{1, QStringLiteral("Anna")}}));
    EXPECT_EQ(c.modo, QStringLiteral("1"));
}

}  // namespace
