// The one main of every suite: a QApplication on the offscreen platform,
// under an Italian locale unless a test sets another, with no locale named by
// the environment.

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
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
