// Scorrino: the game of fifteen. Loads the game window and runs the loop.

#include "board/frm_scorrino.h"
#include "runtime/interaction.h"
#include "runtime/platform.h"
#include "runtime/session_signals.h"
#include "runtime/settings_store.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[]) {
    // The platform is Qt's to choose when the application object is made:
    // in a Wayland session the program asks for the X display beside it,
    // where it places its windows itself (Qt takes QT_QPA_PLATFORM then).
    if (const auto platform = rt::platformToAskFor(rt::SessionDisplay::ofProcess(argc, argv)))
        qputenv("QT_QPA_PLATFORM", *platform);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral(SCORRINO_COMPANY));
    QCoreApplication::setApplicationName(QStringLiteral(SCORRINO_PRODUCT));
    QCoreApplication::setApplicationVersion(QStringLiteral(SCORRINO_VERSION_TEXT));
    // The desktop entry that gives the program its name and icon outside
    // its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("scorrino"));
    // The program ends when its last window has unloaded, not when Qt
    // thinks the last window closed (a window may be hidden between games).
    app.setQuitOnLastWindowClosed(false);

    rt::SettingsStore store;
    rt::QtInteraction interaction;
    rt::Platform platform(interaction, store);
    platform.setLastFormUnloadedHandler([] { QCoreApplication::quit(); });

    // The end of the desktop session closes the windows as the session
    // ending, so that the game window's close request saves what the player
    // changed: the signals a logout or a shutdown sends, and the session
    // manager's request where Qt has one.
    rt::SessionSignals segnali([&platform] { platform.endSession(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&platform](QSessionManager& manager) {
        // The close request may ask the player (the deletion at the end).
        manager.allowsInteraction();
        platform.endSession();
    });

    scorrino::ModuloComune modulo;
    scorrino::FrmScorrino finestra(platform, modulo);
    finestra.load();
    if (finestra.isLoaded() && !finestra.isVisible()) finestra.show();
    if (!platform.anyFormLoaded()) return 0;
    return app.exec();
}
