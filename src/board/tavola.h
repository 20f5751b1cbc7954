#pragma once
// The board model: which tile stands in which cell, which cell is empty, the
// moves, the 800-move shuffle, the move counter and the clock. It decides;
// the game window only shows what it decided, through the Vista it is given.
//
// Cells are (column, row), each from 1: column 1 at the left, row 1 at the
// top. A tile's number is the index of its control in the game window's tile
// array.

#include <QString>
#include <cstdint>
#include <vector>

namespace scorrino {

// Direction codes of a move; each name tells where the tile goes.
inline constexpr uint8_t MossaSinistra = 1;  // the tile right of the empty cell moves left
inline constexpr uint8_t MossaDestra = 2;    // the tile left of the empty cell moves right
inline constexpr uint8_t MossaGiu = 3;       // the tile above the empty cell moves down
inline constexpr uint8_t MossaSu = 4;        // the tile below the empty cell moves up

inline constexpr int16_t kMosseMischia = 800;

// A board array indexed (column, row), each from 1.
class Griglia {
public:
    void crea(int16_t colonne, int16_t righe);  // every cell 0
    int16_t& operator()(int c, int r) { return celle_[index(c, r)]; }
    int16_t operator()(int c, int r) const { return celle_[index(c, r)]; }
    bool vuota() const { return celle_.empty(); }

private:
    size_t index(int c, int r) const;
    int16_t colonne_ = 0, righe_ = 0;
    std::vector<int16_t> celle_;
};

class Tavola {
public:
    // What the model asks of the game window.
    class Vista {
    public:
        virtual ~Vista() = default;
        // Moves tile control t to (left, top), twips within the board, and
        // takes away the border a pressed tile shows.
        virtual void spostaCasella(int16_t t, int32_t left, int32_t top) = 0;
        virtual void impostaTitolo(const QString& titolo) = 0;
        virtual void avviaOrologio() = 0;  // the clock ticks every 100 ms from now
        // No cell is empty: the board is broken. Shows "ERRORE" and ends the
        // program at once, without saving; does not return.
        [[noreturn]] virtual void errore() = 0;
        virtual double casuale() = 0;  // uniform in [0, 1)
    };

    explicit Tavola(Vista& vista) : vista_(vista) {}

    // Board size, set once at start.
    int16_t Colonne = 0;
    int16_t Righe = 0;
    // Tile size in twips, set by each build.
    int32_t LarghezzaCasella = 0;
    int32_t AltezzaCasella = 0;
    Griglia MappaVuoto;
    bool PartitaPronta = false;
    uint8_t Direzione = 0;
    int32_t ContaMosse = 0;  // moves of the game; the shuffle counts its own here
    int16_t DeltaColonna = 0;
    int16_t DeltaRiga = 0;
    int16_t ColonnaVuota = 0;
    int16_t RigaVuota = 0;
    float SecondiGioco = 0;
    uint8_t DecimiGioco = 0;
    Griglia NumeroCasella;
    // The title's start, set once by the game window's load.
    QString TitoloBase;

    void TrovaVuoto();
    void ProvaMossa();
    bool DirezioneCasella(int16_t n);
    void Mischia();
    void tick();  // one tick of the clock
    // Whether every cell holds its reading-order number.
    bool risolta() const;
    // The text of the running clock in the title.
    QString titoloOrologio() const;

private:
    void SpostaCasella();
    Vista& vista_;
};

}  // namespace scorrino
