#pragma once
// A picture value: empty, or an image. Loading reads BMP, JPEG and GIF files
// and fails with the platform's codes; only regular files are read, so a
// directory, a device or a pipe can never hang the program. A loaded picture
// is 32-bit whatever the file keeps, which Qt draws from in one step.

#include <QImage>
#include <QSize>
#include <QString>

namespace rt {

class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image) : image_(std::move(image)) {}

    bool isEmpty() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    int widthPixels() const { return image_.width(); }
    int heightPixels() const { return image_.height(); }
    // The picture's own unit, hundredths of a millimetre at 96 pixels to the
    // inch (what the platform reports as a picture's Width and Height).
    int widthHimetric() const;
    int heightHimetric() const;

    // The full size of the file this picture was decoded from, when it was
    // decoded smaller than its real size (a preview); otherwise its own size.
    QSize fullSize() const { return fullSize_.isValid() ? fullSize_ : image_.size(); }
    void setFullSize(QSize size) { fullSize_ = size; }

private:
    QImage image_;
    QSize fullSize_;
};

// Largest picture the loader decodes, in pixels; above it the load fails
// with 7 (out of memory) as a real shortage would, instead of a crash.
inline constexpr qint64 kLargestPicturePixels = qint64(8192) * 8192;

// Loads a picture file. Failures: 53 no such file, 75 not a regular file or
// not readable, 481 no valid picture, 7 too large to decode.
Picture loadPicture(const QString& path);
// The same, decoded at most at the given size (keeping proportions); the
// picture still knows the file's full size through fullSize().
Picture loadPictureScaled(const QString& path, QSize bound);

// Whether a file of that name exists (a directory is no file).
bool fileExists(const QString& path);

}  // namespace rt
