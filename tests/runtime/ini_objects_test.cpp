// Hand-written serialized objects in the settings file: QSettings itself is
// the judge. Each file is read by a plain QSettings as it stands and again
// after the mending; the objects used are harmless (an integer, a date-time
// of garbage), so that reading them as objects is safe here.

#include "runtime/ini_objects.h"
#include "runtime/settings_store.h"
#include "runtime_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <map>

namespace {

// An integer 5 as QSettings' "@Variant(" form holds it, escaped as in the
// file and as its text reads.
const QByteArray kInt = "\\0\\0\\0\\x2\\0\\0\\0\\x5";
const QString kIntText = QString::fromLatin1("\0\0\0\x2\0\0\0\x5", 8);
const QString kObject = QStringLiteral("@Variant(") + kIntText + QStringLiteral(")");

class IniObjects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Every key of the content as a plain QSettings reads it.
    std::map<QString, QVariant> readByQSettings(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("f%1.ini").arg(files++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(content) == content.size()) << path.toStdString();
        f.close();
        QSettings settings(path, QSettings::IniFormat);
        std::map<QString, QVariant> keys;
        for (const QString& key : settings.allKeys()) keys[key] = settings.value(key);
        return keys;
    }

    QTemporaryDir dir;
    int files = 0;
};

// A text, or a list of texts: what the store can hand on as a text.
bool isText(const QVariant& v) {
    if (v.userType() == QMetaType::QString || v.userType() == QMetaType::QStringList) return true;
    if (v.userType() != QMetaType::QVariantList) return false;
    for (const QVariant& e : v.toList()) {
        if (e.userType() != QMetaType::QString) return false;
    }
    return true;
}

// QSettings lists keys (of sections named "\\a" or "a\\") that it cannot
// find again by that name: no program reads them.
bool reachable(const QString& key) {
    return !key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QStringLiteral("//"));
}

std::string shown(const QVariant& v) {
    return std::string(v.metaType().name() ? v.metaType().name() : "invalid") + " " +
           v.toStringList().join(QStringLiteral("|")).toStdString();
}

struct Case {
    const char* name;
    QByteArray line;  // one line of section [S], key k
    QString readsAs;  // the text QSettings gives for k after the mending
};

TEST_F(IniObjects, EveryWayOfWritingAnObjectReadsAsItsText) {
    const Case cases[] = {
        {"Plain", "k=@Variant(" + kInt + ")", kObject},
        {"BlanksAround", "k =  \t@Variant(" + kInt + ")  \t", kObject},
        {"Quoted", "k=\"@Variant(" + kInt + ")\"", kObject},
        {"QuotedThenBlanks", "k=\"@Variant(" + kInt + ")\" \t ", kObject},
        {"AtAsHexEscape", "k=\\x40Variant(" + kInt + ")", kObject},
        {"AtAsOctalEscape", "k=\\100Variant(" + kInt + ")", kObject},
        // Hex digits beyond four wrap round to '@' (0x10040 kept to 16 bits).
        {"AtAsWrappedHex", "k=\\x10040Variant(" + kInt + ")", kObject},
        {"VanishingBackslashFirst", "k=\\z@Variant(" + kInt + ")", kObject},
        {"ParenAsEscape", "k=@Variant(" + kInt + "\\x29", kObject},
        {"LineJoinedByBackslash", "k=@Var\\\niant(" + kInt + ")", kObject},
        {"QuoteAcrossLines", "k=\"@Variant(" + kInt + "\n)\"",
         QStringLiteral("@Variant(") + kIntText + QStringLiteral("\n)")},
        {"DateTime", "k=@DateTime(x)", QStringLiteral("@DateTime(x)")},
        {"SecondOfAList", "k=a, @Variant(" + kInt + "),b", QStringLiteral("a,") + kObject + QStringLiteral(",b")},
        {"EveryOneOfAList", "k=@Variant(" + kInt + "),\"@Variant(" + kInt + ")\"",
         kObject + QStringLiteral(",") + kObject},
        {"BeforeAComment", "k=@Variant(" + kInt + ");comment", kObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = "[S]\n" + c.line + "\n[T]\nk=1\n";
        const auto before = readByQSettings(file);
        ASSERT_TRUE(before.count(QStringLiteral("S/k"))) << "the case has no key k";
        ASSERT_FALSE(isText(before.at(QStringLiteral("S/k")))) << "QSettings reads the case as a text already";

        const QByteArray mended = rt::iniWithObjectsAsText(file);
        const auto after = readByQSettings(mended);
        ASSERT_TRUE(after.count(QStringLiteral("S/k"))) << mended.toStdString();
        const QVariant v = after.at(QStringLiteral("S/k"));
        EXPECT_TRUE(isText(v)) << shown(v);
        // The store reads a list as its elements joined by commas.
        const QString text = v.userType() == QMetaType::QString ? v.toString() : v.toStringList().join(u',');
        EXPECT_EQ(text.toStdString(), c.readsAs.toStdString());
        EXPECT_EQ(after.at(QStringLiteral("T/k")), QVariant(QStringLiteral("1")));
        // Once mended, there is nothing left to mend.
        EXPECT_EQ(rt::iniWithObjectsAsText(mended), mended);
    }
}

TEST_F(IniObjects, WhatQSettingsReadsAsTextIsLeftByteForByte) {
    const QByteArray files[] = {
        "[Giocatori]\n1\\Nome=@@Variant(" + kInt + ")\n1\\Mosse=80\n",  // as QSettings writes a text
        "[S]\nk=@Variant(" + kInt + ") x\n",                            // does not end with ')'
        "[S]\nk=\"@Variant(" + kInt + ")\" x\n",
        "[S]\nk= x@Variant(" + kInt + ")\n",
        "[S]\nk=@Rect(1 2 3 4)\nl=@ByteArray(a)\n",
        "[S]\n;k=@Variant(" + kInt + ")\n",  // a comment
        "[@Variant(" + kInt + ")]\nk=1\n",   // a section name
        "[S]\n@Variant(" + kInt + ")=1\n",   // a key
        "[S]\nk\n@Variant(" + kInt + ")\n",  // no '=' on the line
        "\xEF\xBB\xBF[S]\nk=v\n",
        "",
    };
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        for (const auto& [key, v] : readByQSettings(file)) {
            ASSERT_NE(v.userType(), QMetaType::Int) << key.toStdString() << " is an object read from the stream";
        }
        EXPECT_EQ(rt::iniWithObjectsAsText(file), file);
    }
}

// Random lines of the pieces that matter to QSettings' reading: after the
// mending it reads only texts, and every key it read as a text before reads
// the same.
TEST_F(IniObjects, RandomLinesReadOnlyAsTextsAndKeepTheirTexts) {
    const QByteArray pieces[] = {"@", "@Variant(", "@DateTime(", kInt,  ")",    "\\x29", "\\x40", "\\100", "\"",
                                 ",", " ",         "\t",         "\\",  "\\\n", "\n",    ";",     "=",     "[",
                                 "]", "x",         "\\z",        "\\n", "\xC3", "\xA9",  "\\x",   "\r\n",  "@@"};
    QRandomGenerator random(20261221);
    for (int round = 0; round < 300; ++round) {
        QByteArray file = round % 7 == 0 ? "\xEF\xBB\xBF" : "";
        file += "[S]\n";
        for (int line = 0; line < 8; ++line) {
            file += "k" + QByteArray::number(line) + "=";
            const int n = int(random.bounded(1, 12));
            for (int p = 0; p < n; ++p) file += pieces[random.bounded(int(std::size(pieces)))];
            file += '\n';
        }
        SCOPED_TRACE(file.toStdString());
        const auto before = readByQSettings(file);
        const QByteArray mended = rt::iniWithObjectsAsText(file);
        const auto after = readByQSettings(mended);
        ASSERT_EQ(before.size(), after.size()) << mended.toStdString();
        for (const auto& [key, v] : after) {
            if (!reachable(key)) continue;
            ASSERT_TRUE(isText(v)) << key.toStdString() << " " << shown(v);
            const QVariant& was = before.at(key);
            if (isText(was)) {
                EXPECT_EQ(v, was) << key.toStdString();
            }
        }
    }
}

// The store mends the file on disk before it reads it, and then keeps it.
TEST_F(IniObjects, TheStoreReadsAnObjectAsItsTextAndKeepsTheRest) {
    const QString path = dir.filePath(QStringLiteral("Nordavo/Scorrino.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Giocatori]\n1\\Nome=@Variant(" + kInt + ")\n1\\Mosse=80\n");
    f.close();
    const QString app = QStringLiteral("Nordavo\\Scorrino");
    {
        rt::SettingsStore store(dir.path());
        EXPECT_EQ(store.read(app, QStringLiteral("Giocatori\\1"), QStringLiteral("Nome"), QString()), kObject);
        EXPECT_EQ(store.read(app, QStringLiteral("Giocatori\\1"), QStringLiteral("Mosse"), QString()),
                  QStringLiteral("80"));
        store.save(app, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("1"));
        EXPECT_TRUE(store.flush(app));
    }
    const auto keys = readByQSettings([&] {
        QFile g(path);
        return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    }());
    for (const auto& [key, v] : keys) EXPECT_TRUE(isText(v)) << key.toStdString() << " " << shown(v);
    EXPECT_EQ(keys.at(QStringLiteral("Giocatori/1/Nome")), QVariant(kObject));
    EXPECT_EQ(keys.at(QStringLiteral("Form/Modo")), QVariant(QStringLiteral("1")));
}

// A file that needs mending and cannot be rewritten: nothing of it is read,
// the save is reported as failed and the file stays as it was. Here the lock
// the rewrite takes cannot be made (its name is one beyond the longest a file
// may have), which holds for root too.
TEST_F(IniObjects, AnUnmendableFileIsNeitherReadNorOverwritten) {
    const QString app = QStringLiteral("Nordavo\\") + QString(251, u'x');  // "<251 x>.ini" is 255 long
    rt::SettingsStore store(dir.path());
    const QString path = store.filePath(app);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray content = "[Giocatori]\n1\\Nome=@Variant(" + kInt + ")\n1\\Mosse=80\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(content) == content.size()) << path.toStdString();
    f.close();

    EXPECT_EQ(store.read(app, QStringLiteral("Giocatori\\1"), QStringLiteral("Mosse"), QStringLiteral("<missing>")),
              QStringLiteral("<missing>"));
    store.save(app, QStringLiteral("Form"), QStringLiteral("Modo"), QStringLiteral("1"));
    EXPECT_FALSE(store.flush(app));
    EXPECT_FALSE(store.flush(app)) << "a second try reads the file again";
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), content);
}

}  // namespace
