#include "runtime/convert.h"

#include "runtime/failure.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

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

// A date-time as the store keeps it: local time, whole seconds.
QDateTime asStored(const QDateTime& v) {
    QDateTime local = v.timeSpec() == Qt::LocalTime ? v : v.toLocalTime();
    local = QDateTime(local.date(), local.time());
    return local.addMSecs(-local.time().msec());
}

// The locale an environment variable names ("it_IT.UTF-8@euro" is it_IT),
// or nothing when it names none that Qt knows.
std::optional<QLocale> localeNamedBy(const char* variable) {
    const QString name = qEnvironmentVariable(variable).section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty()) return std::nullopt;
    if (name == QLatin1String("C") || name == QLatin1String("POSIX")) return QLocale::c();
    const QLocale locale(name);
    if (locale == QLocale::c()) return std::nullopt;
    return locale;
}

// In the forms of the locales that earlier runs of the same user may have
// written under: the current one, those the environment names for dates
// (a session whose language was changed, or that runs with LC_ALL=C while
// LANG still names the player's), and the C locale of a minimal session.
// For each, its short date (a four-digit year, as written) and its long one,
// each with the time as written (seconds added), short or long, or alone.
// A form with a two-digit year is never tried: it cannot tell the century.
std::optional<QDateTime> inLocaleForms(const QLocale& current, const QString& t) {
    std::vector<QLocale> locales{current};
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const auto named = localeNamedBy(variable)) locales.push_back(*named);
    locales.push_back(QLocale::c());
    std::set<std::pair<QString, QString>> tried;
    for (const QLocale& locale : locales) {
        QString longDate = locale.dateFormat(QLocale::LongFormat);
        if (!longDate.contains(QLatin1String("yyyy"))) longDate.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QStringList dates{dateFormat(locale), longDate};
        const QStringList times{timeFormat(locale), locale.timeFormat(QLocale::ShortFormat),
                                locale.timeFormat(QLocale::LongFormat)};
        QStringList formats;
        for (const QString& d : dates)
            for (const QString& time : times) formats << d + QLatin1Char(' ') + time;
        formats << dates;
        for (const QString& format : formats) {
            if (!tried.emplace(locale.name(), format).second) continue;
            const QDateTime v = locale.toDateTime(t, format);
            if (v.isValid()) return asStored(v);
        }
    }
    return std::nullopt;
}

// Day, month and year in figures, with the same separator ("/", "." or "-")
// between them: the year first, or last with the day and the month in
// either order where only one of the two readings is a date (a day above
// 12, or day and month the same); then, if at all, hours and minutes,
// seconds or not, 24-hour or 12-hour with AM or PM.
std::optional<QDateTime> inFigures(const QString& t) {
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{1,4})\s*([./-])\s*(\d{1,2})\s*\2\s*(\d{1,4})\.?)"
                       R"((?:(?:\s*,\s*|\s+|T)(\d{1,2})[:.](\d{2})(?:[:.](\d{2}))?(?:\s*([AaPp])\.?\s*[Mm]\.?)?)?$)"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString first = m.captured(1), middle = m.captured(3), last = m.captured(4);
    std::vector<QDate> readings;
    const auto reading = [&readings](int year, int month, int day) {
        const QDate d(year, month, day);
        if (d.isValid() && std::find(readings.begin(), readings.end(), d) == readings.end()) readings.push_back(d);
    };
    if (first.size() == 4 && last.size() <= 2) {
        reading(first.toInt(), middle.toInt(), last.toInt());
    } else if (last.size() == 4 && first.size() <= 2) {
        reading(last.toInt(), middle.toInt(), first.toInt());  // day first
        reading(last.toInt(), first.toInt(), middle.toInt());  // month first
    }
    if (readings.size() != 1) return std::nullopt;

    QTime time(0, 0);
    if (m.hasCaptured(5)) {
        int hour = m.captured(5).toInt();
        if (m.hasCaptured(8)) {
            if (hour < 1 || hour > 12) return std::nullopt;
            hour = hour % 12 + (m.captured(8).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0 ? 12 : 0);
        }
        time = QTime(hour, m.captured(6).toInt(), m.hasCaptured(7) ? m.captured(7).toInt() : 0);
        if (!time.isValid()) return std::nullopt;
    }
    const QDateTime v(readings.front(), time);
    if (!v.isValid()) return std::nullopt;
    return asStored(v);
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
    const QString format = dateFormat(locale) + QLatin1Char(' ') + timeFormat(locale);
    QDateTime v = locale.toDateTime(t, format);
    if (v.isValid()) return v;
    // A date alone (time midnight) is a date-time too.
    const QDate d = locale.toDate(t, dateFormat(locale));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));

    // Every form tried below holds a four-digit year: a text without one is
    // no date, and costs no more than that look.
    static const QRegularExpression year(QStringLiteral("\\d{4}"));
    if (!t.contains(year)) throw Failure(codes::TypeMismatch);
    if (const auto other = inLocaleForms(locale, t)) return *other;
    v = QDateTime::fromString(t, Qt::ISODate);
    if (v.isValid()) return asStored(v);
    if (const auto figures = inFigures(t)) return *figures;
    throw Failure(codes::TypeMismatch);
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
