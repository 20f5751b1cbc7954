#include "runtime/picture.h"

#include "runtime/failure.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <QImageReader>
#include <cmath>

namespace rt {

namespace {

int pixelsToHimetric(int pixels) { return int(std::lround(pixels * 2540.0 / 96.0)); }

// Qt's JPEG reader decodes a file that ends inside its image data without
// reporting an error (it only logs a warning) and fills the missing rows with
// grey: half a picture would pass for a valid one. A complete JPEG ends its
// last scan with the end-of-image marker. Entropy-coded data never holds 0xFF
// followed by a marker byte, so the last start-of-scan marker (0xFFDA) in the
// file opens the last scan, and an end-of-image marker (0xFFD9) must follow it.
bool jpegIsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Markers start with 0xFF; entropy-coded data stuffs every 0xFF it holds,
    // so jumping from one 0xFF to the next finds every marker quickly.
    bool sawScan = false, endAfterScan = false, previousFF = false;
    for (;;) {
        const QByteArray chunk = file.read(256 * 1024);
        if (chunk.isEmpty()) break;
        const char* p = chunk.constData();
        const char* const end = p + chunk.size();
        if (previousFF) {
            const auto byte = static_cast<unsigned char>(*p);
            if (byte == 0xDA) sawScan = true, endAfterScan = false;
            else if (byte == 0xD9 && sawScan) endAfterScan = true;
        }
        previousFF = false;
        while (p < end) {
            const char* ff = static_cast<const char*>(std::memchr(p, 0xFF, size_t(end - p)));
            if (!ff) break;
            if (ff + 1 == end) {
                previousFF = true;
                break;
            }
            const auto byte = static_cast<unsigned char>(ff[1]);
            if (byte == 0xDA) sawScan = true, endAfterScan = false;
            else if (byte == 0xD9 && sawScan) endAfterScan = true;
            p = ff + 1;
        }
    }
    return sawScan && endAfterScan;
}

QImageReader& prepared(QImageReader& reader, const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) throw Failure(codes::FileNotFound);
    if (!info.isFile() || !info.isReadable()) throw Failure(codes::PathFileAccess);
    reader.setFileName(path);
    reader.setDecideFormatFromContent(true);
    return reader;
}

// Qt refuses to allocate more than 128 MB for one image by default, which
// turns down a large camera photograph that the loader's own bound admits.
// The limit is Qt's, for every reader of the process: it is raised to the
// bound (at four bytes a pixel) and never lowered, so no other reader loses.
void allowLargestPicture() {
    constexpr int kLimitMegabytes = int(kLargestPicturePixels * 4 / (1024 * 1024));
    const int limit = QImageReader::allocationLimit();
    // Process-wide rightly: Qt has one limit, and one fixed value serves every test.
    if (limit != 0 && limit < kLimitMegabytes) QImageReader::setAllocationLimit(kLimitMegabytes);
}

// A file may hold colour indices beyond its own colour table (a BMP of 20
// colours whose pixels go up to 255). Qt's conversion to 32 bits then reads
// past the end of the table, and can crash; the indices the file leaves
// without a colour are shown black.
void giveEveryIndexAColour(QImage& image) {
    const QImage::Format f = image.format();
    if (f != QImage::Format_Mono && f != QImage::Format_MonoLSB && f != QImage::Format_Indexed8) return;
    const int indices = 1 << image.depth();
    if (image.colorCount() >= indices) return;
    QList<QRgb> table = image.colorTable();
    while (table.size() < indices) table.append(qRgb(0, 0, 0));
    image.setColorTable(table);
}

Picture decode(const QString& path, QSize bound) {
    allowLargestPicture();
    QImageReader reader;
    prepared(reader, path);
    if (!reader.canRead()) throw Failure(codes::InvalidPicture);
    if (reader.format() == "jpeg" && !jpegIsComplete(path)) throw Failure(codes::InvalidPicture);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPicturePixels)
        throw Failure(codes::OutOfMemory);
    auto larger = [&bound](QSize s) { return s.width() > bound.width() || s.height() > bound.height(); };
    auto within = [&bound](QSize s) { return s.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)); };
    // Only some formats (JPEG) decode straight to a smaller size; the others
    // decode the whole image whatever is asked, and are scaled here once it
    // is known. The size a reader reports beforehand can be another: a GIF
    // reports its first frame, which may be far smaller than its screen.
    bool scaled = false;
    if (bound.isValid() && size.isValid() && larger(size) && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(within(size));
        scaled = true;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::InvalidDataError && size.isValid() &&
            qint64(size.width()) * size.height() * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
            throw Failure(codes::OutOfMemory);
        throw Failure(codes::InvalidPicture);
    }
    giveEveryIndexAColour(image);
    // Qt's painter copies from a 32-bit picture in one step, but draws from
    // one of another kind (a palette, a bitmap, grey levels) line by line,
    // handing every few lines to a thread: a tall picture of 8-bit colours
    // froze the game for seconds at each of the sixteen tiles cut from it.
    // It is made 32-bit once, here.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QSize full = scaled ? size : image.size();
    if (bound.isValid() && !scaled && larger(full)) {
        image = image.scaled(within(full), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled = true;
    }
    Picture picture(std::move(image));
    if (scaled) picture.setFullSize(full);
    return picture;
}

}  // namespace

int Picture::widthHimetric() const { return pixelsToHimetric(fullSize().width()); }
int Picture::heightHimetric() const { return pixelsToHimetric(fullSize().height()); }

Picture loadPicture(const QString& path) { return decode(path, QSize()); }

Picture loadPictureScaled(const QString& path, QSize bound) { return decode(path, bound); }

bool fileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

}  // namespace rt
