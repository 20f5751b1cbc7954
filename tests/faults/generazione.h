#pragma once
// What one save of the save loop writes, generation by generation: the
// result that generation g enters in the ranking and the options section
// "Form" that g's close writes. Every value follows from g alone, so whoever
// reads the store afterwards can tell which generation each part comes from
// and whether a value is whole.

#include "comune/modulo_comune.h"
#include "options/classifica.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>

namespace faults {

inline const QString kApp = QStringLiteral("Nordavo\\Scorrino");
inline const QString kForm = QStringLiteral("Form");

// Times fall by one second a generation, so each new result takes the slot
// of the oldest one once the table is full; 100,000 seconds keep the time
// exact in single precision for every generation a test reaches.
inline constexpr int32_t kTempoIniziale = 100000;
inline constexpr int32_t kGenerazioneMassima = kTempoIniziale - 1;

// A long name makes the store's file large, so that writing it takes long
// enough for a kill to land inside the write. Commas, a backslash, an accent
// and a semicolon are what the file must quote or escape.
inline QString nomeDi(int32_t g, int lunghezza) {
    const QString testa = QStringLiteral("Nicolò, n. %1; C:\\gara ").arg(g);
    return testa + QString(qMax(0, lunghezza - int(testa.size())), QChar(u'a' + g % 26));
}
inline int32_t mosseDi(int32_t g) { return g; }
inline QDateTime dataDi(int32_t g) { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(g); }
inline float tempoDi(int32_t g) { return float(kTempoIniziale - g) + float(g % 10) / 10.0f; }

// Section "Form" of generation g. The placement is the window's own and is
// only looked for, not compared.
inline int16_t modoDi(int32_t g) { return int16_t(g % 3); }
inline int16_t varieDi(int32_t g) {
    return int16_t(scorrino::VarieRidimensiona | (g % 2 ? scorrino::VarieMouseSensibile : 0));
}
inline QString fileDi(int32_t g) { return QStringLiteral("/home/gioco/foto %1, mare.bmp").arg(g); }
inline int32_t coloreSfondoDi(int32_t g) { return g; }
inline int32_t coloreBordoDi(int32_t g) { return 0xFFFFFF - g; }

inline void impostaModulo(scorrino::ModuloComune& m, int32_t g) {
    m.Modo = modoDi(g);
    m.Varie = varieDi(g);
    m.FileImmagine = fileDi(g);
    m.ColoreSfondo = coloreSfondoDi(g);
    m.ColoreBordo = coloreBordoDi(g);
}

}  // namespace faults
