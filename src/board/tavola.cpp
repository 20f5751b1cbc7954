/*
 * Plays the sliding-tile puzzle on two parallel grids: NumeroCasella holds the number in each cell
 * and MappaVuoto marks the empty cell with 1. ProvaMossa finds the empty cell, turns Direzione
 * into a column or row delta and lets SpostaCasella update both grids and then the view. Mischia
 * sends its random moves down the same path, so a shuffle only reaches arrangements that legal
 * moves can undo.
 */
#include "board/tavola.h"

#include "comune/modulo_comune.h"
#include "runtime/convert.h"

#include <cmath>
#include <limits>

namespace scorrino {

void Griglia::crea(int16_t colonne, int16_t righe) {
    colonne_ = colonne;
    righe_ = righe;
    celle_.assign(size_t(std::max<int16_t>(colonne, 0)) * size_t(std::max<int16_t>(righe, 0)), 0);
}

// Cells lie row by row: with 4 columns, (2, 3) gives 2 * 4 + 1 = 9. Callers must keep c and r
// within the board.
size_t Griglia::index(int c, int r) const { return size_t(r - 1) * size_t(colonne_) + size_t(c - 1); }

void Tavola::TrovaVuoto() {
    for (ColonnaVuota = 1; ColonnaVuota <= Colonne; ++ColonnaVuota)
        for (RigaVuota = 1; RigaVuota <= Righe; ++RigaVuota)
            if (MappaVuoto(ColonnaVuota, RigaVuota) == 1) return;
    vista_.errore();
}

void Tavola::ProvaMossa() {
    DeltaColonna = 0;
    DeltaRiga = 0;
    TrovaVuoto();
    switch (Direzione) {
    case MossaGiu:
        if (RigaVuota == 1) return;
        DeltaRiga = -1;
        break;
    case MossaSu:
        if (RigaVuota == Righe) return;
        DeltaRiga = 1;
        break;
    case MossaDestra:
        if (ColonnaVuota == 1) return;
        DeltaColonna = -1;
        break;
    case MossaSinistra:
        if (ColonnaVuota == Colonne) return;
        DeltaColonna = 1;
        break;
    default: return;
    }
    SpostaCasella();
}

void Tavola::SpostaCasella() {
    // A patient player may pass 32,767 moves in one game; the counter is wide
    // enough to report the true count (the ranking stores 32-bit moves).
    if (ContaMosse < std::numeric_limits<int32_t>::max()) ++ContaMosse;
    if (ContaMosse == 1 && PartitaPronta) {
        vista_.avviaOrologio();
        vista_.impostaTitolo(titoloOrologio());
    }
    const int16_t c = ColonnaVuota, r = RigaVuota;
    MappaVuoto(c + DeltaColonna, r + DeltaRiga) = 1;
    MappaVuoto(c, r) = 0;
    // Read before the swap, while the tile still stands in its old cell. The empty cell has a
    // number too, which goes the other way.
    const int16_t t = NumeroCasella(c + DeltaColonna, r + DeltaRiga);
    Scambia(NumeroCasella(c + DeltaColonna, r + DeltaRiga), NumeroCasella(c, r));
    vista_.spostaCasella(t, LarghezzaCasella * c - LarghezzaCasella, AltezzaCasella * r - AltezzaCasella);
}

bool Tavola::DirezioneCasella(int16_t n) {
    TrovaVuoto();
    const int16_t c = ColonnaVuota, r = RigaVuota;
    if (r > 1 && NumeroCasella(c, r - 1) == n) {
        Direzione = MossaGiu;
        return true;
    }
    if (r < Righe && NumeroCasella(c, r + 1) == n) {
        Direzione = MossaSu;
        return true;
    }
    if (c > 1 && NumeroCasella(c - 1, r) == n) {
        Direzione = MossaDestra;
        return true;
    }
    if (c < Colonne && NumeroCasella(c + 1, r) == n) {
        Direzione = MossaSinistra;
        return true;
    }
    return false;
}

void Tavola::Mischia() {
    vista_.impostaTitolo(TitoloBase);
    ContaMosse = 0;
    // Keeps the first shuffle move from starting the clock in SpostaCasella.
    PartitaPronta = false;
    // Directions blocked by an edge return from ProvaMossa uncounted, so the loop runs until 800
    // moves have really been made.
    while (ContaMosse != kMosseMischia) {
        // Gives 1 to 4, the four direction codes: 0.74 becomes 2.96, then 2, then 3, MossaGiu.
        Direzione = uint8_t(1 + int(std::floor(4 * vista_.casuale())));
        ProvaMossa();
    }
    ContaMosse = 0;
    DecimiGioco = 0;
    SecondiGioco = 0;
    PartitaPronta = true;
    vista_.impostaTitolo(QStringLiteral("Il tempo parte alla prima mossa."));
}

void Tavola::tick() {
    DecimiGioco = uint8_t(DecimiGioco + 1);
    if (DecimiGioco == 10) {
        DecimiGioco = 0;
        SecondiGioco = SecondiGioco + 1;
        vista_.impostaTitolo(titoloOrologio());
    }
}

bool Tavola::risolta() const {
    int16_t conta = 0;
    // The empty cell's own number is compared as well.
    for (int r = 1; r <= Righe; ++r)
        for (int c = 1; c <= Colonne; ++c)
            if (NumeroCasella(c, r) != ++conta) return false;
    return true;
}

QString Tavola::titoloOrologio() const {
    return TitoloBase + QLatin1Char(' ') + rt::textOf(SecondiGioco) + QStringLiteral(" Sec.");
}

}  // namespace scorrino
