// The settings store on a real folder: what one run saves a later run reads
// back unchanged, names keep their backslashes and blanks, and deleting an
// application name leaves nothing behind.

#include "runtime/settings_store.h"
#include "runtime_support.h"
#include "support/fixture.h"
#include "support/store_lock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Runs the settings store against temporary folders and checks both what it answers and what it
// leaves on disk. The usual path is save, then flush, which reports whether the file was written,
// then a read through readInLaterRun, which copies the file elsewhere and opens it with a new
// store. Other tests put obstacles in the way of the write: a folder in the file's place, a plain
// file as parent, or a limit on file size. They check that the failure is reported and that
// neither the old file nor the unsaved values are lost. The name below is the application most
// tests use; its single backslash separates the folder from the file name.
const QString kApp = QStringLiteral("Nordavo\\Scorrino");

// Every file below a folder, relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    // Hidden and system entries are listed too, so a leftover helper file cannot go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, and the tests compare whole lists.
    files.sort();
    return files;
}

// Gives a test its own temporary folder, removed with the fixture, and a way to read a saved file
// as a later run would.
class SettingsStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A later run: a store that has never seen this folder. The file is
    // copied to a folder no store of this process has opened, so what is read
    // comes from the disk, not from anything this process still holds.
    QString readInLaterRun(const QString& app, const QString& section, const QString& key,
                           const QString& fallback = QStringLiteral("<missing>")) {
        // This store is asked for a path and nothing else; it ends with the statement.
        const QString source = rt::SettingsStore(dir.path()).filePath(app);
        // Held by pointer because a QTemporaryDir cannot be copied, yet it has to move into
        // laterRuns below.
        auto later = std::make_unique<QTemporaryDir>();
        rt::SettingsStore probe(later->path());
        // The same application name gives the matching place below the new folder, so the probe
        // finds the copy under the name it looks for.
        const QString copy = probe.filePath(app);
        // With no source file nothing is copied and the read gives the fallback, which is how the
        // tests see that a removed application is gone.
        if (QFileInfo::exists(source)) {
            // QFile::copy creates no folders, so the one for the company has to exist first.
            QDir().mkpath(QFileInfo(copy).path());
            // EXPECT and not ASSERT, since gtest's fatal checks return without a value and this
            // function returns one.
            EXPECT_TRUE(QFile::copy(source, copy)) << source.toStdString();
        }
        const QString value = probe.read(app, section, key, fallback);
        // Keeping the folder until the test ends means its name cannot be given to a later one, so
        // a path stays new to this process.
        laterRuns.push_back(std::move(later));
        return value;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QTemporaryDir>> laterRuns;
};

TEST_F(SettingsStoreTest, ReadGivesTheDefaultForAMissingKeySectionOrApplication) {
    rt::SettingsStore store(dir.path());
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    ASSERT_TRUE(store.flush(kApp));
    EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("Varie"), QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_EQ(store.read(kApp, QStringLiteral("Altro"), QStringLiteral("Modo"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(store.read(QStringLiteral("Nordavo\\Nessuno"), QStringLiteral("Form"), QStringLiteral("Modo"),
                         QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("0")),
              QStringLiteral("2"));
    // Reading a missing application creates no file for it.
    EXPECT_FALSE(QFileInfo::exists(store.filePath(QStringLiteral("Nordavo\\Nessuno"))));
}

TEST_F(SettingsStoreTest, WhatOneRunSavesALaterRunReadsBack) {
    {
        // The block ends this store before the reads, so they happen after the writer is gone.
        rt::SettingsStore store(dir.path());
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Left"), QStringLiteral("405"));
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Nome"), QStringLiteral("Anna"));
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Nome"), QStringLiteral("Bruno"));  // replaces
        ASSERT_TRUE(store.flush(kApp));
    }
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Left")), QStringLiteral("405"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Nome")), QStringLiteral("Bruno"));
    // And a new store on the same folder sees it too.
    rt::SettingsStore again(dir.path());
    // Unlike readInLaterRun this opens the original path, which this process has used before.
    EXPECT_EQ(again.read(kApp, QStringLiteral("Form"), QStringLiteral("Nome"), QString()), QStringLiteral("Bruno"));
}

TEST_F(SettingsStoreTest, BackslashesAndBlanksArePartOfTheOneName) {
    {
        rt::SettingsStore store(dir.path());
        store.save(kApp, QStringLiteral("Giocatori\\1"), QStringLiteral("Nome"), QStringLiteral("primo"));
        store.save(kApp, QStringLiteral("Giocatori\\2"), QStringLiteral("Nome"), QStringLiteral("secondo"));
        store.save(kApp, QStringLiteral("Giocatori\\10"), QStringLiteral("Nome"), QStringLiteral("decimo"));
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Colore Sfondo"), QStringLiteral("3972085"));
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Colore Bordo"), QStringLiteral("9541184"));
        ASSERT_TRUE(store.flush(kApp));
    }
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\1"), QStringLiteral("Nome")), QStringLiteral("primo"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\2"), QStringLiteral("Nome")), QStringLiteral("secondo"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\10"), QStringLiteral("Nome")), QStringLiteral("decimo"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Colore Sfondo")), QStringLiteral("3972085"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Colore Bordo")), QStringLiteral("9541184"));
    // The parts of a name are no names of their own.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori"), QStringLiteral("Nome")), QStringLiteral("<missing>"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\1"), QStringLiteral("Nome\\x")),
              QStringLiteral("<missing>"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Colore")), QStringLiteral("<missing>"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("ColoreSfondo")),
              QStringLiteral("<missing>"));
}

TEST_F(SettingsStoreTest, AnEmptyTextIsStoredAndReadsBackEmpty) {
    {
        rt::SettingsStore store(dir.path());
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("File"), QString());
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Nome"), QStringLiteral("x"));
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Nome"), QStringLiteral(""));
        ASSERT_TRUE(store.flush(kApp));
        EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("File"), QStringLiteral("default")),
                  QString());
    }
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("File")), QString());
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Nome")), QString());
}

TEST_F(SettingsStoreTest, AwkwardValuesRoundTripAndTouchNoOtherKey) {
    // The texts contain characters with a meaning in an INI file or in QSettings' own notation:
    // equals signs, brackets, semicolons, commas, quotes, backslashes, percent signs, a leading @
    // and line breaks.
    const std::vector<std::pair<QString, QString>> values = {
        {QStringLiteral("Uguale"), QStringLiteral("a=b==c")},
        {QStringLiteral("Sezione"), QStringLiteral("[Form]\nModo=2")},
        {QStringLiteral("PuntoVirgola"), QStringLiteral("x;y ; commento")},
        {QStringLiteral("Virgole"), QStringLiteral("1,2,,3,")},
        {QStringLiteral("Virgolette"), QStringLiteral("\"citato\" e 'singolo' \"")},
        {QStringLiteral("Barre"), QStringLiteral("C:\\Immagini\\gatto.jpg\\")},
        {QStringLiteral("Barre2"), QStringLiteral("/home/anna/foto/")},
        {QStringLiteral("AcapoCr"), QStringLiteral("riga1\r\nriga2\rriga3")},
        {QStringLiteral("Accenti"), QStringLiteral("Perché così? àèìòù ÀÉ ß")},
        {QStringLiteral("Emoji"), QStringLiteral("🧩 gioco 😀")},
        {QStringLiteral("Spazi"), QStringLiteral("  intorno  ")},
        {QStringLiteral("Chiocciola"), QStringLiteral("@Variant(\\0\\0\\0\\x7f)")},
        {QStringLiteral("Invalido"), QStringLiteral("@Invalid()")},
        {QStringLiteral("Percento"), QStringLiteral("%20%U0041%")},
        {QStringLiteral("Tab"), QStringLiteral("a\tb")},
    };
    {
        rt::SettingsStore store(dir.path());
        // A plain neighbour for the Sezione value, which contains a line Modo=2. Were that line
        // break written as it is, this key could read back as 2.
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("1"));
        for (const auto& [key, value] : values) store.save(kApp, QStringLiteral("Form"), key, value);
        ASSERT_TRUE(store.flush(kApp));
    }
    for (const auto& [key, value] : values)
        EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), key), value) << "key " << key.toStdString();
    // Nothing that looks like a section or a key inside a value became one.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("1"));
    // These three names are pieces of values above: the text after a semicolon, after an equals
    // sign and after a line break.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("y ")), QStringLiteral("<missing>"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("b")), QStringLiteral("<missing>"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("riga2")), QStringLiteral("<missing>"));
    // The file holds exactly one section with our keys.
    QSettings raw(rt::SettingsStore(dir.path()).filePath(kApp), QSettings::IniFormat);
    // QSettings lists a key as section, slash, key, so the expected names are built in that form.
    QStringList expectedKeys{QStringLiteral("Form/Modo")};
    for (const auto& [key, value] : values) expectedKeys << QStringLiteral("Form/") + key;
    QStringList keys = raw.allKeys();
    // Both lists are sorted because only their content matters, not the order in which keys were
    // saved.
    keys.sort();
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys) << keys.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(SettingsStoreTest, RemoveMakesEveryReadGiveItsDefaultAndLeavesNoFile) {
    rt::SettingsStore store(dir.path());
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    store.save(kApp, QStringLiteral("Giocatori\\1"), QStringLiteral("Nome"), QStringLiteral("Anna"));
    const QString other = QStringLiteral("Nordavo\\Altro");
    store.save(other, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("7"));
    ASSERT_TRUE(store.flush(kApp));
    ASSERT_TRUE(store.flush(other));
    ASSERT_TRUE(QFileInfo::exists(store.filePath(kApp)));

    store.remove(kApp);

    EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(store.read(kApp, QStringLiteral("Giocatori\\1"), QStringLiteral("Nome"), QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(store.filePath(kApp)));
    EXPECT_EQ(filesBelow(dir.path()), QStringList{QStringLiteral("Nordavo/Altro.ini")});
    // The other application name under the same company is untouched.
    EXPECT_EQ(readInLaterRun(other, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("7"));
    // A later run finds nothing either.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("<missing>"));
}

TEST_F(SettingsStoreTest, RemoveOfTheOnlyApplicationLeavesAnEmptyFolder) {
    {
        rt::SettingsStore store(dir.path());
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
        ASSERT_TRUE(store.flush(kApp));
        // No flush follows: remove has to take effect on disk by itself.
        store.remove(kApp);
    }  // the store's end writes nothing back either
    EXPECT_EQ(filesBelow(dir.path()), QStringList());
    // With its last file gone the company folder goes too.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Nordavo"))));
    EXPECT_TRUE(QFileInfo::exists(dir.path()));  // the store's own folder stays
}

TEST_F(SettingsStoreTest, SavingAfterARemoveStartsAfresh) {
    {
        rt::SettingsStore store(dir.path());
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
        // Saved before the remove and not again after it, so finding it later would mean that old
        // values came back with the next flush.
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Varie"), QStringLiteral("5"));
        ASSERT_TRUE(store.flush(kApp));
        store.remove(kApp);
        store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("1"));
        ASSERT_TRUE(store.flush(kApp));
    }
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("1"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Varie")), QStringLiteral("<missing>"));
}

TEST_F(SettingsStoreTest, ApplicationNameMapsToAFileBelowTheFolder) {
    rt::SettingsStore store(dir.path());
    // Only paths are compared, so no file has to exist yet: the backslash becomes a folder
    // separator and .ini is added.
    EXPECT_EQ(QFileInfo(store.filePath(kApp)).absoluteFilePath(),
              QFileInfo(dir.filePath(QStringLiteral("Nordavo/Scorrino.ini"))).absoluteFilePath());
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("0"));
    ASSERT_TRUE(store.flush(kApp));
    EXPECT_EQ(filesBelow(dir.path()), QStringList{QStringLiteral("Nordavo/Scorrino.ini")});
}

TEST_F(SettingsStoreTest, NamesThatClimbOrLookAbsoluteStayInsideTheFolder) {
    // The canonical path resolves symbolic links, and the closing slash keeps a neighbour whose
    // name merely begins like the folder's from matching.
    const QString inside = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
    // The list covers climbing with either kind of slash, absolute paths, a bare parent reference,
    // separators alone and no name at all.
    for (const QString& app : {QStringLiteral("..\\x"), QStringLiteral("..\\..\\..\\x"), QStringLiteral("a\\..\\..\\b"),
                               QStringLiteral("\\etc\\passwd"), QStringLiteral("../../x"), QStringLiteral("/tmp/x"),
                               QStringLiteral(".."), QStringLiteral("\\\\"), QString()}) {
        rt::SettingsStore store(dir.path());
        const QString path = QFileInfo(store.filePath(app)).absoluteFilePath();
        // Resolves any parent references first; otherwise a path that starts with the folder and
        // then climbs out would pass the check below.
        const QString clean = QDir::cleanPath(path);
        EXPECT_TRUE(clean.startsWith(QDir::cleanPath(dir.path()) + QLatin1Char('/')))
            << "\"" << app.toStdString() << "\" maps to " << clean.toStdString();
        store.save(app, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("3"));
        EXPECT_TRUE(store.flush(app)) << app.toStdString();
        // The canonical path of a file that does not exist is empty, so this also proves that the
        // flush created the file inside the folder.
        EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(inside)) << app.toStdString();
        EXPECT_EQ(store.read(app, QStringLiteral("Form"), QStringLiteral("Modo"), QString()), QStringLiteral("3"));
    }
    // Nothing was written next to the folder.
    const QDir parent = QFileInfo(dir.path()).dir();
    // Taken literally, ..\x would end up here as x.ini, and a\..\..\b goes down one level and up
    // two, which gives b.ini.
    EXPECT_FALSE(parent.exists(QStringLiteral("x.ini")));
    EXPECT_FALSE(parent.exists(QStringLiteral("b.ini")));
}

// Ways to make the store's file unwritable that hold for root too.
enum class Blocker { FileIsADirectory, FolderBelowAFile };

// Takes the fixture's folder and adds the parameter, so the test below runs once for each Blocker.
class UnwritableStore : public SettingsStoreTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableStore, FlushReportsTheFailure) {
    QString folder = dir.path();
    if (GetParam() == Blocker::FileIsADirectory) {
        // Creates a folder at the very path of the settings file, so no file can be put there.
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Nordavo/Scorrino.ini"))));
    } else {
        // A plain file cannot contain anything, so the folder plain/store below it cannot be
        // created.
        QFile plain(dir.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        folder = dir.filePath(QStringLiteral("plain/store"));
    }
    rt::SettingsStore store(folder);
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    // The save before this goes unchecked; it is flush that tells the caller about the disk.
    EXPECT_FALSE(store.flush(kApp));
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwritableStore,
                         ::testing::Values(Blocker::FileIsADirectory, Blocker::FolderBelowAFile));

TEST_F(SettingsStoreTest, FlushSucceedsAgainOnceTheStoreCanBeWritten) {
    const QString blocker = dir.filePath(QStringLiteral("Nordavo/Scorrino.ini"));
    ASSERT_TRUE(QDir().mkpath(blocker));
    rt::SettingsStore store(dir.path());
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    // Fatal, because the rest means something only after a flush that failed.
    ASSERT_FALSE(store.flush(kApp));
    ASSERT_TRUE(QDir(blocker).removeRecursively());
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Varie"), QStringLiteral("1"));
    EXPECT_TRUE(store.flush(kApp)) << "a flush that wrote the file still reports a failure";
    // Modo was saved before the failed flush and not again since, so the store must have kept it
    // for the next attempt.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("2"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Varie")), QStringLiteral("1"));
}

// Writes that take a file past this size fail part way, as on a full disk
// (for root too); the signal that would end the process is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The old limit is kept so that the destructor can put it back.
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Just the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again afterwards.
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        // With the signal ignored, a write beyond the limit returns an error to the caller instead
        // of ending the test process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so the signal stays ignored for as long as the
        // low limit holds.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

QByteArray contentOf(const QString& path) {
    QFile f(path);
    // The marker text tells a file that is gone from one that is there but empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// A save that the disk cuts short (QSaveFile does not see it) leaves the old
// file in place and is reported; once there is room, the next save writes
// everything.
TEST_F(SettingsStoreTest, ASaveCutShortKeepsTheOldFileAndIsReported) {
    rt::SettingsStore store(dir.path());
    for (int n = 1; n <= 10; ++n) {
        // The letter follows the number: 1 gives b and 10 gives k. Ten names of 200 letters make
        // the file longer than 2000 bytes.
        store.save(kApp, QStringLiteral("Giocatori\\%1").arg(n), QStringLiteral("Nome"), QString(200, QChar(u'a' + n)));
    }
    ASSERT_TRUE(store.flush(kApp));
    const QString path = store.filePath(kApp);
    const QByteArray old = contentOf(path);
    // Makes sure that the limit of 1000 bytes below falls inside the content and not after its
    // end.
    ASSERT_GT(old.size(), 2000);
    // This extra key makes the new content longer than the old, so even a limit equal to the old
    // size cuts it short.
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("2"));
    // The three sizes stop the write at its first byte, part way through, and near its end.
    for (const rlim_t room : {rlim_t(0), rlim_t(1000), rlim_t(old.size())}) {
        SCOPED_TRACE(room);
        // Lives for one round of the loop; its destructor lifts the limit before the next round
        // and before the flush after the loop.
        const FileSizeLimit full(room);
        EXPECT_FALSE(store.flush(kApp));
        EXPECT_EQ(contentOf(path), old) << contentOf(path).size() << " " << QFile::exists(path + ".prima");
        // The store still answers with the unsaved value although the disk refused it.
        EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QString()), QStringLiteral("2"));
    }
    // No new save comes before this, so the value kept through three failed attempts is what gets
    // written.
    EXPECT_TRUE(store.flush(kApp));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("2"));
    // The last player's name comes back in full length, so the new file is complete and not just
    // its first part.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\10"), QStringLiteral("Nome")), QString(200, QChar(u'k')));
    // No second file such as the .prima one may remain after a good save.
    EXPECT_EQ(filesBelow(dir.path()), QStringList{QStringLiteral("Nordavo/Scorrino.ini")});
}

// A hand-written file without a final line break is not taken for one cut
// short: with nothing to save it stays as it is, and a save rewrites it whole.
TEST_F(SettingsStoreTest, AHandWrittenFileWithoutAFinalLineBreakIsNoCutOne) {
    const QString path = rt::SettingsStore(dir.path()).filePath(kApp);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The first line is no ordinary entry and the last lacks its line break, so a rewrite would be
    // likely to alter these bytes.
    const QByteArray hand = "=,5 \n[Form]\nModo=1";
    QFile f(path);
    // The order matters: the write is tried only once the file is open, and its count must cover
    // the whole text.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(hand) == hand.size());
    // Closing pushes the buffered bytes to disk before the store reads the file.
    f.close();
    rt::SettingsStore store(dir.path());
    EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(store.flush(kApp));
    // Compared byte for byte, so even a rewrite that kept the same values would show.
    EXPECT_EQ(contentOf(path), hand);
    store.save(kApp, QStringLiteral("Form"), QStringLiteral("Varie"), QStringLiteral("3"));
    EXPECT_TRUE(store.flush(kApp));
    // The hand-written value has to survive next to the new one when the file is written again.
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Modo")), QStringLiteral("1"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Form"), QStringLiteral("Varie")), QStringLiteral("3"));
}

// When the old file cannot be kept aside (here a folder holds its second
// name), a save with nothing to write still leaves it as it is.
TEST_F(SettingsStoreTest, AFileThatCannotBeKeptAsideIsLeftAsItIs) {
    const QString path = rt::SettingsStore(dir.path()).filePath(kApp);
    // The folder gets an entry of its own, because an empty one could simply be removed or
    // replaced to free the name.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".prima/x")));
    const QByteArray hand = "[Form]\nModo=1";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(hand) == hand.size());
    f.close();
    {
        // The block ends the store before the file is compared, so whatever its destructor does is
        // covered as well.
        rt::SettingsStore store(dir.path());
        EXPECT_EQ(store.read(kApp, QStringLiteral("Form"), QStringLiteral("Modo"), QString()), QStringLiteral("1"));
        // With no save pending this still counts as success, although the second name is blocked.
        EXPECT_TRUE(store.flush(kApp));
    }
    EXPECT_EQ(contentOf(path), hand);
}

// --- two copies of the program on one store -----------------------------------

const QString kForm = QStringLiteral("Form");
const QString kRanking = QStringLiteral("Giocatori\\1");

bool anotherCopySaves(const QString& path, const QString& key, const QString& value) {
    return testing_support::saveAsAnotherCopy(path, [&](QSettings& s) { s.setValue(key, value); });
}

// What another copy saved since this one read the file: update() reads it
// first, and the saves made inside it go over it, keeping it.
TEST_F(SettingsStoreTest, UpdateReadsWhatAnotherCopySavedAndKeepsIt) {
    rt::SettingsStore store(dir.path());
    store.save(kApp, kRanking, QStringLiteral("Nome"), QStringLiteral("Ada"));
    ASSERT_TRUE(store.flush(kApp));
    ASSERT_EQ(store.read(kApp, kForm, QStringLiteral("Modo"), QStringLiteral("0")), QStringLiteral("0"));
    ASSERT_TRUE(anotherCopySaves(store.filePath(kApp), QStringLiteral("Giocatori/2/Nome"), QStringLiteral("Bea")));
    QString seen;
    EXPECT_TRUE(store.update(kApp, [&] {
        seen = store.read(kApp, QStringLiteral("Giocatori\\2"), QStringLiteral("Nome"), QString());
        store.save(kApp, QStringLiteral("Giocatori\\3"), QStringLiteral("Nome"), QStringLiteral("Cleo"));
        return store.flush(kApp);
    }));
    EXPECT_EQ(seen, QStringLiteral("Bea"));
    EXPECT_EQ(readInLaterRun(kApp, kRanking, QStringLiteral("Nome")), QStringLiteral("Ada"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\2"), QStringLiteral("Nome")), QStringLiteral("Bea"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\3"), QStringLiteral("Nome")), QStringLiteral("Cleo"));
    EXPECT_EQ(filesBelow(dir.path()), QStringList{QStringLiteral("Nordavo/Scorrino.ini")});
}

TEST_F(SettingsStoreTest, RefreshReadsWhatAnotherCopySaved) {
    rt::SettingsStore store(dir.path());
    store.save(kApp, kForm, QStringLiteral("Modo"), QStringLiteral("1"));
    ASSERT_TRUE(store.flush(kApp));
    ASSERT_TRUE(anotherCopySaves(store.filePath(kApp), QStringLiteral("Giocatori/1/Nome"), QStringLiteral("Bea")));
    store.save(kApp, kForm, QStringLiteral("Varie"), QStringLiteral("9"));  // not saved yet: stays over it
    store.refresh(kApp);
    EXPECT_EQ(store.read(kApp, kRanking, QStringLiteral("Nome"), QString()), QStringLiteral("Bea"));
    EXPECT_EQ(store.read(kApp, kForm, QStringLiteral("Varie"), QString()), QStringLiteral("9"));
    EXPECT_EQ(store.read(kApp, kForm, QStringLiteral("Modo"), QString()), QStringLiteral("1"));
}

// A save that failed leaves this run's saves to be written later. When it
// finally goes through, it writes those over the file as another copy left
// it meanwhile: the rest of what this run once read is not put back.
TEST_F(SettingsStoreTest, ASaveThatFailedDoesNotLaterUndoWhatAnotherCopySaved) {
    rt::SettingsStore store(dir.path());
    store.save(kApp, kRanking, QStringLiteral("Nome"), QStringLiteral("Ada"));
    ASSERT_TRUE(store.flush(kApp));
    const QString path = store.filePath(kApp);
    store.save(kApp, kForm, QStringLiteral("Modo"), QStringLiteral("2"));
    {
        const FileSizeLimit full(0);
        ASSERT_FALSE(store.flush(kApp));
    }
    ASSERT_TRUE(anotherCopySaves(path, QStringLiteral("Giocatori/1/Nome"), QStringLiteral("Bea, che ha vinto")));
    EXPECT_TRUE(store.flush(kApp));
    EXPECT_EQ(readInLaterRun(kApp, kRanking, QStringLiteral("Nome")), QStringLiteral("Bea, che ha vinto"));
    EXPECT_EQ(readInLaterRun(kApp, kForm, QStringLiteral("Modo")), QStringLiteral("2"));
}

using testing_support::descriptorsOn;
using testing_support::HeldByAnotherCopy;

// While another copy holds the store's lock (it is saving), an update waits:
// it reads the file only once that copy has let go, so it reads the copy's
// save whole, and its own save goes over it.
TEST_F(SettingsStoreTest, AnUpdateWaitsForTheCopyThatHoldsTheLock) {
    const QString path = rt::SettingsStore(dir.path()).filePath(kApp);
    const QString folder = QFileInfo(path).path();
    {
        rt::SettingsStore first(dir.path());
        first.save(kApp, kRanking, QStringLiteral("Nome"), QStringLiteral("Ada"));
        ASSERT_TRUE(first.flush(kApp));
    }
    HeldByAnotherCopy other(folder);
    QString seen;
    bool saved = false;
    // The waiting copy, on a thread of its own with a store of its own; the
    // bound is far above anything the test needs.
    std::thread waiting([&] {
        rt::SettingsStore store(dir.path(), std::chrono::minutes(2));
        saved = store.update(kApp, [&] {
            seen = store.read(kApp, QStringLiteral("Giocatori\\2"), QStringLiteral("Nome"), QStringLiteral("<none>"));
            store.save(kApp, QStringLiteral("Giocatori\\3"), QStringLiteral("Nome"), QStringLiteral("Cleo"));
            return store.flush(kApp);
        });
    });
    // It is waiting once it has the folder open beside the test's own lock.
    const bool waits = testing_support::waitFor([&] { return descriptorsOn(folder) >= 2; }, 60000);
    EXPECT_TRUE(waits) << "the update never went for the store's lock: " << descriptorsOn(folder)
                       << " descriptors on the folder";
    // The other copy's save, made while it holds the lock.
    EXPECT_TRUE(anotherCopySaves(path, QStringLiteral("Giocatori/2/Nome"), QStringLiteral("Bea")));
    other.release();
    waiting.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(seen, QStringLiteral("Bea")) << "the update read the file before the other copy had let go";
    EXPECT_EQ(readInLaterRun(kApp, kRanking, QStringLiteral("Nome")), QStringLiteral("Ada"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\2"), QStringLiteral("Nome")), QStringLiteral("Bea"));
    EXPECT_EQ(readInLaterRun(kApp, QStringLiteral("Giocatori\\3"), QStringLiteral("Nome")), QStringLiteral("Cleo"));
}

// A copy that holds the lock and never lets go (stopped in a debugger, hung):
// past the bound, reading and saving go ahead without the lock.
TEST_F(SettingsStoreTest, PastTheBoundAStuckCopyHoldsUpNothing) {
    {
        rt::SettingsStore first(dir.path());
        first.save(kApp, kForm, QStringLiteral("Modo"), QStringLiteral("2"));
        ASSERT_TRUE(first.flush(kApp));
    }
    const QString path = rt::SettingsStore(dir.path()).filePath(kApp);
    const HeldByAnotherCopy stuck(QFileInfo(path).path());
    rt::SettingsStore store(dir.path(), std::chrono::milliseconds(50));
    EXPECT_EQ(store.read(kApp, kForm, QStringLiteral("Modo"), QString()), QStringLiteral("2"));
    EXPECT_TRUE(store.update(kApp, [&] {
        store.save(kApp, kRanking, QStringLiteral("Nome"), QStringLiteral("Ada"));
        return store.flush(kApp);
    }));
    store.save(kApp, kForm, QStringLiteral("Varie"), QStringLiteral("9"));
    EXPECT_TRUE(store.flush(kApp));
    EXPECT_EQ(readInLaterRun(kApp, kRanking, QStringLiteral("Nome")), QStringLiteral("Ada"));
    EXPECT_EQ(readInLaterRun(kApp, kForm, QStringLiteral("Varie")), QStringLiteral("9"));
}

}  // namespace
