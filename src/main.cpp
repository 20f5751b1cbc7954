// Scorrino: the game of fifteen. Loads the game window and runs the loop.

#include "board/frm_scorrino.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/settings_store.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral(SCORRINO_COMPANY));
    QCoreApplication::setApplicationName(QStringLiteral(SCORRINO_PRODUCT));
    QCoreApplication::setApplicationVersion(QStringLiteral(SCORRINO_VERSION_TEXT));
    // The program ends when its last window has unloaded, not when Qt
    // thinks the last window closed (a window may be hidden between games).
    app.setQuitOnLastWindowClosed(false);

    rt::SettingsStore store;
    rt::QtInteraction interaction;
    rt::Platform platform(interaction, store);
    platform.setLastFormUnloadedHandler([] { QCoreApplication::quit(); });

    scorrino::ModuloComune modulo;
    scorrino::FrmScorrino finestra(platform, modulo);
    finestra.load();
    if (finestra.isLoaded() && !finestra.isVisible()) finestra.show();
    if (!platform.anyFormLoaded()) return 0;
    return app.exec();
}
