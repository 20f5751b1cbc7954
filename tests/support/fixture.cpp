/*
 * Sets up one test's program state in a temporary folder, reads settings back through a second
 * store opened on that folder, and runs the event loop while a test waits.
 */
#include "support/fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testing_support {

ProgramState::ProgramState() : store(dir.path()), platform(ui, store) {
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
    return read(section, key) != QLatin1String("<missing>");
}

// The condition is tested before the deadline, so a bound of 0 ms still gives it one try, and a
// condition met during the last round counts.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace testing_support
