// Generates the tile pictures and the window icon that Scorrino ships with.
//
//   make_tiles FONT_FILE RESOURCES_DIR
//
// writes RESOURCES_DIR/tiles/num00.bmp .. num16.bmp (the blank tile and the
// numbered tiles 1..16) and RESOURCES_DIR/icon/scorrino.ico plus PNG copies of
// its 32x32 and 16x16 images (scorrino.png, scorrino-16.png).  The results are committed, so neither the game nor its
// build needs the font; run this only to redraw the pictures.
//
// Everything is drawn by our own code from the font outlines, and the files
// are written byte by byte, so the same font file always gives the same bytes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <utility>
#include <vector>

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The tile palette.
constexpr Rgb kFace{220, 217, 198};
constexpr Rgb kRimLight{255, 255, 243};
constexpr Rgb kRimDark{122, 119, 100};
constexpr Rgb kStroke{255, 0, 70};
constexpr Rgb kExtrusion{155, 0, 20};
constexpr Rgb kShadow{140, 90, 120};
constexpr Rgb kHighlight{255, 255, 240};

constexpr int kTileSize = 100;
constexpr int kTileBmpBytes = 54 + kTileSize * kTileSize * 3;

Rgb mix(Rgb a, Rgb b, double t) {
    auto chan = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {chan(a.r, b.r), chan(a.g, b.g), chan(a.b, b.b)};
}

// A picture in memory, top row first.
struct Picture {
    int size = 0;
    std::vector<Rgb> px;

    explicit Picture(int s) : size(s), px(std::size_t(s) * std::size_t(s), kFace) {}
    Rgb& at(int x, int y) { return px[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
    Rgb at(int x, int y) const { return px[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// How one tile is drawn; the 100-pixel tile and the two icon images share the
// drawing and differ only in these measures (all in output pixels).
struct TileStyle {
    int size;              // side of the square
    int rim;               // width of the raised frame
    double numeralTop;     // top of the tallest figure
    double numeralHeight;  // from the top of the tallest figure to the lowest
    double centreX;        // the numeral's strokes are centred on this column
    double extrusion;      // depth of the dark red extrusion toward the lower right
    double shadow;         // reach of the shadow edge toward the lower right
    double highlight;      // width of the cream highlight on upper-left edges
    double tracking;       // extra space between two figures, in figure heights
    double embolden;       // strokes are thickened by this much on every side
    int supersample;       // subpixels per pixel along each axis
    bool crisp;            // whole-pixel layers, no blended edges
};

// The game's tiles.  The strokes stand in rows 33 to 65.  They are centred
// two pixels left of the middle so that strokes and shadow together, which
// reach four pixels further right, sit in the middle of the face.
constexpr TileStyle kTileStyle{
    kTileSize, 7, 33.0, 33.0, 48.0, 2.5, 4.0, 1.0, 0.08, 0.4, 8, false,
};

// Shade of the rim at step i (0 at the outer edge) on the lit sides, top and
// left.  The profile is a rounded bead, so the brightness follows a cosine
// rather than a straight ramp: it holds near both edges and falls fastest in
// the middle.  The shadowed sides use the same steps in reverse order.
Rgb rimShade(int i, int rim) {
    if (rim <= 1) return mix(kRimLight, kRimDark, 0.5);
    const double u = double(i) / double(rim - 1);
    const double t = (1.0 - std::cos(u * std::numbers::pi)) / 2.0;
    return mix(kRimLight, kRimDark, t);
}

Picture blankTile(int size, int rim) {
    Picture pic(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int left = x;
            const int top = y;
            const int right = size - 1 - x;
            const int bottom = size - 1 - y;
            const int lit = std::min(left, top);
            const int dark = std::min(right, bottom);
            const int nearest = std::min(lit, dark);
            if (nearest >= rim) continue;
            if (lit < dark) {
                pic.at(x, y) = rimShade(lit, rim);
            } else if (dark < lit) {
                pic.at(x, y) = rimShade(rim - 1 - dark, rim);
            } else {
                // On the mitre between a lit and a shadowed side (upper right
                // and lower left corners) the pixel is shared by both sides.
                pic.at(x, y) = mix(rimShade(lit, rim), rimShade(rim - 1 - dark, rim), 0.5);
            }
        }
    }
    return pic;
}

// Outlines of the figures, taken straight from the font file so that no
// installed font with the same family name can stand in for it.
class Figures {
public:
    explicit Figures(const QRawFont& font) : m_font(font) {
        QRectF all;
        for (char c = '0'; c <= '9'; ++c) all = all.united(outline(QString(QChar(c)), 0.0).boundingRect());
        m_top = all.top();
        m_height = all.height();
    }

    // The numeral with its strokes laid out in output pixels for the style.
    QPainterPath numeral(const QString& text, const TileStyle& style) const {
        const QPainterPath path = outline(text, style.tracking * m_height);
        // Thickening grows the strokes on every side; the outline is drawn
        // that much smaller so the finished strokes keep the set height.
        const double scale = (style.numeralHeight - 2.0 * style.embolden) / m_height;
        const QRectF box = path.boundingRect();
        QTransform t;
        t.translate(style.centreX, style.numeralTop + style.embolden);
        t.scale(scale, scale);
        t.translate(-box.center().x(), -m_top);
        return t.map(path);
    }

private:
    QPainterPath outline(const QString& text, double extraSpace) const {
        const QList<quint32> glyphs = m_font.glyphIndexesForString(text);
        const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        double x = 0.0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            path.addPath(m_font.pathForGlyph(glyphs[i]).translated(x, 0.0));
            x += advances[i].x() + extraSpace;
        }
        return path;
    }

    QRawFont m_font;
    double m_top = 0.0;
    double m_height = 1.0;
};

// A one-bit mask at subpixel resolution.
struct Mask {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> bits;

    Mask(int width, int height) : w(width), h(height), bits(std::size_t(width) * std::size_t(height), 0) {}
    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && bits[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }
    void set(int x, int y) { bits[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1; }
};

Mask rasterise(const QPainterPath& path, int side, int ss) {
    QImage img(side * ss, side * ss, QImage::Format_Grayscale8);
    img.fill(0);
    {
        QPainter p(&img);
        // Hard edges at subpixel level: the smoothing comes from averaging
        // the subpixels, which keeps the four layers from bleeding together.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(QTransform::fromScale(ss, ss).map(path), Qt::white);
    }
    Mask m(img.width(), img.height());
    for (int y = 0; y < m.h; ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < m.w; ++x)
            if (line[x] >= 128) m.set(x, y);
    }
    return m;
}

// The mask grown by a disc of `radius` subpixels.
Mask thickened(const Mask& src, int radius) {
    if (radius <= 0) return src;
    std::vector<std::pair<int, int>> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius) disc.emplace_back(dx, dy);
    Mask out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            for (const auto& [dx, dy] : disc)
                if (src.get(x + dx, y + dy)) {
                    out.set(x, y);
                    break;
                }
    return out;
}

// Everything the strokes would cover if pushed up to `reach` subpixels toward
// the lower right.
Mask dragged(const Mask& src, int reach) {
    Mask out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            for (int t = 0; t <= reach; ++t)
                if (src.get(x - t, y - t)) {
                    out.set(x, y);
                    break;
                }
    return out;
}

// Paints the numeral onto a tile.  From back to front: shadow edge,
// extrusion, strokes, highlight.  A smooth style averages the subpixels of
// each output pixel, so edges blend into whatever lies beneath; a crisp one
// (the 16-colour icon) gives each pixel the layer that covers most of it.
void drawNumeral(Picture& pic, const QPainterPath& path, const TileStyle& st) {
    const int ss = st.supersample;
    const Mask stroke = thickened(rasterise(path, st.size, ss), int(std::lround(st.embolden * ss)));
    const Mask extrusion = dragged(stroke, int(std::lround(st.extrusion * ss)));
    const Mask shadow = dragged(stroke, int(std::lround(st.shadow * ss)));
    const int hl = int(std::lround(st.highlight * ss));

    enum Layer { Under, Shadow, Extrusion, Stroke, Highlight, Layers };
    const int area = ss * ss;
    for (int y = 0; y < st.size; ++y) {
        for (int x = 0; x < st.size; ++x) {
            std::array<int, Layers> count{};
            for (int sy = y * ss; sy < (y + 1) * ss; ++sy) {
                for (int sx = x * ss; sx < (x + 1) * ss; ++sx) {
                    if (stroke.get(sx, sy)) {
                        const bool lit = hl > 0 && (!stroke.get(sx - hl, sy) || !stroke.get(sx, sy - hl));
                        ++count[lit ? Highlight : Stroke];
                    } else if (extrusion.get(sx, sy)) {
                        ++count[Extrusion];
                    } else if (shadow.get(sx, sy)) {
                        ++count[Shadow];
                    } else {
                        ++count[Under];
                    }
                }
            }
            const std::array<Rgb, Layers> colour{pic.at(x, y), kShadow, kExtrusion, kStroke, kHighlight};
            if (st.crisp) {
                // Ties go to the layer nearer the front.
                int best = Under;
                for (int l = Under + 1; l < Layers; ++l)
                    if (count[std::size_t(l)] >= count[std::size_t(best)]) best = l;
                pic.at(x, y) = colour[std::size_t(best)];
                continue;
            }
            long r = 0;
            long g = 0;
            long b = 0;
            for (int l = Under; l < Layers; ++l) {
                r += long(count[std::size_t(l)]) * colour[std::size_t(l)].r;
                g += long(count[std::size_t(l)]) * colour[std::size_t(l)].g;
                b += long(count[std::size_t(l)]) * colour[std::size_t(l)].b;
            }
            pic.at(x, y) = {int((r + area / 2) / area), int((g + area / 2) / area), int((b + area / 2) / area)};
        }
    }
}

Picture numberedTile(const Figures& figures, int n, const TileStyle& style) {
    Picture pic = blankTile(style.size, style.rim);
    if (n > 0) drawNumeral(pic, figures.numeral(QString::number(n), style), style);
    return pic;
}

void put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void put32(QByteArray& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putInfoHeader(QByteArray& out, int width, int height, int bits, std::uint32_t imageBytes, int colours) {
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);  // planes
    put16(out, std::uint32_t(bits));
    put32(out, 0);  // BI_RGB, uncompressed
    put32(out, imageBytes);
    put32(out, 3780);  // 96 dots per inch, that is 15 twips per pixel
    put32(out, 3780);
    put32(out, std::uint32_t(colours));
    put32(out, 0);
}

// 24-bit uncompressed BMP, rows bottom-up.  A 100-pixel row is 300 bytes,
// already a multiple of four, so there is no padding and the file is always
// 54 + 30,000 bytes.
QByteArray bmp24(const Picture& pic) {
    const int rowBytes = (pic.size * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = std::uint32_t(rowBytes * pic.size);
    QByteArray out;
    out.append("BM", 2);
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    putInfoHeader(out, pic.size, pic.size, 24, imageBytes, 0);
    for (int y = pic.size - 1; y >= 0; --y) {
        for (int x = 0; x < pic.size; ++x) {
            const Rgb c = pic.at(x, y);
            out.append(char(c.b));
            out.append(char(c.g));
            out.append(char(c.r));
        }
        out.append(rowBytes - pic.size * 3, '\0');
    }
    return out;
}

// ---- the icon ----------------------------------------------------------

// The sixteen colours of both icon images: the seven rim steps, the face
// and the four colours of the numeral, so the icon is drawn in the very
// colours of the tiles.  The icon is drawn crisp, so no blends are needed
// and the last entries stay black.
using Palette = std::array<Rgb, 16>;

Palette iconPalette() {
    Palette p{};
    for (int i = 0; i < 7; ++i) p[std::size_t(i)] = rimShade(i, 7);
    p[7] = kFace;
    p[8] = kStroke;
    p[9] = kExtrusion;
    p[10] = kShadow;
    p[11] = kHighlight;
    return p;
}

int nearestIndex(const Palette& pal, Rgb c) {
    int best = 0;
    long bestDist = -1;
    for (int i = 0; i < int(pal.size()); ++i) {
        const long dr = c.r - pal[std::size_t(i)].r;
        const long dg = c.g - pal[std::size_t(i)].g;
        const long db = c.b - pal[std::size_t(i)].b;
        // Weighted for the eye's greater sensitivity to green.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

struct IndexedImage {
    int size = 0;
    std::vector<int> index;  // top row first
};

IndexedImage quantise(const Picture& pic, const Palette& pal) {
    IndexedImage img;
    img.size = pic.size;
    img.index.reserve(pic.px.size());
    for (const Rgb& c : pic.px) img.index.push_back(nearestIndex(pal, c));
    return img;
}

// One image of the icon: BITMAPINFOHEADER (with the doubled height that
// counts the AND mask), palette, 4-bit colour rows and the 1-bit AND mask,
// both bottom-up.  The tile is square and fills the image, so the mask is
// all clear (every pixel opaque).
QByteArray icoImage(const IndexedImage& img, const Palette& pal) {
    const int xorRow = (img.size * 4 + 31) / 32 * 4;
    const int andRow = (img.size + 31) / 32 * 4;
    const std::uint32_t imageBytes = std::uint32_t((xorRow + andRow) * img.size);
    QByteArray out;
    putInfoHeader(out, img.size, img.size * 2, 4, imageBytes, 0);
    for (const Rgb& c : pal) {
        out.append(char(c.b));
        out.append(char(c.g));
        out.append(char(c.r));
        out.append('\0');
    }
    for (int y = img.size - 1; y >= 0; --y) {
        QByteArray row(xorRow, '\0');
        for (int x = 0; x < img.size; ++x) {
            const int v = img.index[std::size_t(y * img.size + x)];
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? v << 4 : v));
        }
        out.append(row);
    }
    out.append(andRow * img.size, '\0');
    return out;
}

QByteArray ico(const std::vector<IndexedImage>& images, const Palette& pal) {
    std::vector<QByteArray> bodies;
    for (const IndexedImage& img : images) bodies.push_back(icoImage(img, pal));

    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icon
    put16(out, std::uint32_t(images.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.append(char(images[i].size));
        out.append(char(images[i].size));
        out.append(char(16));  // colours
        out.append('\0');
        put16(out, 1);  // planes
        put16(out, 4);  // bits per pixel
        put32(out, std::uint32_t(bodies[i].size()));
        put32(out, offset);
        offset += std::uint32_t(bodies[i].size());
    }
    for (const QByteArray& body : bodies) out.append(body);
    return out;
}

QImage toQImage(const IndexedImage& img, const Palette& pal) {
    QImage q(img.size, img.size, QImage::Format_RGB32);
    for (int y = 0; y < img.size; ++y)
        for (int x = 0; x < img.size; ++x) {
            const Rgb c = pal[std::size_t(img.index[std::size_t(y * img.size + x)])];
            q.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    return q;
}

// The icon is tile 15 of the set drawn small, the figures filling more of
// the face and set further apart so that they stay legible.  At 16 pixels
// there is no room for the extrusion: a one-pixel shadow gives the relief.
constexpr TileStyle kIcon32{32, 3, 7.0, 17.0, 15.0, 1.2, 2.0, 1.0, 0.08, 0.5, 16, true};
constexpr TileStyle kIcon16{16, 2, 3.0, 10.0, 7.0, 0.0, 1.0, 0.0, 0.15, 0.35, 16, true};

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
        std::fprintf(stderr, "make_tiles: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Only fonts and painting are needed, never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_tiles FONT_FILE RESOURCES_DIR\n");
        return 2;
    }
    QFile fontFile(args[1]);
    if (!fontFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_tiles: cannot read font %s\n", qPrintable(args[1]));
        return 1;
    }
    // A large size keeps the outlines free of hinting; they are scaled down
    // by our own transform.
    const QRawFont font(fontFile.readAll(), 512.0, QFont::PreferNoHinting);
    if (!font.isValid() || !font.supportsCharacter(QChar('0'))) {
        std::fprintf(stderr, "make_tiles: %s is not a usable font\n", qPrintable(args[1]));
        return 1;
    }
    const Figures figures(font);

    const QDir root(args[2]);
    if (!root.mkpath(QStringLiteral("tiles")) || !root.mkpath(QStringLiteral("icon"))) {
        std::fprintf(stderr, "make_tiles: cannot create folders in %s\n", qPrintable(args[2]));
        return 1;
    }

    for (int n = 0; n <= 16; ++n) {
        const QByteArray data = bmp24(numberedTile(figures, n, kTileStyle));
        if (data.size() != kTileBmpBytes) {
            std::fprintf(stderr, "make_tiles: tile %d came out as %lld bytes\n", n, qlonglong(data.size()));
            return 1;
        }
        const QString name = QStringLiteral("tiles/num%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
        if (!writeFile(root.filePath(name), data)) return 1;
    }

    const Palette pal = iconPalette();
    const IndexedImage big = quantise(numberedTile(figures, 15, kIcon32), pal);
    const IndexedImage small = quantise(numberedTile(figures, 15, kIcon16), pal);
    if (!writeFile(root.filePath(QStringLiteral("icon/scorrino.ico")), ico({big, small}, pal))) return 1;
    // The PNG copies are the icon of the desktop entry, at both sizes.
    if (!toQImage(big, pal).save(root.filePath(QStringLiteral("icon/scorrino.png")), "PNG") ||
        !toQImage(small, pal).save(root.filePath(QStringLiteral("icon/scorrino-16.png")), "PNG")) {
        std::fprintf(stderr, "make_tiles: cannot write the PNG icon\n");
        return 1;
    }
    return 0;
}
