#pragma once
// Picture files for the picture-mode suites, made on the spot: pictures
// whose every pixel tells where it came from, a smooth photograph-like one,
// GIFs written byte by byte (Qt has no GIF writer), and comparisons that say
// which pixels went wrong.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace immagini_prova {

// Pixel (x, y) is unique for x and y below 4096: red is the low byte of x,
// green the low byte of y, blue the high nibbles of both. A piece taken from
// the wrong place, or one pixel off, never matches.
QImage tracciabile(int w, int h);

// Soft gradients and a few large shapes: a picture whose shrunk copy can be
// compared with a reference shrink without every edge deciding the outcome.
QImage morbida(int w, int h);

// Writes the picture or the bytes; a failure to write fails the test.
QString salva(const QImage& img, const QString& percorso, const char* formato);
QString scrivi(const QString& percorso, const QByteArray& contenuto);

// A GIF89a with a table of four colours; one frame per function, which
// gives the colour index (0 to 3) of each pixel. More than one frame makes
// an animated GIF (looping, 100 ms a frame). The LZW stream sends a clear
// code every two pixels, which keeps every code 3 bits wide and needs no
// string table. With `pixelScritti` at 0 or more, each frame holds data for
// that many pixels only, as a file that claims a size it does not fill.
using Indice = std::function<int(int x, int y)>;
QByteArray gif(int w, int h, const std::array<QRgb, 4>& colori, const std::vector<Indice>& fotogrammi,
               long pixelScritti = -1);

// The pixels of both pictures agree exactly (alpha left out); else the
// number that differ and the first few, with both values.
::testing::AssertionResult stessiPixel(const QImage& visto, const QImage& atteso);

// Mean difference per channel, 0 to 255, of two pictures of one size.
double differenzaMedia(const QImage& a, const QImage& b);

}  // namespace immagini_prova
