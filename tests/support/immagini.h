#pragma once
// Picture files for the suites, made on the spot: a picture or raw bytes
// written to a path, GIFs written byte by byte (Qt has no GIF writer), and
// how far apart two pictures are.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace immagini_prova {

// Writes the picture or the bytes and gives back the path; a failure to
// write fails the test.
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

// Mean difference per channel, 0 to 255, of two pictures of one size; a
// very large number when the sizes differ or the pictures are null.
double differenzaMedia(const QImage& a, const QImage& b);

}  // namespace immagini_prova
