#include "runtime/settings_text.h"

#include <QStringList>

namespace rt {

namespace {

// The INI file is UTF-8, which has no half of a UTF-16 pair: one that a
// hand-written \x escape (or a @Variant) brought in is written back as
// U+FFFD. The text is read as the file will give it back, so that what one
// run holds the next run reads unchanged.
QString asTheFileHoldsIt(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (text.at(i).isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

}  // namespace

QString storedText(const QVariant& value) {
    // A hand-edited value with unquoted commas comes back as a list: it is
    // still the one text that stood there. QSettings makes it a list of
    // variants when an element starts with "@", and writes that back as a
    // list of texts: both read as the same text.
    if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
        return asTheFileHoldsIt(value.toStringList().join(QLatin1Char(',')));
    return asTheFileHoldsIt(value.toString());
}

}  // namespace rt
