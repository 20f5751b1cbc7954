#pragma once
// The per-user settings store: texts addressed by application name, section
// and key. Each application name is one INI file below the store's folder
// (the user's configuration folder unless a test names another); QSettings
// writes it through a temporary file and a rename, so a crash or a kill while
// it saves leaves the old file or the new one, never a torn one; a save that
// the disk cuts short puts the old file back and reports the failure.
//
// Two copies of the program may run on one store (a player who starts the
// game twice, two sessions of one account). Every reading of the file from
// disk and every save takes the store's lock, which other copies take too,
// so no copy reads a file another is still putting right; update() holds it
// across a reading, a decision and its save.
//
// The store is QSettings with one small unit for each guarantee it adds,
// each of which says the fault of QSettings or QSaveFile it answers and the
// test that keeps it:
//   settings_lock.h            the lock other copies share
//   settings_abandoned_lock.h  no wait for the lock file of a killed save
//   ini_objects.h              hand-written serialised values read as text
//   settings_text.h            a value reads as the one text in the file
//   settings_cut_short.h       a save cut short by a full disk is seen
//   settings_backup.h          ... and the old file put back
//   settings_pending.h         this run's saves survive a failed save

#include "runtime/settings_lock.h"
#include "runtime/settings_pending.h"

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QSettings;

namespace rt {

class SettingsStore {
public:
    // How long a reading or a save waits for another copy to let go of the
    // store; past it, it goes ahead without the lock rather than hang on a
    // copy that is stuck.
    static constexpr std::chrono::milliseconds kLockBound{5000};

    // An empty folder means the user's configuration folder.
    explicit SettingsStore(QString folder = {}, std::chrono::milliseconds lockBound = kLockBound);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text, or the default when the key (or its section, or the
    // application name) is missing.
    QString read(const QString& app, const QString& section, const QString& key, const QString& fallback) const;
    // Stores the text, creating what is missing; an empty text is stored too.
    void save(const QString& app, const QString& section, const QString& key, const QString& value);
    // Removes the application name with all its sections and keys.
    void remove(const QString& app);
    // Writes what was saved to disk; false when the store could not be written.
    bool flush(const QString& app);
    // Runs `change` on the application's file as it now stands on disk, this
    // run's saves over it, with the store's lock held until it returns: no
    // other copy reads or writes the store meanwhile, so what `change`
    // decides from what it reads still holds when it saves and flushes.
    // Gives what `change` gives.
    bool update(const QString& app, const std::function<bool()>& change);
    // Reads the application's file again if another copy changed it since;
    // this run's saves stay over it.
    void refresh(const QString& app);

    QString folder() const { return folder_; }
    QString filePath(const QString& app) const;

private:
    // The store's lock on the folder of the application's file, for one step.
    StoreLocks::Turn turn(const QString& app) const;
    QSettings& settingsFor(const QString& app) const;
    std::unique_ptr<QSettings> openSettings(const QString& app) const;
    // Prepares the file for QSettings to read it: at the opening, and before
    // a save, which reads it again if it changed. False when it must not.
    bool readyToSync(const QString& app) const;
    void renew(const QString& app);

    QString folder_;
    mutable std::map<QString, std::unique_ptr<QSettings>> open_;
    PendingWrites pending_;
    mutable StoreLocks locks_;
};

}  // namespace rt
