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
//                                         that tile has moved), "bordo"
//                                         with the cells whose tile shows a
//                                         border (a pressed tile) or "-", and
//                                         "sedici vuota" while tile 16 is
//                                         hidden (the empty cell), "sedici
//                                         visibile" once it shows;
//   tavola_x attendi KIND WINDOW "BOARD" SECONDS [BORDER [SIXTEEN]]
//                                         waits until the window shows BOARD
//                                         (16 numbers) and, when BORDER is
//                                         given, exactly that "bordo" list
//                                         ("-" for none), and tile 16 as
//                                         SIXTEEN says; says what it saw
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
//                                         frame around the board with its
//                                         border, in window pixels, at any
//                                         scale);
//   tavola_x righe WINDOW                 prints how many rows of the
//                                         ranking dialog's grid hold text,
//                                         the header row not counted;
//   tavola_x finestrella WINDOW           reads a message box or the name
//                                         prompt: its lines of text, its
//                                         text box, its buttons and whether
//                                         it shows an icon.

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
#include <cctype>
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
        std::fprintf(stderr, "tavola_x: no %s in the screenshot (%dx%d)\n",
                     vuota.isEmpty() ? "empty cell" : "board frame", img.width(), img.height());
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
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(nome)), nome),
                                                       nullptr);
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
    xcb_void_cookie_t c = xcb_send_event_checked(x, 0, e.window, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char*>(&e));
    xcb_generic_error_t* err = xcb_request_check(x, c);
    xcb_disconnect(x);
    if (err) {
        std::fprintf(stderr, "tavola_x: the window %s refused the message (X error %d)\n", finestra, err->error_code);
        std::free(err);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// What a window shows, straight from the X server: no screenshot program in
// between, so a board can be read again every few milliseconds while a move
// is awaited.

class Schermo {
public:
    Schermo() : x_(xcb_connect(nullptr, nullptr)) {}
    ~Schermo() { xcb_disconnect(x_); }
    Schermo(const Schermo&) = delete;
    Schermo& operator=(const Schermo&) = delete;

    bool collegato() const { return !xcb_connection_has_error(x_); }

    // The window's inner area, as it stands on the screen now.
    QImage cattura(xcb_window_t w, std::string& errore) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, w), nullptr);
        if (!g) {
            errore = "no window " + std::to_string(w);
            return {};
        }
        const int larghezza = g->width, altezza = g->height;
        std::free(g);
        xcb_generic_error_t* err = nullptr;
        xcb_get_image_reply_t* r = xcb_get_image_reply(x_,
                                                       xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0,
                                                                     uint16_t(larghezza), uint16_t(altezza), ~0u),
                                                       &err);
        if (!r) {
            errore = "the window " + std::to_string(w) + " cannot be read (X error " +
                     std::to_string(err ? err->error_code : 0) + "; is it mapped?)";
            std::free(err);
            return {};
        }
        int bpp = 0;
        const xcb_setup_t* setup = xcb_get_setup(x_);
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
            if (it.data->depth == r->depth) bpp = it.data->bits_per_pixel;
        const int lunghezza = xcb_get_image_data_length(r);
        QImage img;
        if (bpp != 32 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || r->depth < 24 ||
            lunghezza < larghezza * altezza * 4) {
            errore = "the X server gives " + std::to_string(r->depth) + "-bit pixels in " + std::to_string(bpp) +
                     " bits; only 24-bit colour in 32 bits is read";
        } else {
            img = QImage(xcb_get_image_data(r), larghezza, altezza, larghezza * 4, QImage::Format_RGB32).copy();
        }
        std::free(r);
        return img;
    }

    // Place on the screen and inner size: "X Y W H".
    bool geometria(xcb_window_t w, QRect& dove) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, w), nullptr);
        if (!g) return false;
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(x_, xcb_translate_coordinates(x_, w, g->root, 0, 0), nullptr);
        if (t) dove = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(t);
        std::free(g);
        return dove.isValid();
    }

private:
    xcb_connection_t* x_;
};

bool eFinestra(const char* testo) {
    if (!*testo) return false;
    for (const char* c = testo; *c; ++c)
        if (!std::isxdigit(static_cast<unsigned char>(*c)) && *c != 'x') return false;
    return true;
}

// A window id (as xdotool prints it) or a PNG file.
QImage sorgente(Schermo& schermo, const char* quale, std::string& errore) {
    if (eFinestra(quale)) return schermo.cattura(xcb_window_t(std::strtoul(quale, nullptr, 0)), errore);
    QImage img(QString::fromLocal8Bit(quale));
    if (img.isNull()) errore = std::string("cannot read the picture ") + quale;
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------
// What each tile should look like

constexpr int kCelle = 16;
using Tavola = std::array<int, kCelle>;  // tile number per cell in reading order; 16 is the empty cell

struct Riferimenti {
    QSize casella;
    std::array<QImage, kCelle + 1> pezzi;  // 1 to 16; 16 shows only on a solved board
};

bool riferimenti(const char* tipo, Riferimenti& rif, std::string& errore) {
    const bool piccoli = std::strcmp(tipo, "piccoli") == 0;
    if (piccoli || std::strcmp(tipo, "numeri") == 0) {
        // The stored pictures; the small tiles paint them at 80x80, which Qt
        // does with its smooth scaling, as here.
        rif.casella = piccoli ? QSize(80, 80) : QSize(100, 100);
        for (int i = 1; i <= kCelle; ++i) {
            const QString file = QStringLiteral(SCORRINO_TILES_DIR "/num%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
            QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
            if (img.size() != QSize(100, 100)) {
                errore = "cannot read the stored tile picture " + file.toStdString();
                return false;
            }
            if (piccoli) img = img.scaled(rif.casella, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            rif.pezzi[size_t(i)] = img;
        }
        return true;
    }
    if (std::strncmp(tipo, "immagine=", 9) == 0) {
        // Tile i is the piece of the picture in the cell where the solved
        // board has it; the pixels right of and below the four tiles are on
        // no tile.
        const QImage img = QImage(QString::fromLocal8Bit(tipo + 9)).convertToFormat(QImage::Format_RGB32);
        if (img.isNull() || img.width() < 4 || img.height() < 4) {
            errore = std::string("cannot read the picture ") + (tipo + 9);
            return false;
        }
        rif.casella = QSize(img.width() / 4, img.height() / 4);
        for (int i = 1; i <= kCelle; ++i)
            rif.pezzi[size_t(i)] = img.copy(
                QRect(QPoint((i - 1) % 4 * rif.casella.width(), (i - 1) / 4 * rif.casella.height()), rif.casella));
        return true;
    }
    errore = std::string("unknown kind of tiles ") + tipo + " (numeri, piccoli or immagine=FILE)";
    return false;
}

// Mean difference per colour channel, 0 to 255, between the cell at o and a
// picture of the cell's size.
double differenza(const QImage& img, QPoint o, const QImage& rif, QRect parte = QRect(), QPoint spostamento = {}) {
    if (parte.isNull()) parte = rif.rect();
    int64_t somma = 0;
    for (int y = parte.top(); y <= parte.bottom(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(img.constScanLine(o.y() + y)) + o.x();
        const QRgb* b = reinterpret_cast<const QRgb*>(rif.constScanLine(y - spostamento.y())) - spostamento.x();
        for (int x = parte.left(); x <= parte.right(); ++x)
            somma += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) +
                     std::abs(qBlue(a[x]) - qBlue(b[x]));
    }
    return double(somma) / (3.0 * parte.width() * parte.height());
}

// A pressed tile shows a border of one pixel round its edge, and its picture
// moves in by that pixel: inside the border it is the picture shifted.
double differenzaBordata(const QImage& img, QPoint o, const QImage& rif) {
    return differenza(img, o, rif, rif.rect().adjusted(1, 1, -1, -1), QPoint(1, 1));
}

double quotaColore(const QImage& img, QRect r, QRgb colore) {
    int64_t n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) n += (p[x] & 0xFFFFFF) == (colore & 0xFFFFFF);
    }
    return double(n) / (double(r.width()) * r.height());
}

std::string testoTavola(const Tavola& t) {
    std::string s;
    for (int v : t) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

bool tavolaDaTesto(const char* testo, Tavola& t) {
    const QStringList parti = QString::fromLatin1(testo).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parti.size() != kCelle) return false;
    std::array<bool, kCelle + 1> visto{};
    for (int i = 0; i < kCelle; ++i) {
        bool ok = false;
        t[size_t(i)] = parti[i].toInt(&ok);
        if (!ok || t[size_t(i)] < 1 || t[size_t(i)] > kCelle || visto[size_t(t[size_t(i)])]) return false;
        visto[size_t(t[size_t(i)])] = true;
    }
    return true;
}

// A tile drawn exactly as its picture matches it to within rounding; a
// pressed tile's border changes its edges.
constexpr double kPulita = 0.5;

struct Lettura {
    Tavola t{};
    QPoint origine;
    QSize casella;
    std::string bordate = "-";     // cells whose tile shows a border, "C,R ..."
    std::string sedici = "vuota";  // the cell of tile 16: "vuota" (empty) or "visibile"
    std::string errore;
};

Lettura leggiTavola(const QImage& img, const Riferimenti& rif) {
    Lettura l;
    l.casella = rif.casella;
    const QRect cornice = riquadro(img, kBordo.rgb());
    if (cornice.isEmpty()) {
        l.errore = "no board frame (colour 64,150,145) in the " + std::to_string(img.width()) + "x" +
                   std::to_string(img.height()) + " picture";
        return l;
    }
    // Inside the frame's client area: 7 pixels of frame, the board's border.
    l.origine = cornice.topLeft() + QPoint(8, 8);
    const QRect tavola(l.origine, QSize(4 * rif.casella.width(), 4 * rif.casella.height()));
    if (!img.rect().contains(tavola)) {
        l.errore = "a board of " + std::to_string(rif.casella.width()) + "x" + std::to_string(rif.casella.height()) +
                   " tiles at " + std::to_string(l.origine.x()) + "," + std::to_string(l.origine.y()) +
                   " does not fit the " + std::to_string(img.width()) + "x" + std::to_string(img.height()) + " picture";
        return l;
    }
    std::string dubbi;
    std::array<int, kCelle + 1> volte{};
    for (int i = 0; i < kCelle; ++i) {
        const QPoint o = l.origine + QPoint(i % 4 * rif.casella.width(), i / 4 * rif.casella.height());
        const std::string cella = std::to_string(i % 4 + 1) + "," + std::to_string(i / 4 + 1);
        // The empty cell shows the board's background.
        if (quotaColore(img, QRect(o, rif.casella), kSfondo.rgb()) > 0.9) {
            l.t[size_t(i)] = kCelle;
            ++volte[kCelle];
            continue;
        }
        int migliore = 0;
        bool bordata = false;
        double dMigliore = 1e9, dSeconda = 1e9;
        for (int n = 1; n <= kCelle; ++n) {
            const double piana = differenza(img, o, rif.pezzi[size_t(n)]);
            const double conBordo = piana > kPulita ? differenzaBordata(img, o, rif.pezzi[size_t(n)]) : piana;
            const double d = std::min(piana, conBordo);
            if (d < dMigliore) {
                dSeconda = dMigliore;
                dMigliore = d;
                migliore = n;
                bordata = conBordo < piana;
            } else if (d < dSeconda) {
                dSeconda = d;
            }
        }
        // Told apart only when the nearest tile is much nearer than the next.
        if (dMigliore > 0.5 * dSeconda) {
            char riga[160];
            std::snprintf(riga, sizeof riga, " cell %s: tile %d at %.1f, next at %.1f;", cella.c_str(), migliore,
                          dMigliore, dSeconda);
            dubbi += riga;
        }
        if (bordata) l.bordate = (l.bordate == "-" ? "" : l.bordate + " ") + cella;
        if (migliore == kCelle) l.sedici = "visibile";
        l.t[size_t(i)] = migliore;
        ++volte[size_t(migliore)];
    }
    if (!dubbi.empty()) {
        l.errore = "tiles not told apart:" + dubbi + " read " + testoTavola(l.t);
        return l;
    }
    for (int n = 1; n <= kCelle; ++n)
        if (volte[size_t(n)] != 1) {
            l.errore = "tile " + std::to_string(n) + (n == kCelle ? " (or the empty cell)" : "") + " seen " +
                       std::to_string(volte[size_t(n)]) + " times: " + testoTavola(l.t);
            return l;
        }
    return l;
}

// The cell that borders the empty one and is taken for a mouse move: the one
// on its left, or on its right in the first column.
int vicina(const Tavola& t) {
    const int v = int(std::find(t.begin(), t.end(), kCelle) - t.begin());
    return v % 4 > 0 ? v - 1 : v + 1;
}

Tavola muovi(Tavola t, int cella) {
    const int v = int(std::find(t.begin(), t.end(), kCelle) - t.begin());
    std::swap(t[size_t(v)], t[size_t(cella)]);
    return t;
}

int tavola(const char* tipo, const char* quale) {
    Riferimenti rif;
    std::string errore;
    if (!riferimenti(tipo, rif, errore)) {
        std::fprintf(stderr, "tavola_x: %s\n", errore.c_str());
        return 2;
    }
    Schermo schermo;
    const QImage img = sorgente(schermo, quale, errore);
    if (img.isNull()) {
        std::fprintf(stderr, "tavola_x: %s\n", errore.c_str());
        return 1;
    }
    const Lettura l = leggiTavola(img, rif);
    if (!l.errore.empty()) {
        std::fprintf(stderr, "tavola_x: %s\n", l.errore.c_str());
        return 1;
    }
    const int n = vicina(l.t);
    const int w = l.casella.width(), h = l.casella.height();
    std::printf("tavola %s\n", testoTavola(l.t).c_str());
    std::printf("casella %d %d %d %d\n", l.origine.x(), l.origine.y(), w, h);
    std::printf("vicina %d %d %d %d\n", n % 4 + 1, n / 4 + 1, l.origine.x() + n % 4 * w + w / 2,
                l.origine.y() + n / 4 * h + h / 2);
    std::printf("dopo %s\n", testoTavola(muovi(l.t, n)).c_str());
    std::printf("bordo %s\n", l.bordate.c_str());
    std::printf("sedici %s\n", l.sedici.c_str());
    return 0;
}

// Polls every 20 ms: a move shows within a frame or two.
int attendi(const char* tipo, const char* finestra, const char* attesa, const char* secondi, const char* bordo,
            const char* sedici) {
    Riferimenti rif;
    std::string errore;
    Tavola voluta{};
    if (!riferimenti(tipo, rif, errore) || !tavolaDaTesto(attesa, voluta)) {
        std::fprintf(stderr, "tavola_x: %s\n",
                     errore.empty() ? "the board to wait for is not 16 tile numbers" : errore.c_str());
        return 2;
    }
    Schermo schermo;
    QElapsedTimer orologio;
    orologio.start();
    const qint64 limite = qint64(std::atof(secondi) * 1000);
    std::string visto;
    for (;;) {
        errore.clear();
        const QImage img = sorgente(schermo, finestra, errore);
        if (!img.isNull()) {
            const Lettura l = leggiTavola(img, rif);
            if (l.errore.empty() && l.t == voluta && (!bordo || l.bordate == bordo) && (!sedici || l.sedici == sedici))
                return 0;
            visto = l.errore.empty()
                        ? testoTavola(l.t) + " (tiles with a border: " + l.bordate + "; tile 16: " + l.sedici + ")"
                        : l.errore;
        } else {
            visto = errore;
        }
        if (orologio.elapsed() > limite) break;
        QThread::msleep(20);
    }
    std::fprintf(stderr, "tavola_x: after %s s the window shows %s, not %s%s%s%s%s\n", secondi, visto.c_str(), attesa,
                 bordo ? " with a border on " : "", bordo ? bordo : "", sedici ? " and tile 16 " : "",
                 sedici ? sedici : "");
    return 1;
}

int intera(const char* finestra, const char* file, const char* secondi) {
    const QImage figura = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    if (figura.isNull()) {
        std::fprintf(stderr, "tavola_x: cannot read the picture %s\n", file);
        return 2;
    }
    // The board is as large as the four tiles across and down: the pixels
    // beyond them are cut off.
    const QSize tavola(figura.width() / 4 * 4, figura.height() / 4 * 4);
    const QImage attesa = figura.copy(QRect(QPoint(0, 0), tavola));
    Schermo schermo;
    QElapsedTimer orologio;
    orologio.start();
    const qint64 limite = qint64(std::atof(secondi) * 1000);
    std::string visto;
    for (;;) {
        std::string errore;
        const QImage img = sorgente(schermo, finestra, errore);
        const QRect cornice = img.isNull() ? QRect() : riquadro(img, kBordo.rgb());
        if (img.isNull()) {
            visto = errore;
        } else if (cornice.isEmpty()) {
            visto = "no board frame";
        } else {
            const QPoint o = cornice.topLeft() + QPoint(8, 8);
            if (!img.rect().contains(QRect(o, tavola))) {
                visto = "a window too small for the picture";
            } else {
                const double d = differenza(img, o, attesa);
                if (d < 1.0) return 0;
                char riga[120];
                std::snprintf(riga, sizeof riga, "a board that differs from the picture by %.1f per channel", d);
                visto = riga;
            }
        }
        if (orologio.elapsed() > limite) break;
        QThread::msleep(20);
    }
    std::fprintf(stderr, "tavola_x: after %s s the window shows %s\n", secondi, visto.c_str());
    return 1;
}

int foto(const char* finestra, const char* file) {
    Schermo schermo;
    std::string errore;
    const QImage img = sorgente(schermo, finestra, errore);
    if (img.isNull() || !img.save(QString::fromLocal8Bit(file))) {
        std::fprintf(stderr, "tavola_x: cannot keep the window %s in %s: %s\n", finestra, file, errore.c_str());
        return 1;
    }
    return 0;
}

int cornice(const char* finestra) {
    Schermo schermo;
    std::string errore;
    QRect dove;
    const QImage img = sorgente(schermo, finestra, errore);
    if (img.isNull() || !schermo.geometria(xcb_window_t(std::strtoul(finestra, nullptr, 0)), dove)) {
        std::fprintf(stderr, "tavola_x: cannot read the window %s: %s\n", finestra, errore.c_str());
        return 1;
    }
    const QRect c = riquadro(img, kBordo.rgb());
    if (c.isEmpty()) {
        std::fprintf(stderr, "tavola_x: no board frame in the window %s\n", finestra);
        return 1;
    }
    // The frame's single border lies round its colour: one pixel at the
    // scale of 1, as many as the scale makes of it above (a scroll bar over
    // the frame ends it at the bar's edge instead).
    QRect r = c;
    const QRgb nero = qRgb(0, 0, 0);
    auto bordo = [&](int x, int y) {
        return img.rect().contains(x, y) && (img.pixel(x, y) & 0xFFFFFF) == (nero & 0xFFFFFF);
    };
    const QPoint mezzo = c.center();
    while (bordo(r.left() - 1, mezzo.y())) r.setLeft(r.left() - 1);
    while (bordo(r.right() + 1, mezzo.y())) r.setRight(r.right() + 1);
    while (bordo(mezzo.x(), r.top() - 1)) r.setTop(r.top() - 1);
    while (bordo(mezzo.x(), r.bottom() + 1)) r.setBottom(r.bottom() + 1);
    std::printf("finestra %d %d %d %d\n", dove.x(), dove.y(), dove.width(), dove.height());
    std::printf("cornice %d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
    return 0;
}

// The ranking grid stands at the dialog's top left: its first two columns,
// the position ("1°") and the name, span 1150 + 2200 twips, and its eleven
// rows 3200 twips at most. Each row that holds text shows as a band of dark
// pixels there; the header row is one of them.
int righe(const char* finestra) {
    Schermo schermo;
    std::string errore;
    const QImage img = sorgente(schermo, finestra, errore);
    if (img.isNull()) {
        std::fprintf(stderr, "tavola_x: %s\n", errore.c_str());
        return 1;
    }
    const QRect zona = QRect(0, 0, (1150 + 2200) / 15, 3200 / 15).intersected(img.rect());
    int bande = 0;
    bool inBanda = false;
    for (int y = zona.top(); y <= zona.bottom(); ++y) {
        bool scura = false;
        for (int x = zona.left() + 2; x < zona.right() - 1 && !scura; ++x) {
            const QRgb p = img.pixel(x, y);
            scura = qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110;
        }
        if (scura && !inBanda) ++bande;
        inBanda = scura;
    }
    if (bande < 1) {
        std::fprintf(stderr, "tavola_x: no header row in the grid of the window %s\n", finestra);
        return 1;
    }
    std::printf("%d\n", bande - 1);
    return 0;
}

// What a message box or the name prompt shows, read off its pixels: the
// window's background fills it but for bands of rows, from the top: the
// lines of text, the one-line box of the prompt (white inside) and, last,
// the row of buttons, each a run of columns apart from the next. An icon
// would stand beside the text in colour; text and buttons are grey (the
// buttons' own small pictures stand in their row). Prints "righe N" (lines
// of text), "campo assente|vuoto|pieno" (the text box and whether it holds
// text), "pulsanti N" and "icona si|no".
int finestrella(const char* finestra) {
    Schermo schermo;
    std::string errore;
    const QImage img = sorgente(schermo, finestra, errore);
    if (img.isNull() || img.width() < 20 || img.height() < 20) {
        std::fprintf(stderr, "tavola_x: %s\n", errore.empty() ? "the window is too small to read" : errore.c_str());
        return 1;
    }
    const QRgb sfondo = img.pixel(2, 2);
    auto diverso = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(sfondo)) + std::abs(qGreen(p) - qGreen(sfondo)) +
                   std::abs(qBlue(p) - qBlue(sfondo)) >
               24;
    };
    const int x0 = 3, x1 = img.width() - 4;
    struct Banda {
        int inizio, fine;
    };
    std::vector<Banda> bande;
    for (int y = 3; y < img.height() - 3; ++y) {
        bool piena = false;
        for (int x = x0; x <= x1 && !piena; ++x) piena = diverso(img.pixel(x, y));
        if (!piena) continue;
        if (!bande.empty() && bande.back().fine == y - 1) bande.back().fine = y;
        else bande.push_back({y, y});
    }
    if (bande.empty()) {
        std::fprintf(stderr, "tavola_x: the window %s shows nothing but its background\n", finestra);
        return 1;
    }
    const Banda pulsantiera = bande.back();
    int pulsanti = 0;
    for (int x = x0, vuote = 99; x <= x1; ++x) {
        bool piena = false;
        for (int y = pulsantiera.inizio; y <= pulsantiera.fine && !piena; ++y) piena = diverso(img.pixel(x, y));
        if (piena && vuote >= 3) ++pulsanti;
        vuote = piena ? 0 : vuote + 1;
    }
    int righe = 0;
    std::string campo = "assente";
    bool icona = false;
    for (size_t i = 0; i + 1 < bande.size(); ++i) {
        const Banda& b = bande[i];
        // The text box: a white run across most of the window.
        int bianchi = 0, colonneScure = 0;
        const int mezzo = (b.inizio + b.fine) / 2;
        for (int x = x0; x <= x1; ++x) bianchi += (img.pixel(x, mezzo) & 0xFFFFFF) == 0xFFFFFF;
        const bool scatola = b.fine - b.inizio >= 14 && bianchi > (x1 - x0) / 2;
        for (int x = x0; x <= x1; ++x) {
            bool colonnaScura = false;
            for (int y = b.inizio; y <= b.fine; ++y) {
                const QRgb p = img.pixel(x, y);
                const int alto = std::max({qRed(p), qGreen(p), qBlue(p)}),
                          basso = std::min({qRed(p), qGreen(p), qBlue(p)});
                colonnaScura = colonnaScura || alto < 110;
                // The text box's frame shows the focus in the style's colour.
                if (!scatola && alto - basso > 60) icona = true;
            }
            colonneScure += colonnaScura;
        }
        if (scatola) {
            // The blinking text cursor is a column or two; a name, more.
            campo = colonneScure > 3 ? "pieno" : "vuoto";
        } else if (b.fine - b.inizio >= 5) {
            ++righe;
        }
    }
    std::printf("righe %d\ncampo %s\npulsanti %d\nicona %s\n", righe, campo.c_str(), pulsanti, icona ? "si" : "no");
    return 0;
}

// A picture for the picture mode: colour runs across (red) and down (green),
// so that every piece differs from every other one, with a few discs.
int immagine(const char* file, const char* larghezza, const char* altezza) {
    const int w = std::atoi(larghezza), h = std::atoi(altezza);
    if (w < 4 || h < 4) return 2;
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         qRgb(30 + 190 * x / w, 30 + 190 * y / h,
                              int(110 + 70 * std::sin(x * 0.05) * std::cos(y * 0.07))));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        p.setBrush(QColor::fromHsv(i * 50 % 360, 160, 230));
        const int r = std::min(w, h) / (6 + i);
        p.drawEllipse(QPoint(w * (i * 37 % 100) / 100, h * (i * 61 % 100) / 100), r, r);
    }
    p.end();
    if (!img.save(QString::fromLocal8Bit(file), nullptr, 95)) {
        std::fprintf(stderr, "tavola_x: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Solving: row by row, two tiles at a time, the last three cells of the
// last two rows together. Each step is a breadth-first search over the cells
// of its tiles and of the empty cell alone, the tiles already placed never
// moved, so it takes a few thousand states at most and always ends; the
// whole takes a hundred-odd moves, far from the fewest, but it never stalls
// on a hard board as a search for the shortest solution can.

bool risolviPasso(Tavola& t, const std::vector<int>& tessere, std::array<bool, kCelle>& ferme,
                  std::vector<int>& percorso) {
    const size_t k = tessere.size();
    auto codifica = [&](const std::array<int, 4>& pos) {
        int c = 0;
        for (size_t i = 0; i <= k; ++i) c = c * kCelle + pos[i];
        return c;
    };
    std::array<int, 4> inizio{};
    for (size_t i = 0; i < k; ++i) inizio[i] = int(std::find(t.begin(), t.end(), tessere[i]) - t.begin());
    inizio[k] = int(std::find(t.begin(), t.end(), kCelle) - t.begin());
    int stati = 1;
    for (size_t i = 0; i <= k; ++i) stati *= kCelle;
    std::vector<int> da(size_t(stati), -1);
    std::vector<std::array<int, 4>> coda{inizio};
    const int primo = codifica(inizio);
    da[size_t(primo)] = primo;
    int arrivo = -1;
    for (size_t q = 0; q < coda.size() && arrivo < 0; ++q) {
        const std::array<int, 4> s = coda[q];
        bool fatto = true;
        for (size_t i = 0; i < k; ++i) fatto = fatto && s[i] == tessere[i] - 1;
        if (fatto) {
            arrivo = codifica(s);
            break;
        }
        const int v = s[k];
        for (const int n : {v - 4, v + 4, v % 4 > 0 ? v - 1 : -1, v % 4 < 3 ? v + 1 : -1}) {
            if (n < 0 || n >= kCelle || ferme[size_t(n)]) continue;
            std::array<int, 4> s2 = s;
            for (size_t i = 0; i < k; ++i)
                if (s2[i] == n) s2[i] = v;
            s2[k] = n;
            const int c = codifica(s2);
            if (da[size_t(c)] >= 0) continue;
            da[size_t(c)] = codifica(s);
            coda.push_back(s2);
        }
    }
    if (arrivo < 0) return false;
    std::vector<int> passi;  // the empty cell's places, last first
    for (int c = arrivo; c != primo; c = da[size_t(c)]) passi.push_back(c % kCelle);
    for (auto it = passi.rbegin(); it != passi.rend(); ++it) {
        t = muovi(t, *it);
        percorso.push_back(*it);
    }
    for (int n : tessere) ferme[size_t(n - 1)] = true;
    return true;
}

// The parity that every board reached by moves keeps: the number of pairs out
// of order, plus the empty cell's row counted from the bottom, is odd.
bool risolvibile(const Tavola& t) {
    int inversioni = 0;
    for (int i = 0; i < kCelle; ++i)
        for (int j = i + 1; j < kCelle; ++j)
            inversioni += t[size_t(i)] != kCelle && t[size_t(j)] != kCelle && t[size_t(i)] > t[size_t(j)];
    const int vuota = int(std::find(t.begin(), t.end(), kCelle) - t.begin());
    return (inversioni + (4 - vuota / 4)) % 2 == 1;
}

int risolvi(const char* testo) {
    Tavola t{};
    if (!tavolaDaTesto(testo, t)) {
        std::fprintf(stderr, "tavola_x: \"%s\" is not a board of the numbers 1 to 16\n", testo);
        return 2;
    }
    if (!risolvibile(t)) {
        std::fprintf(stderr, "tavola_x: no moves lead from %s to the solved board: the board was misread\n", testo);
        return 1;
    }
    const Tavola partenza = t;
    std::array<bool, kCelle> ferme{};
    std::vector<int> percorso;
    for (const std::vector<int>& passo :
         std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 13}, {10, 14}, {11, 12, 15}})
        if (!risolviPasso(t, passo, ferme, percorso)) {
            std::fprintf(stderr, "tavola_x: found no moves for the tiles from %s\n", testoTavola(t).c_str());
            return 1;
        }
    // Each move as the arrow key that makes it: Left moves the tile right of
    // the empty cell to the left, so the empty cell goes right.
    t = partenza;
    for (const int n : percorso) {
        const int v = int(std::find(t.begin(), t.end(), kCelle) - t.begin());
        const char* tasto = n == v + 1 ? "Left" : n == v - 1 ? "Right" : n == v + 4 ? "Up" : "Down";
        t = muovi(t, n);
        std::printf("%s %s\n", tasto, testoTavola(t).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto comando = [&](const char* nome, int minimo, int massimo = -1) {
        return std::strcmp(argv[1], nome) == 0 && argc - 2 >= minimo && argc - 2 <= (massimo < 0 ? minimo : massimo);
    };
    if (argc >= 2) {
        if (comando("leggi", 1)) return leggi(argv[2]);
        if (comando("chiudi", 1)) return chiudi(argv[2]);
        if (comando("foto", 2)) return foto(argv[2], argv[3]);
        if (comando("tavola", 2)) return tavola(argv[2], argv[3]);
        if (comando("attendi", 4, 6))
            return attendi(argv[2], argv[3], argv[4], argv[5], argc > 6 ? argv[6] : nullptr,
                           argc > 7 ? argv[7] : nullptr);
        if (comando("risolvi", 1)) return risolvi(argv[2]);
        if (comando("intera", 3)) return intera(argv[2], argv[3], argv[4]);
        if (comando("immagine", 3)) return immagine(argv[2], argv[3], argv[4]);
        if (comando("cornice", 1)) return cornice(argv[2]);
        if (comando("righe", 1)) return righe(argv[2]);
        if (comando("finestrella", 1)) return finestrella(argv[2]);
    }
    std::fprintf(
        stderr,
        "usage: tavola_x leggi FILE.png | chiudi WINDOW | foto WINDOW FILE.png | tavola KIND SOURCE |\n"
        "       attendi KIND WINDOW \"BOARD\" SECONDS [BORDER] | risolvi \"BOARD\" | intera WINDOW FILE SECONDS |\n"
        "       immagine FILE W H | cornice WINDOW | righe WINDOW | finestrella WINDOW\n");
    return 2;
}
