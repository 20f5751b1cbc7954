/*
 * Converts numbers and dates to and from text, and rounds doubles to whole numbers. Each call
 * builds its locale afresh through one helper, so writers and readers share the same separators
 * and date patterns and nothing is cached between calls. Text going to a whole number is first
 * parsed as a double, then rounded and range-checked, so malformed text and an unfit value fail
 * with different codes.
 */
#include "runtime/convert.h"

#include "runtime/failure.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace rt {

namespace {

// 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding: for int16_t, 32767.4 passes as
// 32767, while 32767.5 rounds to 32768 and overflows. The test must precede the cast, since
// casting an out-of-range double to an integer is undefined.
template <class Int>
Int roundToEven(double value) {
    if (!std::isfinite(value)) throw Failure(codes::Overflow);
    const double r = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        throw Failure(codes::Overflow);
    return static_cast<Int>(r);
}

QLocale userLocale() {
    QLocale locale;
    // Omit governs writing, Reject governs reading: text holding a group separator fails to parse.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Four-digit year in the short date, seconds in the time: a stored date must
// read back to the same second and never to the wrong century.
QString dateFormat(const QLocale& locale) {
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // "dd/MM/yy" becomes "dd/MM/yyyy"; the check keeps an existing "yyyy" from being doubled.
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString timeFormat(const QLocale& locale) {
    QString f = locale.timeFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1Char('s'))) {
        // Seconds go right after the minutes, ahead of any AM/PM marker: "h:mm AP" becomes
        // "h:mm:ss AP".
        const qsizetype m = f.lastIndexOf(QLatin1String("mm"));
        if (m >= 0) f.insert(m + 2, QLatin1String(":ss"));
    }
    return f;
}

}  // namespace

int16_t toInt16(double value) { return roundToEven<int16_t>(value); }
int32_t toInt32(double value) { return roundToEven<int32_t>(value); }
uint8_t toByte(double value) { return roundToEven<uint8_t>(value); }

QString textOf(float value) {
    if (value == 0.0f) return QStringLiteral("0");  // no "-0"
    QString text = userLocale().toString(double(value), 'g', 7);
    return text;
}

QString textOf(int32_t value) { return QString::number(value); }

double doubleFromText(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const double v = userLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) throw Failure(codes::TypeMismatch);
    return v;
}

float floatFromText(const QString& text) {
    const double v = doubleFromText(text);
    // Checked before narrowing: 1e39 is a finite double but beyond float's range.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) throw Failure(codes::Overflow);
    return float(v);
}

int16_t int16FromText(const QString& text) { return toInt16(doubleFromText(text)); }
int32_t int32FromText(const QString& text) { return toInt32(doubleFromText(text)); }

QDateTime dateTimeZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QString textOf(const QDateTime& value) {
    const QLocale locale = userLocale();
    return locale.toString(value.date(), dateFormat(locale)) + QLatin1Char(' ') +
           locale.toString(value.time(), timeFormat(locale));
}

QDateTime dateTimeFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t == QLatin1String("0")) return dateTimeZero();
    const QLocale locale = userLocale();
    // Must stay the same pattern that textOf writes, or stored dates stop parsing.
    const QString format = dateFormat(locale) + QLatin1Char(' ') + timeFormat(locale);
    QDateTime v = locale.toDateTime(t, format);
    if (!v.isValid()) {
        // A date alone (time midnight) is a date-time too.
        const QDate d = locale.toDate(t, dateFormat(locale));
        if (!d.isValid()) throw Failure(codes::TypeMismatch);
        v = QDateTime(d, QTime(0, 0));
    }
    return v;
}

QString formatOneDecimal(double value) {
    // One digit after the separator, none forced before it: 0.5 gives ",5".
    QString text = userLocale().toString(value, 'f', 1);
    const QChar sep = userLocale().decimalPoint().at(0);
    // The separator is part of the match, so "0,5" becomes ",5" and "-0,5" becomes "-,5", while
    // "10,5" stays whole.
    if (text.startsWith(QLatin1Char('0') + QString(sep))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0") + QString(sep))) text.remove(1, 1);
    return text;
}

QString formatShortDate(const QDateTime& value) {
    const QLocale locale = userLocale();
    return locale.toString(value.date(), dateFormat(locale));
}

// Hours and minutes, in the locale's order and separator.
QString formatShortTime(const QDateTime& value) {
    QString f = userLocale().timeFormat(QLocale::ShortFormat);
    // Drops the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm".
    f.remove(QRegularExpression(QStringLiteral("[^a-zA-Z]*s+")));
    return userLocale().toString(value.time(), f);
}

}  // namespace rt
