#pragma once
// The table of the ten best results: its storage in the settings store, the
// reading and sorting, the dialog that shows it, the thresholds a finished
// game must beat, and the entering of a result.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <variant>

namespace rt {
class Grid;
class Platform;
class SettingsStore;
}  // namespace rt

namespace scorrino {

struct ModuloComune;

// 2^31 - 1: the time of a slot without a time, and the moves threshold while
// a slot is free.
inline constexpr int32_t LimiteMassimo = 2147483647;

// A cell of the working table: empty, a text, a whole number, a date-time
// or a time.
using Cella = std::variant<std::monostate, QString, int32_t, QDateTime, float>;

// The sorted table of the slots that have a name, for one showing: rows 1 to
// k, row 0 the header; columns name, moves, date-time, time ("z" for none).
struct TabellaClassifica {
    std::array<std::array<Cella, 4>, 11> righe;
    int k = 10;
};

class Classifica {
public:
    // Slots 1 to 10; element 0 is unused.
    std::array<QString, 11> NomiClassifica;
    std::array<int32_t, 11> MosseClassifica{};
    std::array<QDateTime, 11> DateClassifica;
    std::array<float, 11> TempiClassifica{};
    // The stored text of a date that reads in no form (the slot's date reads
    // as the date-time zero meanwhile), written back as it stands; empty for
    // a date that read.
    std::array<QString, 11> dateIlleggibili;

    float TempoPeggiore = 0;
    int32_t MossePeggiori = 0;
    bool ClassificaPiena = false;

    // Reads the table, shows the options and ranking dialog modally and sets
    // the thresholds once it has closed.
    void MostraClassifica(rt::Platform& platform, ModuloComune& modulo, const QString& applicazione);

    // Reads the ten slots afresh and sets TempoPeggiore and ClassificaPiena;
    // gives the sorted working table of the named slots with its header.
    TabellaClassifica leggiClassifica(const rt::SettingsStore& store, const QString& applicazione);
    // Writes the table into the dialog's grid, positions shared by ties;
    // gives the dialog's width from the grid's column widths.
    static int32_t riempiGriglia(rt::Grid& Grid1, const TabellaClassifica& tabella);
    // The moves threshold, once the dialog has closed.
    void sogliaMosse(const TabellaClassifica& tabella);
    // Whether a finished game of that time and moves enters the table, by
    // the thresholds as they stand.
    bool entra(float secondi, int32_t mosse) const;

    // Reads the table again, under the store's lock, and when the result
    // still enters it (another copy of the game may have entered results
    // since the dialog read it) puts it into the first free slot or, in a
    // full table, into the slot that stands last (the longest time, then the
    // most moves); then writes the table back, still under the lock. False
    // when the store could not be written.
    bool InserisciRisultato(rt::SettingsStore& store, const QString& applicazione, const QString& nome, int32_t mosse,
                            const QDateTime& quando, float secondi);
    bool SalvaClassifica(rt::SettingsStore& store, const QString& applicazione);

private:
    // Puts the result into its slot of the table as read.
    void colloca(const QString& nome, int32_t mosse, const QDateTime& quando, float secondi);
};

// The name of the section of slot n.
QString sezioneGiocatore(int n);

}  // namespace scorrino
