/*
 * Builds two synthetic test pictures straight into 32-bit scan lines and compares pictures pixel
 * by pixel, returning a gtest result whose failure text locates the first mismatches.
 */
#include "board/immagini_prova.h"

#include <QPainter>
#include <QStringList>

namespace immagini_prova {

QImage tracciabile(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Example: (300, 5) gives red 44, green 5 and blue 16, since 300 is 256 + 44 and the 1
        // goes to the high nibble. From x = 4096 on the mask drops the extra bits and colours
        // repeat.
        for (int x = 0; x < w; ++x) riga[x] = qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF);
    }
    return img;
}

QImage morbida(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Multiplying before the integer division keeps the ramp; x / w alone would be 0
        // everywhere. With w = 100 the last column gets 252.
        for (int x = 0; x < w; ++x) riga[x] = qRgb(x * 255 / w, y * 255 / h, 128);
    }
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(0, 0, w / 3, h / 3);
    p.setBrush(QColor(30, 30, 200));
    p.drawEllipse(QRect(w / 2, h / 2, w / 3, h / 3));
    return img;
}

::testing::AssertionResult stessiPixel(const QImage& visto, const QImage& atteso) {
    // Must come first: the loop below reads both pictures at the same coordinates.
    if (visto.size() != atteso.size())
        return ::testing::AssertionFailure() << "size " << visto.width() << "x" << visto.height() << ", expected "
                                             << atteso.width() << "x" << atteso.height();
    const QImage a = visto.convertToFormat(QImage::Format_RGB32), b = atteso.convertToFormat(QImage::Format_RGB32);
    long diversi = 0;
    QStringList primi;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y) & 0xFFFFFF, q = b.pixel(x, y) & 0xFFFFFF;
            if (p == q) continue;
            // Counting goes on past six, so the total stays exact while the listing stays short.
            if (++diversi <= 6)
                primi << QStringLiteral("(%1,%2) %3 not %4")
                             .arg(x)
                             .arg(y)
                             .arg(p, 6, 16, QLatin1Char('0'))
                             .arg(q, 6, 16, QLatin1Char('0'));
        }
    }
    if (diversi == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diversi << " of " << long(a.width()) * a.height()
                                         << " pixels differ, first " << primi.join(QStringLiteral("; ")).toStdString();
}

}  // namespace immagini_prova
