// The program killed while it saves. The save loop (salva_ciclo) enters
// result after result in the ranking and writes section "Form" after each,
// on the real store; it is killed with SIGKILL at a moment drawn at random
// (from a fixed seed, see semeUccisioni), 200 times over, each time started
// again on the same folder. After every kill
// the store must hold one whole generation of each part (the file as it was
// before the save, or as the save wrote it), no result entered before may be
// missing, and nothing may go back.

#include "faults/generazione.h"
#include "options/classifica.h"
#include "options/impostazioni.h"
#include "runtime/convert.h"
#include "runtime/settings_store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace {

using faults::kApp;
using faults::kForm;

constexpr int kUccisioni = 200;
// About 220 KB of store: one save takes a good part of the loop's time, so
// most kills land inside a write rather than between two.
constexpr int kLunghezzaNome = 20000;
// The kill comes up to 30 ms after the loop has reported none, one or two
// saves of this run: wherever a slow build (the sanitizers') has got to, some
// kills land in the first save and some in later ones. Six seconds of
// waiting over the 200 kills at the very worst, three on average.
constexpr int kRitardoMassimoUs = 30000;
// Bounds on waiting for the loop, far above what it needs.
constexpr int kAttesaMs = 60000;

// The seed of the kill moments. Every run, on every machine, draws the
// same ones, so that two runs test the same thing; a long soak sets other
// seeds through the environment, and a failure names the seed to repeat.
constexpr unsigned kSemeFisso = 20240506;
constexpr const char* kVariabileSeme = "SCORRINO_SEME_UCCISIONI";

unsigned semeUccisioni() {
    bool ok = false;
    const unsigned seme = qEnvironmentVariable(kVariabileSeme).toUInt(&ok);
    if (qEnvironmentVariableIsSet(kVariabileSeme) && !ok)
        ADD_FAILURE() << kVariabileSeme << " is no seed: \"" << qEnvironmentVariable(kVariabileSeme).toStdString()
                      << "\"";
    return ok ? seme : kSemeFisso;
}

const char* const kChiaviForm[] = {"Left", "Top",   "Width", "Height",        "Nome",
                                   "Modo", "Varie", "File",  "Colore Sfondo", "Colore Bordo"};
const char* const kChiaviRisultato[] = {"Nome", "Mosse", "Data", "Secondi", "Decimi"};

// What the loop reported before it died.
struct Resoconto {
    std::optional<int32_t> pronto;
    int32_t classifica = 0;  // highest "classifica g" line, 0 for none
    int32_t form = 0;        // highest "form g" line, 0 for none
    int salvataggi = 0;      // "classifica" and "form" lines
    QString estraneo;        // any line that is none of these
};

void leggiRighe(QProcess& p, Resoconto& r) {
    while (p.canReadLine()) {
        const QString riga = QString::fromUtf8(p.readLine()).trimmed();
        const QStringList parti = riga.split(QLatin1Char(' '));
        bool ok = parti.size() == 2;
        const int32_t g = ok ? parti[1].toInt(&ok) : 0;
        if (!ok) {
            r.estraneo += riga + QLatin1Char('\n');
        } else if (parti[0] == QLatin1String("pronto")) {
            r.pronto = g;
        } else if (parti[0] == QLatin1String("classifica")) {
            r.classifica = std::max(r.classifica, g);
            ++r.salvataggi;
        } else if (parti[0] == QLatin1String("form")) {
            r.form = std::max(r.form, g);
            ++r.salvataggi;
        } else {
            r.estraneo += riga + QLatin1Char('\n');
        }
    }
}

// Starts the loop on the folder; nothing is read yet.
void avvia(QProcess& p, const QString& cartella, std::optional<int> generazioni = std::nullopt) {
    QStringList argomenti{cartella, QString::number(kLunghezzaNome)};
    if (generazioni) argomenti << QString::number(*generazioni);
    p.setProgram(QStringLiteral(SALVA_CICLO));
    p.setArguments(argomenti);
    p.start();
}

// Reads the loop's reports until the condition holds, within the bound.
template <class Condizione>
bool attendi(QProcess& p, Resoconto& r, Condizione condizione) {
    QDeadlineTimer scadenza(kAttesaMs);
    while (!condizione() && !scadenza.hasExpired()) {
        if (!p.canReadLine() && !p.waitForReadyRead(int(std::max<qint64>(1, scadenza.remainingTime())))) {
            if (p.state() == QProcess::NotRunning) break;
            continue;
        }
        leggiRighe(p, r);
    }
    return condizione();
}

// The two generations the store holds: of the latest result in the ranking
// and of section "Form" (0 for a part never written).
struct Generazioni {
    int32_t classifica = 0;
    int32_t form = 0;
};

// Reads the store as the next start of the game would, and checks that
// everything in it is whole and consistent. Gives the generations found.
::testing::AssertionResult storeIntero(const QString& cartella, Generazioni& trovate) {
    const QString percorso = rt::SettingsStore(cartella).filePath(kApp);
    if (!QFileInfo::exists(percorso)) {
        trovate = {};
        return ::testing::AssertionSuccess() << "no store yet";
    }
    QSettings grezzo(percorso, QSettings::IniFormat);
    const QStringList chiavi = grezzo.allKeys();
    if (grezzo.status() != QSettings::NoError)
        return ::testing::AssertionFailure() << "QSettings reads the store with status " << int(grezzo.status());

    rt::SettingsStore store(cartella);
    scorrino::Classifica classifica;
    classifica.leggiClassifica(store, kApp);
    int32_t r = 0;
    int nominati = 0;
    for (int n = 1; n <= 10; ++n) {
        if (classifica.NomiClassifica[size_t(n)].isEmpty()) continue;
        ++nominati;
        r = std::max(r, classifica.MosseClassifica[size_t(n)]);
    }
    const QString fs = store.read(kApp, kForm, scorrino::kChiaveColoreSfondo, QStringLiteral("0"));
    bool ok = false;
    const int32_t f = fs.toInt(&ok);
    if (!ok) return ::testing::AssertionFailure() << "\"Colore Sfondo\" reads \"" << fs.toStdString() << "\"";

    // A result is written with its own save and "Form" after it: the options
    // are of the latest result's generation, or older when a kill came
    // between the two saves.
    if (f > r)
        return ::testing::AssertionFailure() << "the latest result is of generation " << r << " but \"Form\" of " << f;
    if (nominati != std::min(r, 10))
        return ::testing::AssertionFailure() << nominati << " slots hold a name after " << r << " results";

    // The results entered so far, the latest ten of them, each one whole.
    std::set<int32_t> generazioni;
    std::set<QString> attese;
    for (int n = 1; n <= 10; ++n) {
        if (classifica.NomiClassifica[size_t(n)].isEmpty()) continue;
        const int32_t g = classifica.MosseClassifica[size_t(n)];
        generazioni.insert(g);
        if (classifica.NomiClassifica[size_t(n)] != faults::nomeDi(g, kLunghezzaNome))
            return ::testing::AssertionFailure()
                   << "slot " << n << " (moves " << g << ") holds a name of "
                   << classifica.NomiClassifica[size_t(n)].size() << " characters that is not generation " << g
                   << "'s: \"" << classifica.NomiClassifica[size_t(n)].left(40).toStdString() << "...\"";
        if (classifica.DateClassifica[size_t(n)] != faults::dataDi(g))
            return ::testing::AssertionFailure() << "slot " << n << " of generation " << g << " has the date "
                                                 << rt::textOf(classifica.DateClassifica[size_t(n)]).toStdString();
        if (classifica.TempiClassifica[size_t(n)] != faults::tempoDi(g))
            return ::testing::AssertionFailure()
                   << "slot " << n << " of generation " << g << " has the time "
                   << classifica.TempiClassifica[size_t(n)] << " instead of " << faults::tempoDi(g);
        for (const char* k : kChiaviRisultato)
            attese.insert(QStringLiteral("Giocatori/%1/%2").arg(n).arg(QLatin1String(k)));
    }
    for (int32_t g = std::max(1, r - 9); g <= r; ++g)
        if (!generazioni.count(g))
            return ::testing::AssertionFailure() << "the result of generation " << g << " is lost; the latest is " << r;

    if (f > 0) {
        for (const char* k : kChiaviForm) attese.insert(QStringLiteral("Form/") + QLatin1String(k));
        auto diverso = [&](const QString& chiave, const QString& atteso) -> std::optional<std::string> {
            const QString letto = store.read(kApp, kForm, chiave, QStringLiteral("<missing>"));
            if (letto == atteso) return std::nullopt;
            return "\"" + chiave.toStdString() + "\" of generation " + std::to_string(f) + " reads \"" +
                   letto.left(60).toStdString() + "\"";
        };
        for (const auto& errore : {diverso(scorrino::kChiaveColoreBordo, rt::textOf(faults::coloreBordoDi(f))),
                                   diverso(scorrino::kChiaveNome, faults::nomeDi(f, kLunghezzaNome)),
                                   diverso(scorrino::kChiaveModo, rt::textOf(int32_t(faults::modoDi(f)))),
                                   diverso(scorrino::kChiaveVarie, rt::textOf(int32_t(faults::varieDi(f)))),
                                   diverso(scorrino::kChiaveFile, faults::fileDi(f))})
            if (errore) return ::testing::AssertionFailure() << *errore;
    }
    const std::set<QString> presenti(chiavi.begin(), chiavi.end());
    if (presenti != attese) {
        auto msg = ::testing::AssertionFailure() << "the store's keys are not those of generation " << r << ":";
        for (const QString& k : attese)
            if (!presenti.count(k)) msg << " missing " << k.toStdString();
        for (const QString& k : presenti)
            if (!attese.count(k)) msg << " extra " << k.left(60).toStdString();
        return msg;
    }
    trovate = {r, f};
    return ::testing::AssertionSuccess();
}

// Files in the store's folder other than the store itself.
QStringList estranei(const QString& cartella) {
    const QFileInfo store(rt::SettingsStore(cartella).filePath(kApp));
    QStringList altri = store.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    altri.removeAll(store.fileName());
    return altri;
}

// The lock a save holds while it writes ("Scorrino.ini.lock"), and the one
// taken while a stale lock is removed (".rmlock" after it). A killed save
// leaves them behind; the next save finds their owner dead and takes them
// over, so they cost nothing but a few bytes until then.
bool fileDiLock(const QString& nome, const QString& store) {
    QString resto = nome;
    if (!resto.startsWith(store + QStringLiteral(".lock"))) return false;
    resto = resto.mid(store.size() + 5);
    while (resto.startsWith(QStringLiteral(".rmlock"))) resto = resto.mid(7);
    return resto.isEmpty();
}

// The new file, written whole, under the name QSaveFile gives it before the
// rename that replaces the store ("Scorrino.ini." and six letters or
// digits). A kill between the two leaves it there: the store itself is the
// old one, whole, and nothing ever reads the copy, so it costs its bytes
// and no data.
bool copiaNonRinominata(const QString& nome, const QString& store) {
    if (!nome.startsWith(store + QLatin1Char('.')) || nome.size() != store.size() + 7) return false;
    for (const QChar c : nome.mid(store.size() + 1))
        if (!c.isLetterOrNumber() || c.unicode() > 127) return false;
    return true;
}

TEST(SalvataggioInterrotto, KilledAtRandomMomentsLeavesAWholeStoreAndLosesNoResult) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const unsigned seme = semeUccisioni();
    std::cout << "[ seed     ] " << seme << " (" << kVariabileSeme << " sets another)" << std::endl;
    SCOPED_TRACE(::testing::Message() << "seed " << seme << " (" << kVariabileSeme << "=" << seme << " repeats it)");
    std::mt19937 caso(seme);
    std::uniform_int_distribution<int> ritardo(0, kRitardoMassimoUs);
    std::uniform_int_distribution<int> dopoSalvataggi(0, 2);

    const QFileInfo fileStore(rt::SettingsStore(dir.path()).filePath(kApp));
    const QDir cartellaStore = fileStore.dir();
    const QString nomeStore = fileStore.fileName();
    const QString lock = nomeStore + QStringLiteral(".lock");
    Generazioni prima;
    qsizetype copiePrima = 0;  // copies left by earlier kills
    int vecchie = 0, nuove = 0, senzaSalvataggi = 0, conLock = 0, conLockVuoto = 0, conCopia = 0, conPrima = 0,
        dentro = 0;
    for (int i = 1; i <= kUccisioni; ++i) {
        SCOPED_TRACE(::testing::Message() << "kill " << i);
        QProcess p;
        avvia(p, dir.path());
        ASSERT_TRUE(p.waitForStarted(kAttesaMs)) << p.errorString().toStdString();
        Resoconto r;
        ASSERT_TRUE(attendi(p, r, [&] { return r.pronto.has_value(); }))
            << "the loop never read the store; it said: " << p.readAllStandardError().toStdString();
        // The loop found what the last kill left.
        ASSERT_EQ(*r.pronto, std::max(prima.classifica, prima.form));

        // The moment of the kill: anywhere in the save after the reported ones.
        const int salvati = dopoSalvataggi(caso);
        ASSERT_TRUE(attendi(p, r, [&] { return r.salvataggi >= salvati; }))
            << "the loop made " << r.salvataggi << " saves of " << salvati
            << "; it said: " << p.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(ritardo(caso)));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(kAttesaMs));
        leggiRighe(p, r);
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit)
            << "the loop ended by itself with code " << p.exitCode() << ": " << p.readAllStandardError().toStdString();
        ASSERT_TRUE(r.estraneo.isEmpty()) << r.estraneo.toStdString();

        // What the kill left beside the store, looked at before anything
        // reads the store again.
        QStringList altri = estranei(dir.path());
        if (altri.contains(lock)) {
            ++conLock;
            // Once this run has saved, a lock can only be that of a save
            // the kill interrupted.
            if (r.salvataggi > 0) ++dentro;
            if (QFileInfo(cartellaStore.filePath(lock)).size() == 0) ++conLockVuoto;
        }
        altri.removeIf([&](const QString& nome) { return fileDiLock(nome, nomeStore); });
        // The store as it was before the save under way, kept until the new
        // one is seen whole; the next save removes it.
        if (altri.removeAll(nomeStore + QStringLiteral(".prima")) > 0) ++conPrima;
        const qsizetype copie = altri.size();
        altri.removeIf([&](const QString& nome) { return copiaNonRinominata(nome, nomeStore); });
        if (copie > altri.size() + copiePrima) ++conCopia;
        copiePrima = copie - altri.size();
        EXPECT_TRUE(altri.isEmpty()) << "the kill left stray files: " << altri.join(QStringLiteral(", ")).toStdString();

        Generazioni ora;
        ASSERT_TRUE(storeIntero(dir.path(), ora));
        // Every save that was reported is on disk; at most the one under way
        // when the kill came is there beyond it; nothing went back.
        const int32_t minC = std::max(prima.classifica, r.classifica);
        EXPECT_GE(ora.classifica, minC) << "a result that was written is gone";
        EXPECT_LE(ora.classifica, minC + 1);
        EXPECT_GE(ora.form, std::max(prima.form, r.form)) << "section \"Form\" went back";
        EXPECT_LE(ora.form, std::max(prima.form, r.classifica)) << "\"Form\" is ahead of the ranking's reports";
        if (::testing::Test::HasFailure()) return;

        if (r.classifica == 0 && r.form == 0) ++senzaSalvataggi;
        if (ora.classifica > minC || ora.form > std::max(prima.form, r.form))
            ++nuove;  // the kill came after the rename, before the report
        else ++vecchie;
        prima = ora;
    }
    std::cout << "[ figures  ] " << kUccisioni << " kills: " << vecchie << " left the store as last reported, " << nuove
              << " found a save that had reached the disk unreported, " << senzaSalvataggi
              << " came before the run's first save; " << conLock << " left the store's lock file behind ("
              << conLockVuoto << " of them empty), " << dentro
              << " of these after a save of the run, so inside the next one; " << conCopia
              << " left the new file under its temporary name, " << conPrima
              << " the old one under its second name; store at result " << prima.classifica << ", section \"Form\" "
              << prima.form << std::endl;

    // The loop goes on after all that, taking over whatever lock the last
    // kill left, and a run that ends normally leaves no lock behind.
    QProcess ultimo;
    avvia(ultimo, dir.path(), 3);
    ASSERT_TRUE(ultimo.waitForFinished(kAttesaMs))
        << "the last run did not finish three saves: " << ultimo.readAllStandardError().toStdString();
    Resoconto r;
    leggiRighe(ultimo, r);
    EXPECT_EQ(ultimo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ultimo.exitCode(), 0) << ultimo.readAllStandardError().toStdString();
    const int32_t atteso = std::max(prima.classifica, prima.form) + 3;
    EXPECT_EQ(r.form, atteso);
    Generazioni fine;
    ASSERT_TRUE(storeIntero(dir.path(), fine));
    EXPECT_EQ(fine.classifica, atteso);
    EXPECT_EQ(fine.form, atteso);
    QStringList rimasti = estranei(dir.path());
    rimasti.removeIf([&](const QString& nome) { return copiaNonRinominata(nome, nomeStore); });
    EXPECT_EQ(rimasti, QStringList()) << "a lock outlived a run that ended normally";
}

// A kill between the creation of the save's lock file and the writing of
// its owner into it leaves an empty lock (the kills above leave one now and
// then). The next save must take it over at once: QLockFile alone cannot
// tell it from a live lock until the file is 30 seconds old, and the game
// would freeze that long at the player's next result or exit.
TEST(SalvataggioInterrotto, EmptyLockOfAKilledSaveDoesNotHoldUpTheNext) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess primo;
    avvia(primo, dir.path(), 1);
    ASSERT_TRUE(primo.waitForFinished(kAttesaMs));
    ASSERT_EQ(primo.exitCode(), 0) << primo.readAllStandardError().toStdString();

    const QString lock = rt::SettingsStore(dir.path()).filePath(kApp) + QStringLiteral(".lock");
    {
        QFile vuoto(lock);
        ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    }
    QProcess dopo;
    avvia(dopo, dir.path(), 2);
    // Two saves take a few milliseconds; a third of QLockFile's 30 seconds
    // tells a take-over from a wait for the lock to grow old.
    const bool finito = dopo.waitForFinished(10000);
    Resoconto r;
    leggiRighe(dopo, r);
    ASSERT_TRUE(finito) << "the saves after an empty lock are held up; the loop got to \"classifica " << r.classifica
                        << "\", \"form " << r.form << "\"";
    EXPECT_EQ(dopo.exitCode(), 0) << dopo.readAllStandardError().toStdString();
    EXPECT_EQ(r.form, 3);
    Generazioni trovate;
    ASSERT_TRUE(storeIntero(dir.path(), trovate));
    EXPECT_EQ(trovate.classifica, 3);
    EXPECT_EQ(trovate.form, 3);
    EXPECT_EQ(estranei(dir.path()), QStringList());
}

}  // namespace
