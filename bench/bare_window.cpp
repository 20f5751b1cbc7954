// The yardstick of the start-up measurement: a bare Qt window of the game
// window's size, shown and left to the event loop.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Bare"));
    w.resize(420, 425);
    w.show();
    return app.exec();
}
