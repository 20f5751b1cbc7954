#pragma once
// The per-user settings store: texts addressed by application name, section
// and key. Each application name is one INI file below the store's folder
// (the user's configuration folder unless a test names another); QSettings
// writes it through a temporary file and a rename, so a crash or a kill while
// it saves leaves the old file or the new one, never a torn one; a save that
// the disk cuts short puts the old file back and reports the failure.

#include <QString>
#include <map>
#include <memory>
#include <set>

class QSettings;

namespace rt {

class SettingsStore {
public:
    // An empty folder means the user's configuration folder.
    explicit SettingsStore(QString folder = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text, or the default when the key (or its section, or the
    // application name) is missing.
    QString read(const QString& app, const QString& section, const QString& key,
                 const QString& fallback) const;
    // Stores the text, creating what is missing; an empty text is stored too.
    void save(const QString& app, const QString& section, const QString& key, const QString& value);
    // Removes the application name with all its sections and keys.
    void remove(const QString& app);
    // Writes what was saved to disk; false when the store could not be written.
    bool flush(const QString& app);

    QString folder() const { return folder_; }
    QString filePath(const QString& app) const;

private:
    QSettings& settingsFor(const QString& app) const;
    static std::unique_ptr<QSettings> openSettings(const QString& path);
    // Prepares the file for a save, which reads it again if it changed.
    bool readyToSync(const QString& app) const;
    void renew(const QString& app);

    QString folder_;
    mutable std::map<QString, std::unique_ptr<QSettings>> open_;
    std::set<QString> failed_;  // applications whose latest flush failed
};

}  // namespace rt
