// Conversions: whole numbers round half to even and overflow outside their
// range; texts of numbers and dates follow the user's locale and read back by
// the same rules.

#include "runtime/convert.h"
#include "runtime_support.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

using runtime_tests::english;
using runtime_tests::failureCode;
using runtime_tests::italian;
using runtime_tests::LocaleEnvironment;
using runtime_tests::LocaleScope;

namespace {

// Checks the rt conversion functions against tables of inputs and expected results. The rows feed
// parameterized fixtures whose classes are empty and only carry the row type, while plain tests
// hold the loops and single cases. Calls that depend on the locale run inside a LocaleScope, and a
// round trip across two locales needs one scope to end before the next begins. failureCode turns a
// failing conversion into a number, with 0 for success, and the converted value leaves its lambda
// through a variable captured by reference. Some date tests also fix the environment with
// LocaleEnvironment, because a locale named there adds readings.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- whole numbers -----------------------------------------------------------

struct Rounding {
    double value;
    int expected;
};

class HalfToEven : public ::testing::TestWithParam<Rounding> {};

// One row drives all the target types, so a type that rounded halves away from zero would fail
// here: 2.5 has to give 2 and not 3.
TEST_P(HalfToEven, EveryTargetTypeRoundsTheSameWay) {
    const Rounding r = GetParam();
    EXPECT_EQ(rt::toInt16(r.value), r.expected) << "toInt16(" << r.value << ")";
    EXPECT_EQ(rt::toInt32(r.value), r.expected) << "toInt32(" << r.value << ")";
    // Rows such as -2.5 have a result no byte can hold, and toByte would fail on them rather than
    // return it. The guard looks at the rounded result and not the input, so -0.5, which rounds to
    // 0, is still tried as a byte.
    if (r.expected >= 0 && r.expected <= 255) {
        EXPECT_EQ(rt::toByte(r.value), r.expected) << "toByte(" << r.value << ")";
    }
}

// Ties on both sides of zero show the even rule: 2.5 goes down to 2, 3.5 up to 4, -3.5 to -4.
// 2.4999 lies close to a tie without being one. 254.5 and 255.4 are above the last values of their
// step yet still land inside a byte.
INSTANTIATE_TEST_SUITE_P(Values, HalfToEven,
                         ::testing::Values(Rounding{2.5, 2}, Rounding{3.5, 4}, Rounding{-2.5, -2}, Rounding{-3.5, -4},
                                           Rounding{9.6, 10}, Rounding{0.5, 0}, Rounding{1.5, 2}, Rounding{-0.5, 0},
                                           Rounding{2.4999, 2}, Rounding{-9.6, -10}, Rounding{254.5, 254},
                                           Rounding{255.4, 255}));

// The range has to be checked after rounding, not before. -32768.5 is below the lowest int16, but
// its two neighbours are -32769 and -32768, and the even one fits.
TEST(WholeNumbers, RangeEndsAreKeptAndHalvesPastThemGoToTheEvenEnd) {
    EXPECT_EQ(rt::toInt16(32767.4), 32767);
    EXPECT_EQ(rt::toInt16(-32768.5), -32768);  // the even neighbour is inside the range
    EXPECT_EQ(rt::toInt32(2147483647.0), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would start from a wider or unsigned type.
    EXPECT_EQ(rt::toInt32(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(rt::toByte(-0.5), 0);
    EXPECT_EQ(rt::toByte(255.0), 255);
}

// One row names a conversion and a value it must refuse. The target is a text so that one table
// can serve three functions.
struct OutOfRange {
    const char* target;
    double value;
};

class Overflow : public ::testing::TestWithParam<OutOfRange> {};

// The three conversions share one lambda, and a target that is neither int16 nor int32 goes to
// toByte. The failure code is compared once, after the lambda has run.
TEST_P(Overflow, FailsWithCode6) {
    const OutOfRange c = GetParam();
    // Copied into a std::string so that == below compares the characters and not the addresses of
    // two literals.
    const std::string target = c.target;
    const int code = failureCode([&] {
        if (target == "int16") rt::toInt16(c.value);
        else if (target == "int32") rt::toInt32(c.value);
        else rt::toByte(c.value);
    });
    EXPECT_EQ(code, rt::codes::Overflow) << target << " of " << c.value;
}

// The first value past each end is a tie or just beyond it: 32767.5 rounds to the even 32768,
// 255.5 to 256, and -0.6 to -1. NaN has rows of its own because every ordered comparison with it
// is false, so a test of the form "below the minimum or above the maximum" would let it through.
INSTANTIATE_TEST_SUITE_P(Values, Overflow,
                         ::testing::Values(OutOfRange{"int16", 32767.5}, OutOfRange{"int16", -32768.6},
                                           OutOfRange{"int16", 40000}, OutOfRange{"int16", kNaN},
                                           OutOfRange{"int16", kInf}, OutOfRange{"int16", -kInf},
                                           OutOfRange{"int32", 2147483647.5}, OutOfRange{"int32", -2147483649.0},
                                           OutOfRange{"int32", kNaN}, OutOfRange{"int32", kInf},
                                           OutOfRange{"byte", 255.5}, OutOfRange{"byte", -0.6}, OutOfRange{"byte", 256},
                                           OutOfRange{"byte", kNaN}, OutOfRange{"byte", -kInf}));

// --- single-precision text ---------------------------------------------------

struct FloatText {
    float value;
    const char* italianText;
    const char* englishText;
};

// The rows run under the suite name Values/SingleText, which keeps them apart from the plain
// TEST(SingleText, ...) cases further down, where no parameter exists.
class SingleText : public ::testing::TestWithParam<FloatText> {};

// Each block ends its LocaleScope before the next one starts, so the same value is written once
// under each locale without one setting reaching into the other.
TEST_P(SingleText, ShortestFormWithTheLocaleSeparatorAndNoGrouping) {
    const FloatText c = GetParam();
    {
        LocaleScope scope(italian());
        EXPECT_EQ(rt::textOf(c.value), QString::fromUtf8(c.italianText));
    }
    {
        LocaleScope scope(english());
        EXPECT_EQ(rt::textOf(c.value), QString::fromUtf8(c.englishText));
    }
}

// 12.3f widened to double is about 12.30000019, so the digits have to be chosen for single
// precision to give 12,3. Negative zero loses its sign, and 6300 is written without the group
// separator Italian would otherwise put in it.
INSTANTIATE_TEST_SUITE_P(Values, SingleText,
                         ::testing::Values(FloatText{12.3f, "12,3", "12.3"}, FloatText{1.0f, "1", "1"},
                                           FloatText{0.5f, "0,5", "0.5"}, FloatText{-2.5f, "-2,5", "-2.5"},
                                           FloatText{0.1f, "0,1", "0.1"}, FloatText{0.0f, "0", "0"},
                                           FloatText{-0.0f, "0", "0"}, FloatText{6300.0f, "6300", "6300"},
                                           FloatText{1234567.0f, "1234567", "1234567"},
                                           FloatText{9999999.0f, "9999999", "9999999"},
                                           FloatText{95.2f, "95,2", "95.2"}));

// Counts the significant digits of the mantissa. Trailing zeros count too, so 12345678 written out
// as 12345680 would have eight digits and fail: it needs an exponent, as in 1,234568E+07.
TEST(SingleText, NeverMoreThanSevenSignificantDigits) {
    LocaleScope scope(italian());
    for (float v : {12345678.0f, 1.0f / 3.0f, 123.456789f, 2147483648.0f, 3.4028235e38f}) {
        const QString text = rt::textOf(v);
        // section returns the whole text when the separator is absent, so a text without an
        // exponent passes through both cuts unchanged.
        const QString mantissa = text.section(QLatin1Char('E'), 0, 0).section(QLatin1Char('e'), 0, 0);
        int digits = 0;
        bool leading = true;
        for (QChar ch : mantissa) {
            if (!ch.isDigit()) continue;
            // Zeros are skipped only until the first other digit. In 0,3333333 the leading 0 is
            // not significant and the count is 7, while the zeros inside a number like 1002 all
            // count.
            if (leading && ch == QLatin1Char('0')) continue;
            leading = false;
            ++digits;
        }
        EXPECT_LE(digits, 7) << "textOf(" << v << ") gave " << text.toStdString();
        // Under Italian the decimal separator is a comma, so a dot here could only be grouping or
        // a separator from the wrong locale.
        EXPECT_FALSE(text.contains(QLatin1Char('.'))) << "a group separator in " << text.toStdString();
    }
}

TEST(SingleText, TwoToThe31ReadsBackAndWritesTheSameTextAgain) {
    // 2^31 is how the largest 32-bit time looks in single precision; seven
    // digits cannot name it exactly, so what must hold is that its text
    // reads back as a number and that number gives the same text again.
    for (const QLocale& locale : {italian(), english()}) {
        LocaleScope scope(locale);
        const float limit = 2147483648.0f;
        const QString text = rt::textOf(limit);
        float back = 0;
        // An ASSERT, because after a failed reading back would still be 0 and the two checks below
        // would only report the same failure again.
        ASSERT_EQ(failureCode([&] { back = rt::floatFromText(text); }), 0) << text.toStdString();
        EXPECT_EQ(rt::textOf(back), text) << locale.name().toStdString();
        // Rounding to seven significant digits moves a value by at most 5e-7 of itself. Here the
        // digits name 2147484000, whose nearest float is 2147483904, about 1.2e-7 away from 2^31.
        EXPECT_NEAR(double(back) / double(limit), 1.0, 5e-7) << text.toStdString();
    }
}

TEST(SingleText, TextsOfTenthsReadBackExactly) {
    for (const QLocale& locale : {italian(), english()}) {
        LocaleScope scope(locale);
        // A step of 7 shares no factor with 10, so every final digit from 0 to 9 turns up while
        // only a seventh of the values is tried. The last one is 99995 tenths, that is 9999.5.
        for (int tenths = 0; tenths <= 100000; tenths += 7) {
            // The integer is exact as a float and the division rounds once, so v is the float
            // nearest to the decimal. Reading the decimal text correctly has to give that same
            // float, which is why exact equality can be asked for.
            const float v = float(tenths) / 10.0f;
            const QString text = rt::textOf(v);
            ASSERT_EQ(rt::floatFromText(text), v) << text.toStdString() << " under " << locale.name().toStdString();
        }
    }
}

// --- texts to numbers ----------------------------------------------------------

struct Parse {
    const char* locale;  // "it" or "en"
    const char* text;
    double expected;  // when code is 0
    int code;         // the failure expected, or 0
};

class NumberFromText : public ::testing::TestWithParam<Parse> {};

// The code is compared for every row, the value only when success was both expected and reached.
// Otherwise f would still hold its initial 0 and the comparison would say nothing.
TEST_P(NumberFromText, ByTheLocaleRules) {
    const Parse c = GetParam();
    LocaleScope scope(std::string(c.locale) == "it" ? italian() : english());
    const QString text = QString::fromUtf8(c.text);
    float f = 0;
    const int code = failureCode([&] { f = rt::floatFromText(text); });
    EXPECT_EQ(code, c.code) << "floatFromText(\"" << c.text << "\") under " << c.locale;
    if (c.code == 0 && code == 0) {
        // The expected double is narrowed first: 12.3 as a double and 12.3 as a float are
        // different numbers, and comparing them directly would fail.
        EXPECT_EQ(f, float(c.expected)) << c.text;
    }
}

// Blanks are accepted round a number but not inside it, so "1 2" is refused. Words that many
// number parsers accept, inf and nan, are a type mismatch here. 1e39 is a well-formed number above
// the largest float, about 3.4e38, so it fails as an overflow instead.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberFromText,
    ::testing::Values(Parse{"it", "12,3", 12.3, 0}, Parse{"it", "  12,3\t", 12.3, 0}, Parse{"it", "-0,5", -0.5, 0},
                      Parse{"it", "6300", 6300, 0}, Parse{"it", "1,234568E+07", 12345680, 0},
                      Parse{"it", "12.3", 0, rt::codes::TypeMismatch},  // a group separator is no decimal point
                      Parse{"it", "abc", 0, rt::codes::TypeMismatch}, Parse{"it", "", 0, rt::codes::TypeMismatch},
                      Parse{"it", "   ", 0, rt::codes::TypeMismatch}, Parse{"it", "12,3x", 0, rt::codes::TypeMismatch},
                      Parse{"it", "1 2", 0, rt::codes::TypeMismatch}, Parse{"it", "inf", 0, rt::codes::TypeMismatch},
                      Parse{"it", "nan", 0, rt::codes::TypeMismatch},
                      Parse{"it", "1e39", 0, rt::codes::Overflow},  // a double, but no single
                      Parse{"en", "12.3", 12.3, 0}, Parse{"en", " 12.3 ", 12.3, 0},
                      Parse{"en", "12,3", 0, rt::codes::TypeMismatch}, Parse{"en", "abc", 0, rt::codes::TypeMismatch}));

struct WholeParse {
    const char* text;
    int expected;
    int code;
};

class Int16FromText : public ::testing::TestWithParam<WholeParse> {};

// Runs under Italian only, so the halves in the table are written with a comma.
TEST_P(Int16FromText, RoundsAndChecksTheRange) {
    const WholeParse c = GetParam();
    LocaleScope scope(italian());
    int16_t v = 0;
    const int code = failureCode([&] { v = rt::int16FromText(QString::fromUtf8(c.text)); });
    EXPECT_EQ(code, c.code) << "int16FromText(\"" << c.text << "\")";
    if (c.code == 0 && code == 0) {
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

// Texts round like numbers do: 12,5 gives 12 and 13,5 gives 14. The two failures stay apart: 32768
// is a number that does not fit, abc and the empty text are no number at all.
INSTANTIATE_TEST_SUITE_P(
    Values, Int16FromText,
    ::testing::Values(WholeParse{"17", 17, 0}, WholeParse{" -3 ", -3, 0}, WholeParse{"32767", 32767, 0},
                      WholeParse{"-32768", -32768, 0}, WholeParse{"12,5", 12, 0}, WholeParse{"13,5", 14, 0},
                      WholeParse{"32768", 0, rt::codes::Overflow}, WholeParse{"-32769", 0, rt::codes::Overflow},
                      WholeParse{"40000", 0, rt::codes::Overflow}, WholeParse{"abc", 0, rt::codes::TypeMismatch},
                      WholeParse{"", 0, rt::codes::TypeMismatch}));

TEST(Int32FromText, TheWholeSignedRangeAndNoFurther) {
    LocaleScope scope(italian());
    // This value rules out a detour through single precision: the nearest float to 2147483647 is
    // 2147483648, which is already outside the range.
    EXPECT_EQ(rt::int32FromText(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(rt::int32FromText(QStringLiteral("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(rt::int32FromText(QStringLiteral("9541184")), 9541184);
    EXPECT_EQ(failureCode([] { rt::int32FromText(QStringLiteral("2147483648")); }), rt::codes::Overflow);
    EXPECT_EQ(failureCode([] { rt::int32FromText(QStringLiteral("dieci")); }), rt::codes::TypeMismatch);
}

// The casts pick the int32_t overload of textOf. Grouping by the locale would give 3.972.085 under
// Italian and 3,972,085 under English, so the same plain text is expected from both.
TEST(WholeText, PlainDigitsInEveryLocale) {
    for (const QLocale& locale : {italian(), english()}) {
        LocaleScope scope(locale);
        EXPECT_EQ(rt::textOf(int32_t(3972085)), QStringLiteral("3972085"));
        EXPECT_EQ(rt::textOf(int32_t(-1234567)), QStringLiteral("-1234567"));
        EXPECT_EQ(rt::textOf(int32_t(0)), QStringLiteral("0"));
    }
}

// --- date-times --------------------------------------------------------------

std::vector<QDateTime> sampleMoments() {
    // Several moments have a day of 12 or less, so swapping day and month would give another valid
    // date: 2 January would come back as 1 February. The times cover the first second after
    // midnight, the last second of a day, noon and the afternoon, where a 12-hour form can go
    // wrong.
    return {QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)), QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1)),
            QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2030, 7, 4), QTime(9, 30, 0)),
            QDateTime(QDate(2024, 11, 5), QTime(12, 0, 0))};
}

class DateTimeText : public ::testing::TestWithParam<const char*> {};

TEST_P(DateTimeText, ReadsBackToTheSecond) {
    LocaleScope scope(std::string(GetParam()) == "it" ? italian() : english());
    for (const QDateTime& moment : sampleMoments()) {
        const QString text = rt::textOf(moment);
        // A default QDateTime is invalid, so a reading that assigned nothing could not equal the
        // moment by chance.
        QDateTime back;
        ASSERT_EQ(failureCode([&] { back = rt::dateTimeFromText(text); }), 0) << text.toStdString();
        EXPECT_EQ(back, moment) << text.toStdString() << " read back as " << back.toString(Qt::ISODate).toStdString();
        // With a two-digit year the reader would have to guess the century, and 1999 and 2030
        // could not both be relied on to come back.
        EXPECT_TRUE(text.contains(QString::number(moment.date().year())))
            << "no four-digit year in " << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, DateTimeText, ::testing::Values("it", "en"));

TEST(DateTimeText, ItalianIsDayMonthFourDigitYearAndTimeWithSeconds) {
    LocaleScope scope(italian());
    EXPECT_EQ(rt::textOf(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9))), QStringLiteral("05/03/2024 14:05:09"));
}

// The text 0 is an exception and not a general reading of day counts: 12345 is refused in the list
// of texts that are no date.
TEST(DateTimeText, ZeroReadsAsTheDateTimeZero) {
    for (const QLocale& locale : {italian(), english()}) {
        LocaleScope scope(locale);
        const QDateTime zero = rt::dateTimeFromText(QStringLiteral("0"));
        EXPECT_EQ(zero.date(), QDate(1899, 12, 30));
        EXPECT_EQ(zero.time(), QTime(0, 0, 0));
        EXPECT_EQ(zero, rt::dateTimeZero());
    }
}

TEST(DateTimeText, NoDateTimeFailsWith13) {
    LocaleScope scope(italian());
    // An hour of 25 has to fail and must not roll over to one o'clock of the next day; the same
    // holds for a day or month past its end.
    for (const char* text : {"abc", "", "32/13/2024 10:00:00", "15/03/2024 25:00:00"})
        EXPECT_EQ(failureCode([&] { rt::dateTimeFromText(QString::fromUtf8(text)); }), rt::codes::TypeMismatch) << text;
}

// --- dates written under another locale ---------------------------------------

QLocale localeNamed(std::string_view name) { return name == "C" ? QLocale::c() : QLocale(QString::fromLatin1(name)); }

// Used in failure messages only. An invalid QDateTime formats as an empty text, which would leave
// the message without a reading.
std::string iso(const QDateTime& v) { return v.isValid() ? v.toString(Qt::ISODate).toStdString() : "no date"; }

// The parameter is a pair of locale names, writer first and reader second.
class DateWrittenElsewhere : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

// A player's earlier runs wrote the date under one locale, this run reads it
// under another. A day above 12 leaves one reading in every order; the 5th of
// June only where the month is a name (the C locale's form), or under the
// locale that wrote it: elsewhere it is no date rather than the wrong one.
TEST_P(DateWrittenElsewhere, ReadsWhereOnlyOneReadingIsADate) {
    const auto [writer, reader] = GetParam();
    // Kept alive for the whole test, since a locale named by the machine's own environment could
    // add a reading: an Italian name would let 05/06/2026 be read under en_US.
    const LocaleEnvironment nothingNamed("");
    const QDateTime unambiguous(QDate(2026, 12, 31), QTime(14, 5, 9));
    // In digits alone this is 5 June or 6 May, depending on the order of day and month.
    const QDateTime ambiguous(QDate(2026, 6, 5), QTime(2, 5, 9));
    QString clear, unclear;
    {
        // The writer's scope closes with this block, so that the reading below sees the reader's
        // locale alone.
        LocaleScope written(localeNamed(writer));
        clear = rt::textOf(unambiguous);
        unclear = rt::textOf(ambiguous);
    }
    LocaleScope read(localeNamed(reader));
    QDateTime back;
    EXPECT_EQ(failureCode([&] { back = rt::dateTimeFromText(clear); }), 0) << clear.toStdString();
    EXPECT_EQ(back, unambiguous) << clear.toStdString() << " read as " << iso(back);

    // Cleared so that a refused text is not reported with the date read just before it.
    back = {};
    const int code = failureCode([&] { back = rt::dateTimeFromText(unclear); });
    // The views compare characters, not pointers. Sharing the order of day and month is not
    // enough: 05/06/2026 written under it_IT is refused under de_DE, although both put the day
    // first, because the text itself does not tell who wrote it.
    if (std::string_view(writer) == reader || std::string_view(writer) == "C") {
        EXPECT_EQ(code, 0) << unclear.toStdString();
        EXPECT_EQ(back, ambiguous) << unclear.toStdString() << " read as " << iso(back);
    } else {
        EXPECT_EQ(code, rt::codes::TypeMismatch) << unclear.toStdString() << " read as " << iso(back);
    }
}

// Combine pairs every writer with every reader, 16 in all. The unclear date is read in 7 of them,
// four written under C and three where writer and reader are the same, and refused in the other 9.
INSTANTIATE_TEST_SUITE_P(Locales, DateWrittenElsewhere,
                         ::testing::Combine(::testing::Values("it_IT", "en_US", "de_DE", "C"),
                                            ::testing::Values("it_IT", "en_US", "de_DE", "C")));

struct OtherForm {
    const char* text;
    QDateTime expected;
};

class DateInOtherForms : public ::testing::TestWithParam<OtherForm> {};

TEST_P(DateInOtherForms, ReadUnderItalian) {
    const LocaleEnvironment nothingNamed("");
    LocaleScope scope(italian());
    QDateTime back;
    EXPECT_EQ(failureCode([&] { back = rt::dateTimeFromText(QString::fromUtf8(GetParam().text)); }), 0);
    EXPECT_EQ(back, GetParam().expected) << GetParam().text << " read as " << iso(back);
}

// A day of 31 cannot be a month, so each text built on this date has one possible order.
const QDate kLastDay(2026, 12, 31);

// A date alone means midnight. On the 12-hour clock 12:05:09 AM is 0:05:09 and 12:05:09 p.m. stays
// 12:05:09. A text ending in Z is turned into local time, so its expected value is computed, as it
// depends on the time zone of the machine running the test.
INSTANTIATE_TEST_SUITE_P(Forms, DateInOtherForms,
                         ::testing::Values(OtherForm{"2026-12-31T14:05:09", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"2026-12-31 14:05", QDateTime(kLastDay, QTime(14, 5))},
                                           OtherForm{"2026-12-31", QDateTime(kLastDay, QTime(0, 0))},
                                           // The store keeps whole seconds.
                                           OtherForm{"2026-12-31T14:05:09.750", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"2026-12-31T13:05:09Z",
                                                     QDateTime(kLastDay, QTime(13, 5, 9), Qt::UTC).toLocalTime()},
                                           OtherForm{"12/31/2026 2:05:09 PM", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"12/31/2026 2:05 pm", QDateTime(kLastDay, QTime(14, 5))},
                                           OtherForm{"12/31/2026 12:05:09 AM", QDateTime(kLastDay, QTime(0, 5, 9))},
                                           OtherForm{"12/31/2026 12:05:09 p.m.", QDateTime(kLastDay, QTime(12, 5, 9))},
                                           OtherForm{"12/31/2026", QDateTime(kLastDay, QTime(0, 0))},
                                           OtherForm{"31.12.2026 14:05:09", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"31. 12. 2026, 14:05", QDateTime(kLastDay, QTime(14, 5))},
                                           OtherForm{"31-12-2026 14.05.09", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"2026/12/31 14:05:09", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"31 Dec 2026 14:05:09", QDateTime(kLastDay, QTime(14, 5, 9))},
                                           OtherForm{"31/12/2026 14:05", QDateTime(kLastDay, QTime(14, 5))},
                                           // Day and month the same: both orders read alike.
                                           OtherForm{"5.5.2026 10:00:00", QDateTime(QDate(2026, 5, 5), QTime(10, 0))},
                                           OtherForm{"  2026-12-31T14:05:09  ", QDateTime(kLastDay, QTime(14, 5, 9))}));

// The first three fields go to LocaleEnvironment in this order, and current names the locale the
// run itself formats with. reads tells whether the text must give 5 June 2026 at 14:05:09 or fail.
struct NamedLocale {
    const char* lang;
    const char* lcTime;
    const char* lcAll;
    const char* current;
    QString text;
    bool reads;
};

class DateOfTheNamedLocale : public ::testing::TestWithParam<NamedLocale> {};

// The environment names the locale the player's runs wrote under, while this
// run formats with another (LC_ALL=C in a terminal, a program that chose its
// own): the named one's forms read the 5th of June the way they wrote it.
TEST_P(DateOfTheNamedLocale, ReadsInItsShortAndLongForms) {
    const NamedLocale& c = GetParam();
    const LocaleEnvironment environment(c.lang, c.lcTime, c.lcAll);
    LocaleScope scope(localeNamed(c.current));
    QDateTime back;
    const int code = failureCode([&] { back = rt::dateTimeFromText(c.text); });
    if (c.reads) {
        EXPECT_EQ(code, 0) << c.text.toStdString();
        EXPECT_EQ(back, QDateTime(QDate(2026, 6, 5), QTime(14, 5, 9)))
            << c.text.toStdString() << " read as " << iso(back);
    } else {
        EXPECT_EQ(code, rt::codes::TypeMismatch) << c.text.toStdString() << " read as " << iso(back);
    }
}

// Takes the text from Qt's locale data instead of a literal, since the wording of the long forms
// can differ between Qt releases. The month is a name in the locale's own language, so it can be
// read only by something that knows that language.
QString longForm(const char* locale) {
    const QLocale l(QString::fromLatin1(locale));
    return l.toString(QDate(2026, 6, 5), QLocale::LongFormat) + QLatin1Char(' ') +
           l.toString(QTime(14, 5, 9), QLocale::LongFormat);
}

// LC_TIME goes before LANG: with en_US and de_DE named, the German text is read. LC_ALL set to C
// does not hide the Italian named by LANG. The encoding and a suffix such as @euro do not keep a
// name from being recognised. Without a usable name, 05/06/2026 under en_US stays undecided and is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Environments, DateOfTheNamedLocale,
    ::testing::Values(NamedLocale{"it_IT.UTF-8", "", "", "C", QStringLiteral("05/06/2026 14:05:09"), true},
                      NamedLocale{"it_IT.UTF-8", "", "C", "C", QStringLiteral("05/06/2026 14:05:09"), true},
                      NamedLocale{"en_US.UTF-8", "de_DE.UTF-8", "", "it_IT", QStringLiteral("05.06.2026 14:05:09"),
                                  true},
                      NamedLocale{"de_DE.UTF-8@euro", "", "", "en_US", QStringLiteral("05.06.2026 14:05:09"), true},
                      NamedLocale{"en_US.UTF-8", "", "", "it_IT", QStringLiteral("6/5/2026 2:05:09 PM"), true},
                      NamedLocale{"it_IT.UTF-8", "", "", "C", longForm("it_IT"), true},
                      NamedLocale{"de_DE.UTF-8", "", "", "en_US", longForm("de_DE"), true},
                      // A name Qt does not know names no forms.
                      NamedLocale{"xx_YY.UTF-8", "", "", "en_US", QStringLiteral("05/06/2026 14:05:09"), false},
                      NamedLocale{"", "", "", "en_US", QStringLiteral("05/06/2026 14:05:09"), false}));

TEST(DateTimeText, TextsThatAreNoDateInAnyFormFailWith13) {
    const LocaleEnvironment nothingNamed("");
    LocaleScope scope(italian());
    // Some of these have a good shape and a wrong value: 2026-02-30 is no day, minute 60 does not
    // exist, and 13 PM and 0 AM lie outside the hours 1 to 12. Others break the shape: a two-digit
    // year, mixed separators, a tail after the time, an hour without minutes, a date without its
    // year.
    for (const char* text : {"ieri", "31/12/26 14:05:09", "2026-02-30", "30/02/2026", "31/12/2026 13:05 PM",
                             "31/12/2026 0:05 AM", "31/12/2026 25:00", "31/12/2026 14:60", "31/12/2026 14:05:09 x",
                             "31/12-2026", "12345", "2026", "31/12/2026 14", "giovedì 31 dicembre"})
        EXPECT_EQ(failureCode([&] { rt::dateTimeFromText(QString::fromUtf8(text)); }), rt::codes::TypeMismatch) << text;
}

// --- named patterns ------------------------------------------------------------

struct OneDecimal {
    double value;
    const char* italianText;
    const char* englishText;
};

class FormatOneDecimal : public ::testing::TestWithParam<OneDecimal> {};

// Differs from textOf in both directions: 0.5 loses the zero textOf would write, giving ",5", and
// 3.0 keeps a decimal textOf would drop, giving "3,0".
TEST_P(FormatOneDecimal, OneDigitAfterTheSeparatorNoneForcedBefore) {
    const OneDecimal c = GetParam();
    {
        LocaleScope scope(italian());
        EXPECT_EQ(rt::formatOneDecimal(c.value), QString::fromUtf8(c.italianText));
    }
    {
        LocaleScope scope(english());
        EXPECT_EQ(rt::formatOneDecimal(c.value), QString::fromUtf8(c.englishText));
    }
}

// The minus sign stands directly before the separator when there is no whole part, as in "-,5",
// and 12345.6 shows that thousands are not grouped.
INSTANTIATE_TEST_SUITE_P(Values, FormatOneDecimal,
                         ::testing::Values(OneDecimal{12.3, "12,3", "12.3"}, OneDecimal{0.5, ",5", ".5"},
                                           OneDecimal{3.0, "3,0", "3.0"}, OneDecimal{-0.5, "-,5", "-.5"},
                                           OneDecimal{95.2, "95,2", "95.2"},
                                           OneDecimal{12345.6, "12345,6", "12345.6"}));

TEST(FormatShortDate, ItalianShortDateHasAFourDigitYear) {
    LocaleScope scope(italian());
    // The moment carries a time of day to show that none of it reaches the text.
    EXPECT_EQ(rt::formatShortDate(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9))), QStringLiteral("05/03/2024"));
    EXPECT_EQ(rt::formatShortDate(QDateTime(QDate(1999, 12, 31), QTime(0, 0))), QStringLiteral("31/12/1999"));
}

TEST(FormatShortDate, EnglishShortDateIsMonthFirstWithAFourDigitYear) {
    LocaleScope scope(english());
    // The same date as in the Italian test, 5 March, comes out with the month first and without
    // leading zeros.
    EXPECT_EQ(rt::formatShortDate(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9))), QStringLiteral("3/5/2024"));
}

TEST(FormatShortTime, HoursAndMinutesOfTheLocale) {
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 5, 9));
    {
        LocaleScope scope(italian());
        EXPECT_EQ(rt::formatShortTime(moment), QStringLiteral("14:05"));
    }
    {
        LocaleScope scope(english());
        const QString text = rt::formatShortTime(moment);
        // Start and end are checked separately because the character between the time and PM
        // varies with the locale data: it may be a plain space or a narrow no-break one.
        EXPECT_TRUE(text.startsWith(QStringLiteral("2:05"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("PM"))) << text.toStdString();
        // The moment has 9 seconds, so seconds in the text would show up as :09.
        EXPECT_FALSE(text.contains(QStringLiteral(":09"))) << "no seconds in " << text.toStdString();
    }
}

}  // namespace
