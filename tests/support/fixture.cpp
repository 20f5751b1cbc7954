/*
 * Gives tests a settings store they can seed, check through a second store on the same folder, and
 * change from outside, plus a bounded wait that keeps Qt events running.
 */
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <cstdio>

namespace testing_support {

ProgramState::ProgramState() {
    platform.setEndHandler([] { throw ProgramEnded(); });
    platform.setUsableScreenPixels(QRect(0, 0, 1280, 984));
}

void ProgramState::stored(const QString& section, const QString& key, const QString& value) {
    store.save(app, section, key, value);
    store.flush(app);
}

QString ProgramState::read(const QString& section, const QString& key) const {
    rt::SettingsStore fresh(dir.path());
    return fresh.read(app, section, key, QStringLiteral("<missing>"));
}

bool ProgramState::hasKey(const QString& section, const QString& key) const {
    // A key that really holds the text "<missing>" counts as absent.
    return read(section, key) != QLatin1String("<missing>");
}

bool saveAsAnotherCopy(const QString& path, const std::function<void(QSettings&)>& change) {
    const QString theirs = path + QStringLiteral(".altra");
    QFile::remove(theirs);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    if (QFile::exists(path) && !QFile::copy(path, theirs)) return false;
    {
        // The scope destroys this QSettings before the rename, so it cannot write to the side file
        // afterwards.
        QSettings other(theirs, QSettings::IniFormat);
        change(other);
        other.sync();
        if (other.status() != QSettings::NoError) return false;
    }
    // QFile::rename refuses an existing target, while POSIX rename replaces it in one step.
    return std::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(path).constData()) == 0;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with 0
    // milliseconds.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace testing_support
