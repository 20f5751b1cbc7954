#pragma once
// The table of the ten best results: its storage in the settings store, the
// reading and sorting, the dialog that shows it, the thresholds a finished
// game must beat, and the entering of a result.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

namespace rt {
class Platform;
}

namespace scorrino {

struct ModuloComune;

// 2^31 - 1: the time of a slot without a time, and the moves threshold while
// a slot is free.
inline constexpr int32_t LimiteMassimo = 2147483647;

class Classifica {
public:
    // Slots 1 to 10; element 0 is unused.
    std::array<QString, 11> NomiClassifica;
    std::array<int32_t, 11> MosseClassifica{};
    std::array<QDateTime, 11> DateClassifica;
    std::array<float, 11> TempiClassifica{};

    float TempoPeggiore = 0;
    int32_t MossePeggiori = 0;
    bool ClassificaPiena = false;

    // Reads the table, shows the options and ranking dialog modally and sets
    // the thresholds once it has closed.
    void MostraClassifica(rt::Platform& platform, ModuloComune& modulo, const QString& applicazione);
};

}  // namespace scorrino
