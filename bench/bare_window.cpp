// The yardstick of the start-up measurement: a bare Qt window of the game
// window's size, shown and left to the event loop. With "--testo" it also
// shows one line of text, which is what brings in Qt's font machinery: the
// second yardstick tells that cost apart from the program's own.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Bare"));
    w.resize(420, 425);
    if (argc > 1 && std::strcmp(argv[1], "--testo") == 0) {
        auto* riga = new QLabel(QStringLiteral("Inizia gioco"), &w);
        riga->move(8, 224);
    }
    w.show();
    return app.exec();
}
