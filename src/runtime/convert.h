#pragma once
// Whole-number conversions and the locale text forms of numbers and dates.
// Whole numbers round half to even and fail with overflow outside their
// range; texts follow the user's locale (a default-constructed QLocale), so
// what one run writes the next run of the same user reads back unchanged.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace rt {

// Nearest whole number, a half going to the even neighbour; Failure 6 when
// the value (or a NaN) does not fit the target type.
int16_t toInt16(double value);
int32_t toInt32(double value);
uint8_t toByte(double value);

// Text of a single-precision number: the shortest form with at most seven
// significant digits, the locale's decimal separator, no group separator.
QString textOf(float value);
// Text of a whole number: plain decimal digits.
QString textOf(int32_t value);

// Text to number by the locale's rules. Blanks around the number are
// allowed; anything else that is not a number fails with 13, and a number
// outside the target range with 6.
double doubleFromText(const QString& text);
float floatFromText(const QString& text);
int16_t int16FromText(const QString& text);
int32_t int32FromText(const QString& text);

// The date-time zero of the platform: 30 December 1899, midnight.
QDateTime dateTimeZero();
// Date-time text: the locale's short date with a four-digit year, a blank
// and the time with seconds. "0" reads back as the date-time zero. Reading
// tries that form first, then every form with a four-digit year that an
// earlier run under another locale may have written and that leaves one
// reading: the short and long forms of the locales the environment names
// (LC_ALL, LC_TIME, LANG) and of the C locale, ISO 8601, and day, month and
// year in figures where only one order gives a date. A text that is no
// date-time in any of them fails with 13.
QString textOf(const QDateTime& value);
QDateTime dateTimeFromText(const QString& text);

// The named patterns of the formatting function.
QString formatOneDecimal(double value);           // ".0"
QString formatShortDate(const QDateTime& value);  // "Short Date"
QString formatShortTime(const QDateTime& value);  // "Short Time"

}  // namespace rt
