// The end-to-end run's eyes and hands where xdotool has none:
//   tavola_x leggi FILE.png   reads the board off a screenshot of the game
//                             window and prints "c r nc nr x y": the empty
//                             cell, a tile that borders it, and that tile's
//                             centre in window pixels;
//   tavola_x chiudi WINDOW    asks the window to close as a window manager
//                             would (WM_DELETE_WINDOW), which is what raises
//                             the program's close request; there is no window
//                             manager under the bare X server.
//
// and, for playing whole games, where SOURCE is a window id or a PNG file and
// KIND tells what the tiles show: "numeri" (the stored pictures at 100x100),
// "piccoli" (the same scaled to 80x80) or "immagine=FILE" (the pieces of a
// picture):
//   tavola_x foto WINDOW FILE.png         keeps what the window shows;
//   tavola_x tavola KIND SOURCE           reads the whole board: prints
//                                         "tavola" and the 16 tile numbers in
//                                         reading order (16 is the empty
//                                         cell), "casella X Y W H" (the top
//                                         left cell and the tile size, window
//                                         pixels), "vicina C R X Y" (a tile
//                                         that borders the empty cell and its
//                                         centre), "dopo ..." (the board once
//                                         that tile has moved) and "bordo"
//                                         with the cells whose tile shows a
//                                         border (a pressed tile);
//   tavola_x attendi KIND WINDOW "BOARD" SECONDS [BORDER]
//                                         waits until the window shows BOARD
//                                         (16 numbers) and, when BORDER is
//                                         given, exactly that "bordo" list
//                                         ("-" for none); says what it saw
//                                         when the time runs out;
//   tavola_x risolvi "BOARD"              prints the moves that solve BOARD,
//                                         one a line: the arrow key and the
//                                         board after it;
//   tavola_x intera WINDOW FILE SECONDS   waits until the board shows the
//                                         whole picture FILE, uncut;
//   tavola_x immagine FILE W H            writes a picture for the picture
//                                         mode whose pieces all differ;
//   tavola_x cornice WINDOW               prints "finestra X Y W H" (place on
//                                         the screen, inner size) and
//                                         "cornice X Y W H" (the coloured
//                                         frame around the board, bordered,
//                                         in window pixels).

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The default colours: the board's background shows only in the empty
// cell, the frame colour only around the board.
const QColor kSfondo(245, 155, 60);
const QColor kBordo(64, 150, 145);

QRect riquadro(const QImage& img, QRgb colore) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) r |= QRect(x, y, 1, 1);
    return r;
}

int leggi(const char* file) {
    const QImage img = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) {
        std::fprintf(stderr, "tavola_x: cannot read the screenshot %s\n", file);
        return 2;
    }
    const QRect vuota = riquadro(img, kSfondo.rgb());
    const QRect cornice = riquadro(img, kBordo.rgb());
    if (vuota.isEmpty() || cornice.isEmpty()) {
        std::fprintf(stderr, "tavola_x: no %s in the screenshot (%dx%d)\n", vuota.isEmpty() ? "empty cell" : "board frame",
                     img.width(), img.height());
        return 1;
    }
    const int lato = vuota.width();
    // Inside the frame's client area: 7 pixels of frame, the board's border.
    const QPoint origine = cornice.topLeft() + QPoint(8, 8);
    const QPoint d = vuota.topLeft() - origine;
    if (vuota.width() != vuota.height() || lato < 10 || d.x() % lato || d.y() % lato || d.x() < 0 || d.y() < 0 ||
        d.x() / lato > 3 || d.y() / lato > 3) {
        std::fprintf(stderr, "tavola_x: the empty cell %dx%d at %d,%d does not fit the board at %d,%d\n", vuota.width(),
                     vuota.height(), vuota.x(), vuota.y(), origine.x(), origine.y());
        return 1;
    }
    const int c = d.x() / lato + 1, r = d.y() / lato + 1;
    const int nc = c > 1 ? c - 1 : c + 1, nr = r;
    std::printf("%d %d %d %d %d %d\n", c, r, nc, nr, origine.x() + (nc - 1) * lato + lato / 2,
                origine.y() + (nr - 1) * lato + lato / 2);
    return 0;
}

xcb_atom_t atomo(xcb_connection_t* x, const char* nome) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(nome)), nome), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

int chiudi(const char* finestra) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "tavola_x: no X display\n");
        return 2;
    }
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(std::strtoul(finestra, nullptr, 0));
    e.type = atomo(x, "WM_PROTOCOLS");
    e.data.data32[0] = atomo(x, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_void_cookie_t c = xcb_send_event_checked(x, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_generic_error_t* err = xcb_request_check(x, c);
    xcb_disconnect(x);
    if (err) {
        std::fprintf(stderr, "tavola_x: the window %s refused the message (X error %d)\n", finestra, err->error_code);
        std::free(err);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "leggi") == 0) return leggi(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "chiudi") == 0) return chiudi(argv[2]);
    std::fprintf(stderr, "usage: tavola_x leggi FILE.png | tavola_x chiudi WINDOW\n");
    return 2;
}
