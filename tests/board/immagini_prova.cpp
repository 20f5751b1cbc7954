#include "board/immagini_prova.h"

#include <QFile>
#include <QPainter>
#include <QStringList>

#include <cstdlib>

namespace immagini_prova {

QImage tracciabile(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) riga[x] = qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF);
    }
    return img;
}

QImage morbida(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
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
            if (i % 2 == 0) codice(4);
            codice(indice(int(i % w), int(i / w)) & 3);
        }
        codice(5);
        if (bit > 0) dati.append(char(accumulo & 0xFF));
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

::testing::AssertionResult stessiPixel(const QImage& visto, const QImage& atteso) {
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
            if (++diversi <= 6)
                primi << QStringLiteral("(%1,%2) %3 not %4").arg(x).arg(y).arg(p, 6, 16, QLatin1Char('0')).arg(q, 6, 16, QLatin1Char('0'));
        }
    }
    if (diversi == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diversi << " of " << long(a.width()) * a.height()
                                         << " pixels differ, first " << primi.join(QStringLiteral("; ")).toStdString();
}

double differenzaMedia(const QImage& a, const QImage& b) {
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
