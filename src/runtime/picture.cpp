#include "runtime/picture.h"

#include "runtime/failure.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace rt {

namespace {

int pixelsToHimetric(int pixels) { return int(std::lround(pixels * 2540.0 / 96.0)); }

QImageReader& prepared(QImageReader& reader, const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) throw Failure(codes::FileNotFound);
    if (!info.isFile() || !info.isReadable()) throw Failure(codes::PathFileAccess);
    reader.setFileName(path);
    reader.setDecideFormatFromContent(true);
    return reader;
}

Picture decode(const QString& path, QSize bound) {
    QImageReader reader;
    prepared(reader, path);
    if (!reader.canRead()) throw Failure(codes::InvalidPicture);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPicturePixels)
        throw Failure(codes::OutOfMemory);
    bool scaled = false;
    if (bound.isValid() && size.isValid() &&
        (size.width() > bound.width() || size.height() > bound.height())) {
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        scaled = true;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::InvalidDataError && size.isValid() &&
            qint64(size.width()) * size.height() * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
            throw Failure(codes::OutOfMemory);
        throw Failure(codes::InvalidPicture);
    }
    Picture picture(std::move(image));
    if (scaled) picture.setFullSize(size);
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
