#include "runtime/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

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

// QSettings reads a backslash in a group or key as a separator; the store's
// names keep it as part of the one name ("Giocatori\1" is one section), which
// is what QSettings' group nesting gives for our names and reads back the same.
QString keyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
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
    if (it == open_.end()) {
        auto settings = std::make_unique<QSettings>(filePath(app), QSettings::IniFormat);
        settings->setAtomicSyncRequired(true);
        it = open_.emplace(app, std::move(settings)).first;
    }
    return *it->second;
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key,
                            const QString& fallback) const {
    const QVariant v = settingsFor(app).value(keyPath(section, key));
    if (!v.isValid()) return fallback;
    // A hand-edited value with unquoted commas comes back as a list: it is
    // still the one text that stood there.
    if (v.userType() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SettingsStore::save(const QString& app, const QString& section, const QString& key,
                         const QString& value) {
    settingsFor(app).setValue(keyPath(section, key), value);
}

void SettingsStore::remove(const QString& app) {
    QSettings& settings = settingsFor(app);
    settings.clear();
    settings.sync();
    const QString path = filePath(app);
    QFile::remove(path);
    // Leave no empty company folder behind.
    const QString company = QFileInfo(relativeFileFor(app)).path();
    if (company != QLatin1String(".")) QDir(folder_).rmpath(company);
}

bool SettingsStore::flush(const QString& app) {
    QSettings& settings = settingsFor(app);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace rt
