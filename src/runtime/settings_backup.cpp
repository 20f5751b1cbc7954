#include "runtime/settings_backup.h"

#include "runtime/settings_cut_short.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#endif

namespace rt {

namespace {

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

}  // namespace

bool keepWhole(const QString& path, const std::function<const QSettings&()>& step) {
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
    }                         // else the old file could not be kept: what is there stays, and the failure is reported
    return false;
}

bool syncWhole(QSettings& settings, const QString& path) {
    return keepWhole(path, [&settings]() -> const QSettings& {
        settings.sync();
        return settings;
    });
}

}  // namespace rt
