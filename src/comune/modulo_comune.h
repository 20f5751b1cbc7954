#pragma once
// The one shared module: the settings every window reads and writes while
// the program runs, and the small routines they share. main creates one and
// hands it to the windows; a test builds a fresh one.

#include <QString>
#include <cstdint>
#include <utility>

namespace rt {
class Image;
}  // namespace rt

namespace scorrino {

// Game modes.
inline constexpr int16_t ModoNumeri = 0;
inline constexpr int16_t ModoNumeriPiccoli = 1;
inline constexpr int16_t ModoImmagine = 2;

// Option switches of Varie; switch 2^n is the dialog's check box n.
inline constexpr int16_t VarieRidimensiona = 1;
inline constexpr int16_t VarieElimina = 2;
inline constexpr int16_t VarieDelimita = 4;
inline constexpr int16_t VarieMouseSensibile = 8;
inline constexpr int16_t VarieAdattaSchermo = 16;

// The application's title: the game window's caption at design, and the
// caption of every message box and prompt.
inline const QString kTitoloApplicazione = QStringLiteral("Scorrino");

struct ModuloComune {
    int16_t Modo = 0;
    QString FileImmagine;
    int32_t ColoreSfondo = 0;  // 0x00BBGGRR
    int32_t ColoreBordo = 0;   // 0x00BBGGRR
    int16_t Varie = 0;
    bool Continua = false;  // true: play on; false: end the program
};

// Exchanges the values of its two arguments.
template <class T>
void Scambia(T& a, T& b) {
    T copia = std::move(a);
    a = std::move(b);
    b = std::move(copia);
}

// XORs the code of every character in the Western code page (Windows-1252)
// with the key; applied twice with the same key it gives back the text.
QString CifraTesto(const QString& testo, int16_t chiave);

// The 15-character suffix of the window title, kept scrambled in the program.
QString SuffissoTitolo();

// Given an image control already sized to the box W by H (twips) and
// holding a picture, makes one side smaller so that the control has the
// picture's proportions; the other side keeps the box's size. It neither
// moves nor enlarges the control. An empty picture fails with division by
// zero, which the caller decides to pass over or not.
void AdattaImmagine(rt::Image& img, int32_t W, int32_t H);

}  // namespace scorrino
