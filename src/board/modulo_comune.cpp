#include "board/modulo_comune.h"

#include "runtime/failure.h"
#include "runtime/picture_box.h"

#include <array>

namespace scorrino {

namespace {

// Windows-1252 codes 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kCp1252Alti = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int codiceAnsi(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    if (u <= 0x9F && kCp1252Alti[size_t(u - 0x80)] == 0) return u;  // an undefined code kept as it came
    for (int i = 0; i < 32; ++i)
        if (kCp1252Alti[size_t(i)] == u && u != 0) return 0x80 + i;
    return '?';  // the code page has no such character
}

QChar carattereAnsi(int codice) {
    if (codice >= 0x80 && codice <= 0x9F) {
        const char16_t u = kCp1252Alti[size_t(codice - 0x80)];
        return u ? QChar(u) : QChar(char16_t(codice));  // undefined codes pass through unchanged
    }
    return QChar(char16_t(codice));
}

constexpr int16_t kChiaveTitolo = 0x2A;
// "di Nordavo 3.01" under kChiaveTitolo.
const char16_t kTitoloCifrato[] = u"NC\ndEXNK\\E\n\x19\x04\x1A\x1B";

}  // namespace

QString CifraTesto(const QString& testo, int16_t chiave) {
    QString copia = testo;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const int codice = (codiceAnsi(testo.at(i)) ^ chiave) & 0xFF;
        copia[i] = carattereAnsi(codice);
    }
    return copia;
}

QString SuffissoTitolo() { return CifraTesto(QString::fromUtf16(kTitoloCifrato), kChiaveTitolo); }

namespace {

// a / b as the platform divides: by zero it fails.
double dividi(double a, double b) {
    if (b == 0) throw rt::Failure(rt::codes::DivisionByZero);
    return a / b;
}

}  // namespace

void AdattaImmagine(rt::Image& img, int32_t W, int32_t H) {
    // The picture's own unit: a preview decoded smaller than its file still
    // has the proportions of the whole picture.
    const int32_t pw = img.picture().widthHimetric();
    const int32_t ph = img.picture().heightHimetric();
    const float r = float(dividi(dividi(W, H), dividi(pw, ph)));
    if (r < 1) {
        img.setHeight(double(H) * double(r));
        return;
    }
    const float s = float(dividi(dividi(H, W), dividi(ph, pw)));
    if (s < 1) img.setWidth(double(W) * double(s));
}

}  // namespace scorrino
