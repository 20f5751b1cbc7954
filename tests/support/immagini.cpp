/*
 * Writes test pictures to disk, encodes small GIFs in memory and measures how far two pictures
 * differ. The two writers return the path even after a failed write, because EXPECT_TRUE records
 * the failure and lets the test run on. The GIF bytes come back to the caller, who can pass them
 * to the raw writer.
 */
#include "support/immagini.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace immagini_prova {

QString salva(const QImage& img, const QString& percorso, const char* formato) {
    EXPECT_TRUE(img.save(percorso, formato)) << "could not write " << percorso.toStdString();
    return percorso;
}

QString scrivi(const QString& percorso, const QByteArray& contenuto) {
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(contenuto) == contenuto.size())
        << "could not write " << percorso.toStdString();
    return percorso;
}

QByteArray gif(int w, int h, const std::array<QRgb, 4>& colori, const std::vector<Indice>& fotogrammi,
               long pixelScritti) {
    QByteArray out("GIF89a");
    auto parola = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    parola(w);
    parola(h);
    out.append(char(0x81));  // a global colour table of four entries
    out.append(char(0));     // background colour index
    out.append(char(0));     // no aspect ratio
    for (QRgb c : colori) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (fotogrammi.size() > 1) {
        // The explicit length keeps the zero bytes, which would otherwise end the string early.
        out.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));  // loop for ever
    }
    for (const Indice& indice : fotogrammi) {
        if (fotogrammi.size() > 1) {
            // 100 ms, no transparency, the frame stays until the next one.
            out.append(QByteArray("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8));
        }
        out.append(',');
        parola(0);
        parola(0);
        parola(w);
        parola(h);
        out.append(char(0));  // no local table, not interlaced
        out.append(char(2));  // minimum code size: clear is 4, end is 5

        QByteArray dati;
        uint32_t accumulo = 0;
        int bit = 0;
        // Packs 3-bit codes from the lowest bit up. Codes 4, 1, 2 give 4 + (1 << 3) + (2 << 6) =
        // 140, so byte 0x8C goes out and one bit waits for the next code.
        auto codice = [&](int c) {
            accumulo |= uint32_t(c) << bit;
            bit += 3;
            while (bit >= 8) {
                dati.append(char(accumulo & 0xFF));
                accumulo >>= 8;
                bit -= 8;
            }
        };
        const long pixel = pixelScritti >= 0 ? pixelScritti : long(w) * h;
        for (long i = 0; i < pixel; ++i) {
            // With two pixels per clear, a decoder adds at most one table entry before starting
            // again, so the code width never grows.
            if (i % 2 == 0) codice(4);
            // The mask keeps a colour index from turning into the clear or end code.
            codice(indice(int(i % w), int(i / w)) & 3);
        }
        codice(5);
        if (bit > 0) dati.append(char(accumulo & 0xFF));
        // Each block's length must fit in one byte, and a zero length ends the frame's data: 300
        // bytes become blocks of 255 and 45, then the 0.
        for (qsizetype i = 0; i < dati.size(); i += 255) {
            const QByteArray blocco = dati.mid(i, 255);
            out.append(char(blocco.size()));
            out.append(blocco);
        }
        out.append(char(0));
    }
    out.append(';');
    return out;
}

double differenzaMedia(const QImage& a, const QImage& b) {
    // Two null pictures have equal sizes, so the null test also prevents a division by zero below.
    if (a.size() != b.size() || a.isNull()) return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double somma = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            somma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return somma / (3.0 * x.width() * x.height());
}

}  // namespace immagini_prova
