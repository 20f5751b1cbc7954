#pragma once
// The ten slots of the ranking as one reading of the table left them, for
// the checks that a table read, written back and read again is unchanged
// (the hostile settings files' suite and the fuzz target of the texts).

#include "options/classifica.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

namespace testing_support {

struct Slot {
    QString nome;
    int32_t mosse = 0;
    QDateTime data;
    float tempo = 0;
};
using Slots = std::array<Slot, 11>;  // slots 1 to 10; element 0 unused

inline Slots slotDi(const scorrino::Classifica& c) {
    Slots s;
    for (size_t n = 1; n <= 10; ++n)
        s[n] = {c.NomiClassifica[n], c.MosseClassifica[n], c.DateClassifica[n], c.TempiClassifica[n]};
    return s;
}

}  // namespace testing_support
