#include "runtime/settings_store.h"

#include "runtime/ini_objects.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {

namespace {

// A backslash in the application name separates folders, as the names of the
// per-user store do elsewhere ("Nordavo\Scorrino" is Nordavo/Scorrino.ini).
// A part that could climb out of the store's folder is made harmless.
QString relativeFileFor(const QString& app) {
    QStringList parts;
    for (QString part : app.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        part.replace(QLatin1Char('/'), QLatin1Char('_'));
        if (part == QLatin1String(".") || part == QLatin1String("..")) part = QStringLiteral("_");
        parts << part;
    }
    if (parts.isEmpty()) parts << QStringLiteral("_");
    return parts.join(QLatin1Char('/')) + QStringLiteral(".ini");
}

// A backslash in a section name names a subsection, as in the per-user
// store elsewhere: "Giocatori\1" is QSettings' group "Giocatori/1", which its
// INI file writes as key "1\Nome" under [Giocatori]. Each name stays one
// name: no section of ours is also a key of another.
QString keyPath(const QString& section, const QString& key) {
    QString path = section + QLatin1Char('/') + key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// A save takes the lock file "<store>.lock" (QSettings does it through
// QLockFile), holds the system's lock on that file while it writes, and
// writes its owner into it. A program killed between creating the file and
// writing its owner leaves an empty lock, which QLockFile cannot tell from a
// live one until it is 30 seconds old: the next save would freeze the game
// that long. A lock file whose system lock nobody holds has no living owner,
// so it is removed before the save, as QLockFile removes a stale lock (the
// system lock held while unlinking). A live owner takes the system lock
// straight after creating the file; should one be caught in between, two
// saves run at once, and each still replaces the file whole.
void removeAbandonedLock(const QString& storePath) {
#ifdef Q_OS_UNIX
    const QByteArray lock = QFile::encodeName(storePath + QStringLiteral(".lock"));
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // no lock: the usual case
    struct stat held {};
    // A held lock has a live owner: QSettings waits for it, as it should.
    if (::fstat(fd, &held) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat named {};
        if (::stat(lock.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(lock.constData());
    }
    ::close(fd);
#else
    Q_UNUSED(storePath);
#endif
}

// A value written by hand as a serialized object is made to read as its text
// (see ini_objects.h) before QSettings reads the file, which it does at the
// first read and again at any save after the file changed on disk. The file is
// rewritten only when such a value is there, under the lock QSettings' own
// saves take. False when it had to be rewritten and could not be: QSettings
// must then not read it.
bool objectsReadAsText(const QString& path) {
    // Anything but a regular file (a folder, a FIFO) holds no such value, and
    // opening a FIFO would wait for a writer.
    const auto content = [&path]() -> QByteArray {
        QFile in(path);
        if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly)) return {};
        return in.readAll();
    };
    const QByteArray before = content();
    if (iniWithObjectsAsText(before) == before) return true;

    QLockFile lock(path + QStringLiteral(".lock"));  // its callers have removed an abandoned one
    if (!lock.lock()) return false;
    const QByteArray now = content();  // as another save may have left it meanwhile
    const QByteArray mended = iniWithObjectsAsText(now);
    if (mended == now) return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(mended) == mended.size() && out.commit();
}

// The INI file is UTF-8, which has no half of a UTF-16 pair: one that a
// hand-written \x escape (or a @Variant) brought in is written back as
// U+FFFD. The text is read as the file will give it back, so that what one
// run holds the next run reads unchanged.
QString asTheFileHoldsIt(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (text.at(i).isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

// Whether the file QSettings has just written holds all its keys. It writes
// each section as its header line, one line per key (keys and values escaped,
// so no line break of their own) and a blank line before every section but
// the first; a section is what comes before a key's first "/". A file cut
// short lacks line breaks.
bool holdsEveryKey(const QString& path, const QStringList& keys) {
    if (keys.isEmpty()) return true;  // nothing to lose
    std::set<QString> sections;
    for (const QString& key : keys) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        sections.insert(slash < 0 ? QString() : key.left(slash));
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    return in.readAll().count('\n') == keys.size() + 2 * qsizetype(sections.size()) - 1;
}

// Which file the name leads to now (device and inode), or nothing: a save
// puts a new file in place of the old one, so a step that saved changes it.
std::optional<std::pair<quint64, quint64>> identityOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::pair<quint64, quint64>(st.st_dev, st.st_ino);
#else
    Q_UNUSED(path);
    return std::nullopt;  // unknown: the file is checked after every step
#endif
}

// Runs a step that may write the file, and makes sure that what it leaves on
// disk is whole. QSaveFile, which QSettings saves through, does not check the
// last write of the file, made when it closes it: on a full disk it puts a file
// cut short in place of the old one and reports success. So the old file is
// kept under a second name (a hard link, which takes no room; a copy where
// the file system has none) until the new one is seen whole, and is put back
// when it is not. The step is a sync, or the making of a QSettings, which
// writes at once what an earlier failed save left pending in Qt's shared copy
// of the file. False when the step's save failed or did not reach the disk
// whole.
template <class Step>
bool keepWhole(const QString& path, Step step) {
    const QString kept = path + QStringLiteral(".prima");
    QFile::remove(kept);  // left by a run that was killed meanwhile
    const bool hadFile = QFileInfo(path).isFile();
    bool keptOld = false;
#ifdef Q_OS_UNIX
    keptOld = hadFile && ::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0;
#endif
    if (hadFile && !keptOld) keptOld = QFile::copy(path, kept);
    const auto before = identityOf(path);

    const QSettings& settings = step();
    // A format error is one of the reading; the file was written all the same.
    const bool written = settings.status() != QSettings::AccessError;
    // A step with nothing to save leaves the old file, whatever it holds.
    const bool replaced = !before || identityOf(path) != before;
    if (!written || !replaced || holdsEveryKey(path, settings.allKeys())) {
        if (keptOld) QFile::remove(kept);
        return written;
    }
    if (keptOld) {
#ifdef Q_OS_UNIX
        ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData());  // in one step
#else
        QFile::remove(path);
        QFile::rename(kept, path);
#endif
    } else if (!hadFile) {
        QFile::remove(path);  // there was none: a file cut short is no better
    }  // else the old file could not be kept: what is there stays, and the failure is reported
    return false;
}

bool syncWhole(QSettings& settings, const QString& path) {
    return keepWhole(path, [&settings]() -> const QSettings& {
        settings.sync();
        return settings;
    });
}

// Takes the system's lock on the folder, waiting for another holder at most
// the bound; gives its descriptor, or -1 when it is not held (no folder yet,
// so no file to read either; or the bound passed).
int lockFolder(const QString& folder, std::chrono::milliseconds bound) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const QDeadlineTimer deadline(bound);
    qint64 pause = 1;  // ms: a save holds the lock for a few
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            return -1;
        }
        QThread::msleep(unsigned(std::max<qint64>(1, std::min(pause, deadline.remainingTime()))));
        pause = std::min<qint64>(pause * 2, 50);
    }
    return fd;
#else
    Q_UNUSED(folder);
    Q_UNUSED(bound);
    return -1;
#endif
}

}  // namespace

// The store's lock is the system's lock (flock) on the folder that holds the
// file, which every copy of the program takes for each reading of the file
// from disk and each save. Not a lock file: QSettings takes its own lock file
// inside every save and waits for it without a bound, so a copy that held
// that one across a save would wait for itself; a lock on the folder creates
// nothing on disk and ends with its holder, so a killed copy never leaves it
// behind. Steps of one store that run inside one another share the lock, and
// one that could not take it within the bound goes on without it, as do the
// steps inside it, which do not wait again.
class SettingsStore::Turn {
public:
    Turn(const SettingsStore& store, const QString& app)
        : held_(store.held_), folder_(QFileInfo(store.filePath(app)).absolutePath()) {
        auto it = held_.find(folder_);
        if (it != held_.end()) {
            ++it->second.second;
        } else {
            held_.emplace(folder_, std::make_pair(lockFolder(folder_, store.lockBound_), 1));
        }
    }
    ~Turn() {
        auto it = held_.find(folder_);
        if (--it->second.second > 0) return;
#ifdef Q_OS_UNIX
        if (it->second.first >= 0) ::close(it->second.first);  // lets the lock go
#endif
        held_.erase(it);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    std::map<QString, std::pair<int, int>>& held_;
    const QString folder_;
};

SettingsStore::SettingsStore(QString folder, std::chrono::milliseconds lockBound)
    : folder_(std::move(folder)), lockBound_(lockBound) {
    if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::~SettingsStore() {
    for (auto& [app, settings] : open_) {
        const Turn turn(*this, app);
        if (readyToSync(app)) syncWhole(*settings, filePath(app));
    }
}

QString SettingsStore::filePath(const QString& app) const {
    return QDir(folder_).filePath(relativeFileFor(app));
}

QSettings& SettingsStore::settingsFor(const QString& app) const {
    auto it = open_.find(app);
    if (it == open_.end()) it = open_.emplace(app, openSettings(app)).first;
    return *it->second;
}

std::unique_ptr<QSettings> SettingsStore::openSettings(const QString& app) const {
    // A file that still holds a serialized object is not read at all: a
    // QSettings without a file reads every key as missing and fails every
    // save, so the failure is reported and the next flush tries again. The
    // file itself stays as it was.
    const Turn turn(*this, app);
    const QString path = filePath(app);
    removeAbandonedLock(path);
    const bool readable = objectsReadAsText(path);
    std::unique_ptr<QSettings> settings;
    keepWhole(path, [&]() -> const QSettings& {
        settings = std::make_unique<QSettings>(readable ? path : QString(), QSettings::IniFormat);
        return *settings;
    });
    settings->setAtomicSyncRequired(true);
    return settings;
}

bool SettingsStore::readyToSync(const QString& app) const {
    removeAbandonedLock(filePath(app));
    return objectsReadAsText(filePath(app));
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key,
                            const QString& fallback) const {
    const QVariant v = settingsFor(app).value(keyPath(section, key));
    if (!v.isValid()) return fallback;
    // A hand-edited value with unquoted commas comes back as a list: it is
    // still the one text that stood there. QSettings makes it a list of
    // variants when an element starts with "@", and writes that back as a
    // list of texts: both read as the same text.
    if (v.userType() == QMetaType::QStringList || v.userType() == QMetaType::QVariantList)
        return asTheFileHoldsIt(v.toStringList().join(QLatin1Char(',')));
    return asTheFileHoldsIt(v.toString());
}

void SettingsStore::save(const QString& app, const QString& section, const QString& key,
                         const QString& value) {
    const QString path = keyPath(section, key);
    unsaved_[app][path] = value;
    settingsFor(app).setValue(path, value);
}

void SettingsStore::remove(const QString& app) {
    const Turn turn(*this, app);
    unsaved_.erase(app);
    QSettings& settings = settingsFor(app);
    settings.clear();
    if (readyToSync(app)) settings.sync();
    const QString path = filePath(app);
    QFile::remove(path);
    // Leave no empty company folder behind, but never touch the store's own
    // folder or anything above it (QDir::rmpath would climb on through every
    // empty parent, the user's configuration folder included).
    const QDir root(folder_);
    for (QString company = QFileInfo(relativeFileFor(app)).path();
         company != QLatin1String(".") && !company.isEmpty(); company = QFileInfo(company).path()) {
        if (!root.rmdir(company)) break;  // not empty: it holds other applications
    }
}

bool SettingsStore::flush(const QString& app) {
    // QSettings keeps the first error it met for the rest of its life: after
    // one failed write every later flush would report a failure, even one
    // that wrote the file. After a failure the next flush therefore starts
    // from a fresh QSettings that reads the file and holds this run's saves
    // over it, and reports its own outcome.
    const Turn turn(*this, app);
    if (failed_.erase(app)) renew(app);
    QSettings& settings = settingsFor(app);
    if (!readyToSync(app)) {
        failed_.insert(app);
        return false;
    }
    const bool whole = syncWhole(settings, filePath(app));
    QSettings::Status status = settings.status();
    if (!whole) status = QSettings::AccessError;
    if (status == QSettings::FormatError) {
        // A file that was malformed when it was read (a line cut short, a
        // broken section header) leaves FormatError on its QSettings for
        // good, however the write went. A fresh QSettings reads the file as
        // it now is and reports its own outcome of writing it.
        renew(app);
        QSettings& fresh = settingsFor(app);
        status = syncWhole(fresh, filePath(app)) ? QSettings::NoError : QSettings::AccessError;
    }
    if (status == QSettings::NoError) {
        unsaved_.erase(app);
        return true;
    }
    failed_.insert(app);
    return false;
}

bool SettingsStore::update(const QString& app, const std::function<bool()>& change) {
    // Made first, so that two copies that both start without a folder still
    // meet on its lock; the save would make it anyway.
    QDir().mkpath(QFileInfo(filePath(app)).absolutePath());
    const Turn turn(*this, app);
    refresh(app);
    return change();
}

void SettingsStore::refresh(const QString& app) {
    const Turn turn(*this, app);
    if (unsaved_.count(app) || failed_.count(app)) {
        // Writing them is what brings the file in again.
        flush(app);
    } else if (readyToSync(app)) {
        // With nothing to write QSettings only reads the file again, and
        // only when it changed on disk.
        settingsFor(app).sync();
    }
}

void SettingsStore::renew(const QString& app) {
    auto it = open_.find(app);
    if (it == open_.end()) return;
    it->second.reset();
    it->second = openSettings(app);
    // The file as it now stands, with this run's saves that are not on disk
    // yet over it. Only those: the rest of what the old QSettings held may be
    // older than the file, where another copy has saved since, and putting
    // it back would undo that copy's saves.
    const auto unsaved = unsaved_.find(app);
    if (unsaved == unsaved_.end()) return;
    for (const auto& [key, value] : unsaved->second) it->second->setValue(key, value);
}

}  // namespace rt
