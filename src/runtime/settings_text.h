#pragma once
// Reading a stored value as the one text that stands in the settings file.
//
// Guarantee: a value reads as the text the file holds, and what one run
// holds the next run reads unchanged, however the file was written by hand.
// The faults it answers: QSettings reads a value with unquoted commas as a
// list (a list of variants where an element starts with "@"), and its INI
// escapes can give half of a UTF-16 pair, which its UTF-8 writer turns into
// U+FFFD, so the next run would read another text.
// Kept by: File/Ostili.StartsPlaysClosesAndWhatItWroteReadsBack/UnquotedCommas
// and /EscapesOfHalfACharacter (tests/options).

#include <QString>
#include <QVariant>

namespace rt {

// The text of a value QSettings read: a list joined again at its commas,
// each half of a UTF-16 pair that stands alone as U+FFFD.
QString storedText(const QVariant& value);

}  // namespace rt
