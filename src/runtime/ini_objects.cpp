#include "runtime/ini_objects.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>

#include <vector>

namespace rt {

namespace {

// The lines and values below are found exactly as QSettings' INI reader
// finds them: a value that this reading misses would reach QDataStream.

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool endsARun(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }

struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;  // the first '=' outside quotes, or -1
};

// The next line from pos on. A line runs to a line break or a ';' outside
// quotes; a backslash takes the next character (a line break too) with it; a
// line that starts with ';' is a comment and is skipped whole. False at the
// end of the data.
bool nextLine(QByteArrayView data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && isBlank(data[line.start])) ++line.start;
    qsizetype i = line.start;
    while (i < size) {
        while (i < size && !endsARun(data[i])) ++i;
        if (i == size) break;
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && line.equals == -1) line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else {  // ';'
            if (i == line.start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
                while (i < size && isBlank(data[i])) ++i;
                line.start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.end = i;
    return line.end > line.start;
}

// One element of a value (a value with commas outside quotes is a list):
// where its text starts in the value, and the text it reads as.
struct Element {
    qsizetype start = 0;
    QString text;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value's elements with their escapes resolved: \a \b \f \n \r \t \v
// \" \? \' \\, \x with hex digits and \ with octal digits (both kept to 16
// bits as they accumulate), a backslash before a line break joins the lines,
// before anything else it vanishes; quotes group and vanish; blanks before an
// element, and after it unless it was quoted or escaped, do not count.
std::vector<Element> elementsOf(QByteArrayView v) {
    std::vector<Element> elements;
    QStringDecoder utf8(QStringDecoder::Utf8);  // one for the whole value: a character may span elements
    QString text;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype chopLimit = 0;
    qsizetype start = 0;
    qsizetype i = 0;
    bool cut = false;  // the value ended inside an escape: no trailing blanks are dropped

    const auto skipBlanks = [&] {
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
        chopLimit = text.size();
    };
    const auto chopBlanks = [&] {
        while (text.size() > chopLimit && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
    };
    // A numeric escape: its digits as long as they come, then its character.
    const auto numeric = [&](char16_t value, int base) {
        while (i < v.size()) {
            const int d = hexDigit(v[i]);
            if (d < 0 || d >= base) break;
            value = char16_t(value * base + d);
            ++i;
        }
        text += QChar(value);
        if (i >= v.size()) cut = true;
    };

    skipBlanks();
    start = i;
    while (i < v.size() && !cut) {
        const char c = v[i];
        if (c == '\\') {
            ++i;
            if (i >= v.size()) {
                cut = true;
                break;
            }
            const char e = v[i++];
            static constexpr char kNamed[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                 {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                 {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool named = false;
            for (const auto& n : kNamed) {
                if (e == n[0]) {
                    text += QLatin1Char(n[1]);
                    named = true;
                    break;
                }
            }
            if (!named) {
                if (e == 'x') {
                    if (i >= v.size()) {
                        cut = true;
                        break;
                    }
                    if (hexDigit(v[i]) >= 0) numeric(0, 16);
                } else if (e >= '0' && e <= '7') {
                    numeric(char16_t(e - '0'), 8);
                } else if ((e == '\n' || e == '\r') && i < v.size()) {
                    const char after = v[i];
                    if ((after == '\n' || after == '\r') && after != e) ++i;
                }
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted) chopBlanks();
            isList = true;
            elements.push_back({start, text});
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            start = i;
        } else {
            qsizetype j = i + 1;
            while (j < v.size() && v[j] != '\\' && v[j] != '"' && v[j] != ',') ++j;
            text += utf8(v.sliced(i, j - i));
            i = j;
        }
    }
    if (!cut && !quoted) chopBlanks();
    if (isList || elements.empty()) elements.push_back({start, text});
    return elements;
}

// What QSettings would hand to QDataStream.
bool readsAsObject(const QString& text) {
    return (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("))) &&
           text.endsWith(QLatin1Char(')'));
}

}  // namespace

QByteArray iniWithObjectsAsText(QByteArrayView ini) {
    std::vector<qsizetype> marks;  // where an '@' goes in, in order
    qsizetype pos = (ini.size() >= 3 && ini.first(3) == QByteArrayView("\xEF\xBB\xBF")) ? 3 : 0;  // UTF-8 mark
    Line line;
    while (nextLine(ini, pos, line)) {
        if (ini[line.start] == '[' || line.equals < 0) continue;  // a section, or no key
        const qsizetype valueStart = line.equals + 1;
        for (const Element& e : elementsOf(ini.sliced(valueStart, line.end - valueStart))) {
            if (readsAsObject(e.text)) marks.push_back(valueStart + e.start);
        }
    }
    if (marks.empty()) return ini.toByteArray();
    QByteArray out;
    out.reserve(ini.size() + qsizetype(marks.size()));
    qsizetype from = 0;
    for (const qsizetype m : marks) {
        out += ini.sliced(from, m - from);
        out += '@';
        from = m;
    }
    out += ini.sliced(from);
    return out;
}

bool objectsReadAsText(const QString& path) {
    // Anything but a regular file (a folder, a FIFO) holds no such value, and
    // opening a FIFO would wait for a writer.
    const auto content = [&path]() -> QByteArray {
        QFile in(path);
        if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly)) return {};
        return in.readAll();
    };
    const QByteArray before = content();
    if (iniWithObjectsAsText(before) == before) return true;

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) return false;
    const QByteArray now = content();  // as another save may have left it meanwhile
    const QByteArray mended = iniWithObjectsAsText(now);
    if (mended == now) return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(mended) == mended.size() && out.commit();
}

}  // namespace rt
