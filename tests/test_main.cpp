// The one main of every suite: a QApplication on the offscreen platform,
// under an Italian locale unless a test sets another, with no locale named by
// the environment, in a home folder of the process's own.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Points HOME and the XDG folders into a fresh folder that goes when the
// process ends. Whatever Qt or the system libraries keep there (the file
// dialog's history in QtProject.conf, font and shader caches, the runtime
// folder) then stays out of the home folder of whoever runs the suite; so
// does any path a test gets wrong. It is set before Qt starts, while no
// other thread can read the environment. ctest runs each test in a process
// of its own, so each test starts from an empty home.
bool casaPropria(const QTemporaryDir& base) {
    if (!base.isValid()) return false;
    const QString casa = base.filePath(QStringLiteral("home"));
    const QString runtime = base.filePath(QStringLiteral("runtime"));
    const struct {
        const char* variabile;
        QString cartella;
    } cartelle[] = {
        {"HOME", casa},
        {"XDG_CONFIG_HOME", casa + QStringLiteral("/.config")},
        {"XDG_CACHE_HOME", casa + QStringLiteral("/.cache")},
        {"XDG_DATA_HOME", casa + QStringLiteral("/.local/share")},
        {"XDG_STATE_HOME", casa + QStringLiteral("/.local/state")},
        {"XDG_RUNTIME_DIR", runtime},
    };
    for (const auto& c : cartelle) {
        if (!QDir().mkpath(c.cartella)) return false;
        if (::setenv(c.variabile, QFile::encodeName(c.cartella).constData(), 1) != 0) return false;
    }
    // Qt refuses a runtime folder that others may enter.
    return ::chmod(QFile::encodeName(runtime).constData(), S_IRWXU) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const QTemporaryDir base(QDir::tempPath() + QStringLiteral("/scorrino-test-XXXXXX"));
    if (!casaPropria(base)) {
        std::fprintf(stderr, "could not make a home folder for the tests below %s\n", qPrintable(QDir::tempPath()));
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral(SCORRINO_COMPANY));
    QCoreApplication::setApplicationName(QStringLiteral(SCORRINO_PRODUCT));
    app.setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // A stored date is also tried in the forms of the locales the environment
    // names: the tests set those themselves, whatever the runner's are.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) qunsetenv(variable);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
