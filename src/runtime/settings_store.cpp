#include "runtime/settings_store.h"

#include "runtime/ini_objects.h"
#include "runtime/settings_abandoned_lock.h"
#include "runtime/settings_backup.h"
#include "runtime/settings_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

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

}  // namespace

SettingsStore::SettingsStore(QString folder, std::chrono::milliseconds lockBound)
    : folder_(std::move(folder)), locks_(lockBound) {
    if (folder_.isEmpty()) folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::~SettingsStore() {
    for (auto& [app, settings] : open_) {
        const auto held = turn(app);
        if (readyToSync(app)) syncWhole(*settings, filePath(app));
    }
}

QString SettingsStore::filePath(const QString& app) const { return QDir(folder_).filePath(relativeFileFor(app)); }

StoreLocks::Turn SettingsStore::turn(const QString& app) const {
    return StoreLocks::Turn(locks_, QFileInfo(filePath(app)).absolutePath());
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
    const auto held = turn(app);
    const QString path = filePath(app);
    const bool readable = readyToSync(app);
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
    return storedText(v);
}

void SettingsStore::save(const QString& app, const QString& section, const QString& key, const QString& value) {
    const QString path = keyPath(section, key);
    pending_.record(app, path, value);
    settingsFor(app).setValue(path, value);
}

void SettingsStore::remove(const QString& app) {
    const auto held = turn(app);
    pending_.forget(app);
    QSettings& settings = settingsFor(app);
    settings.clear();
    if (readyToSync(app)) settings.sync();
    const QString path = filePath(app);
    QFile::remove(path);
    // Leave no empty company folder behind, but never touch the store's own
    // folder or anything above it (QDir::rmpath would climb on through every
    // empty parent, the user's configuration folder included).
    const QDir root(folder_);
    for (QString company = QFileInfo(relativeFileFor(app)).path(); company != QLatin1String(".") && !company.isEmpty();
         company = QFileInfo(company).path()) {
        if (!root.rmdir(company)) break;  // not empty: it holds other applications
    }
}

bool SettingsStore::flush(const QString& app) {
    // QSettings keeps the first error it met for the rest of its life: after
    // one failed write every later flush would report a failure, even one
    // that wrote the file. After a failure the next flush therefore starts
    // from a fresh QSettings that reads the file and holds this run's saves
    // over it, and reports its own outcome.
    const auto held = turn(app);
    if (pending_.takeFailure(app)) renew(app);
    QSettings& settings = settingsFor(app);
    if (!readyToSync(app)) {
        pending_.noteFailure(app);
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
        pending_.forget(app);
        return true;
    }
    pending_.noteFailure(app);
    return false;
}

bool SettingsStore::update(const QString& app, const std::function<bool()>& change) {
    // Made first, so that two copies that both start without a folder still
    // meet on its lock; the save would make it anyway.
    QDir().mkpath(QFileInfo(filePath(app)).absolutePath());
    const auto held = turn(app);
    refresh(app);
    return change();
}

void SettingsStore::refresh(const QString& app) {
    const auto held = turn(app);
    if (pending_.any(app)) {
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
    pending_.applyTo(app, *it->second);
}

}  // namespace rt
