// The file dialog's filter: the platform's "description|patterns|..." text
// becomes the form Qt's file dialog reads.

#include "runtime/interaction.h"
#include "runtime_support.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

#include <cctype>
#include <string>

namespace {

struct FilterCase {
    // Shown when a case fails and also turned into the test's own name, so two cases whose names
    // differ only in blanks or punctuation would clash.
    const char* name;
    const char* platform;
    const char* qt;
};

class QtFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFilter, BecomesDescriptionsWithTheirPatternsInParentheses) {
    const FilterCase c = GetParam();
    // The whole text is compared, so the separators count too: "Foto|*.jpg ; *.jpeg" must give
    // exactly "Foto (*.jpg *.jpeg)".
    EXPECT_EQ(rt::qtFilterFrom(QString::fromUtf8(c.platform)), QString::fromUtf8(c.qt)) << c.name;
}

// The text is read in pairs. In "A|*.a|B" the B has no partner and goes, while in "A||B|*.b" the
// empty second field still counts as A's patterns, so B keeps its own.
INSTANTIATE_TEST_SUITE_P(
    Filters, QtFilter,
    ::testing::Values(FilterCase{"the game's filter", "File immagine |*.bmp;*.jpg;*.gif|Tutti i file (*.*)|*.*",
                                 "File immagine (*.bmp *.jpg *.gif);;Tutti i file (*)"},
                      FilterCase{"one pair", "Testo|*.txt", "Testo (*.txt)"},
                      FilterCase{"own patterns in the description", "Immagini (*.bmp;*.jpg)|*.bmp;*.jpg",
                                 "Immagini (*.bmp *.jpg)"},
                      FilterCase{"blanks around everything", " Tutti | *.* ", "Tutti (*)"},
                      FilterCase{"blanks between patterns", "Foto|*.jpg ; *.jpeg", "Foto (*.jpg *.jpeg)"},
                      FilterCase{"an unpaired description is dropped", "A|*.a|B", "A (*.a)"},
                      FilterCase{"a description without patterns is dropped", "A||B|*.b", "B (*.b)"},
                      FilterCase{"nothing", "", ""}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test's name: "the game's
        // filter" becomes "the_game_s_filter".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(QtFilter, QtsFileDialogReadsTheEntriesAndTheirPatterns) {
    const QString filter = rt::qtFilterFrom(QStringLiteral("File immagine |*.bmp;*.jpg;*.gif|Tutti i file (*.*)|*.*"));
    QFileDialog dialog;
    // Qt's own dialog is used, so the result does not depend on the desktop's one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    // Qt splits the text at each ";;", which gives two entries here.
    const QStringList entries = dialog.nameFilters();
    ASSERT_EQ(entries,
              (QStringList{QStringLiteral("File immagine (*.bmp *.jpg *.gif)"), QStringLiteral("Tutti i file (*)")}));
    // Each entry is "description (patterns)" with one group of patterns, as
    // Qt takes the last group in parentheses for them.
    const QRegularExpression form(QStringLiteral("^([^()]*) \\(([^()]+)\\)$"));
    QStringList allPatterns;
    for (const QString& entry : entries) {
        const auto m = form.match(entry);
        ASSERT_TRUE(m.hasMatch()) << entry.toStdString();
        // The second group is what stands between the parentheses, with one blank between
        // patterns.
        allPatterns << m.captured(2).split(QLatin1Char(' '));
    }
    EXPECT_EQ(allPatterns, (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.gif"),
                                        QStringLiteral("*")}));
    // "All files" finds a picture whose name has no extension.
    const QRegularExpression all(QRegularExpression::wildcardToRegularExpression(allPatterns.last()));
    // The expression must match the whole name; "*.*" would ask for a dot and miss this one.
    EXPECT_TRUE(all.match(QStringLiteral("gatto")).hasMatch());
    EXPECT_TRUE(all.match(QStringLiteral("gatto.jpg")).hasMatch());
}

}  // namespace
