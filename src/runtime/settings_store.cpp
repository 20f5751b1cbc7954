#include "runtime/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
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

}  // namespace

SettingsStore::SettingsStore(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::~SettingsStore() {
    for (auto& [app, settings] : open_) settings->sync();
}

QString SettingsStore::filePath(const QString& app) const {
    return QDir(folder_).filePath(relativeFileFor(app));
}

QSettings& SettingsStore::settingsFor(const QString& app) const {
    auto it = open_.find(app);
    if (it == open_.end()) it = open_.emplace(app, openSettings(filePath(app))).first;
    return *it->second;
}

std::unique_ptr<QSettings> SettingsStore::openSettings(const QString& path) {
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);
    return settings;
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
    settingsFor(app).setValue(keyPath(section, key), value);
}

void SettingsStore::remove(const QString& app) {
    QSettings& settings = settingsFor(app);
    settings.clear();
    removeAbandonedLock(filePath(app));
    settings.sync();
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
    // from a fresh QSettings that holds everything the old one held, and
    // reports its own outcome.
    if (failed_.erase(app)) renew(app);
    QSettings& settings = settingsFor(app);
    removeAbandonedLock(filePath(app));
    settings.sync();
    QSettings::Status status = settings.status();
    if (status == QSettings::FormatError) {
        // A file that was malformed when it was read (a line cut short, a
        // broken section header) leaves FormatError on its QSettings for
        // good, however the write went. A fresh QSettings reads the file as
        // it now is and reports its own outcome of writing it.
        renew(app);
        QSettings& fresh = settingsFor(app);
        fresh.sync();
        status = fresh.status();
    }
    if (status == QSettings::NoError) return true;
    failed_.insert(app);
    return false;
}

void SettingsStore::renew(const QString& app) {
    auto it = open_.find(app);
    if (it == open_.end()) return;
    std::vector<std::pair<QString, QVariant>> held;
    for (const QString& key : it->second->allKeys()) held.emplace_back(key, it->second->value(key));
    it->second.reset();
    it->second = openSettings(filePath(app));
    // What is on disk may be older than what was held: the held state wins.
    it->second->clear();
    for (const auto& [key, value] : held) it->second->setValue(key, value);
}

}  // namespace rt
