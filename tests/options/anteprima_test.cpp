// The picture file and the colours: the preview that follows the path box,
// AdattaImmagine, files that are no pictures or no files at all, the browse
// button and the colour buttons with their common dialogs.

#include "dialogo.h"

#include <QLabel>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#endif

using namespace dialogo_test;
using namespace scorrino;

namespace {

// ---------------------------------------------------------------------------
// AdattaImmagine on its own

struct Proporzione {
    QSize pixel;       // the picture's real size
    double larghezza;  // what the control ends with, twips
    double altezza;
};

class AdattaImmagineTest : public ::testing::TestWithParam<Proporzione> {};

// The decoded picture is 7 by 3 in every row and only the full size set on it changes. If the
// decoded pixels counted, each row would end at full width and about 1800 twips high, and none
// would pass.
TEST_P(AdattaImmagineTest, ShrinksOneSideToThePictureProportionsOfItsRealSize) {
    const Proporzione p = GetParam();
    QWidget contenitore;
    rt::Image img(&contenitore);
    img.setStretch(true);
    img.move(120, 600, 4215, 1815);
    // A preview decoded small still knows its file's size: the proportions
    // come from there, not from the few pixels decoded.
    rt::Picture figura(QImage(7, 3, QImage::Format_RGB32));
    figura.setFullSize(p.pixel);
    img.setPicture(figura);
    AdattaImmagine(img, 4215, 1815);
    EXPECT_NEAR(img.width(), p.larghezza, 0.5);
    EXPECT_NEAR(img.height(), p.altezza, 0.5);
    EXPECT_EQ(img.left(), 120) << "it never moves the control";
    EXPECT_EQ(img.top(), 600);
}

// The side that would overflow the box keeps the box's length and the other follows the
// proportions: 400 by 300 fills the height, so the width is 1815 * 400 / 300, about 2420. The
// decimals fit sides rounded to whole hundredths of a millimetre at 96 dpi: 40 by 30 becomes 1058
// by 794, and 1815 * 1058 / 794 is 2418.5. The plain pixel ratio would miss that row by more than
// the tolerance of 0.5.
INSTANTIATE_TEST_SUITE_P(Figure, AdattaImmagineTest,
                         ::testing::Values(Proporzione{{400, 300}, 2419.8, 1815},  // taller: narrower
                                           Proporzione{{40, 30}, 2418.5, 1815},    // small ones alike
                                           Proporzione{{1000, 200}, 4215, 843.1},  // wider: lower
                                           Proporzione{{6744, 2904}, 4215, 1815},  // the box's own
                                           Proporzione{{1, 4000}, 0.45, 1815}, Proporzione{{4000, 1}, 4215, 1.04}));

// The two failures have different causes: first the control holds no picture, then it holds a
// square one but the box height is zero. The size is compared only after both calls, so neither
// may leave a half-finished resize behind.
TEST(AdattaImmagine, AnEmptyPictureOrAFlatBoxFailsWithDivisionByZeroAndChangesNothing) {
    QWidget contenitore;
    rt::Image img(&contenitore);
    img.setStretch(true);
    img.move(0, 0, 4215, 1815);
    try {
        AdattaImmagine(img, 4215, 1815);
        ADD_FAILURE() << "an empty picture has no proportions";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.code(), rt::codes::DivisionByZero);
    }
    img.setPicture(rt::Picture(QImage(10, 10, QImage::Format_RGB32)));
    try {
        AdattaImmagine(img, 4215, 0);
        ADD_FAILURE() << "a box without height has no proportions";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.code(), rt::codes::DivisionByZero);
    }
    EXPECT_EQ(img.width(), 4215);
    EXPECT_EQ(img.height(), 1815);
}

// ---------------------------------------------------------------------------
// The preview

using AnteprimaTest = DialogoTest;

// One row of the preview table. The text comes from a function because the table is built when the
// tests are registered, before there is a fixture whose folder could hold the file.
struct Anteprima {
    const char* caso;
    // Makes the file and gives the text typed into the box.
    std::function<QString(DialogoTest&)> testo;
    bool figura;       // the preview holds a picture
    // Left at the default, invalid QSize in rows without a picture; the test reads it only when
    // figura is true.
    QSize intera;      // its real size, when it does
    double larghezza;  // the size of Img afterwards, twips
    double altezza;
};

class TabellaAnteprimaTest : public DialogoTest, public ::testing::WithParamInterface<Anteprima> {};

TEST_P(TabellaAnteprimaTest, TheTextSetsFileImmagineTrimmedAndThePreviewFollows) {
    const Anteprima a = GetParam();
    ps.modulo.Modo = ModoImmagine;
    FrmGrigliaMosse& d = apri();
    const QString testo = a.testo(*this);
    // The row doesn't say whether a message is due: esitoCaricamento, asked about the same trimmed
    // path, decides it. The expectation has to be in place before setText, because the preview is
    // rebuilt inside that call.
    if (esitoCaricamento(testo.trimmed()) == rt::codes::InvalidPicture)
        ps.ui.expectMessage(rt::describeFailure(rt::codes::InvalidPicture));
    d.TxtFile.setText(testo);

    // The box and the setting part ways here: for "  x.bmp   " the box keeps its blanks while
    // FileImmagine holds "x.bmp".
    EXPECT_EQ(d.TxtFile.text(), testo) << "the box keeps what was put in";
    EXPECT_EQ(ps.modulo.FileImmagine, testo.trimmed());
    EXPECT_EQ(!d.Img.picture().isEmpty(), a.figura);
    if (a.figura) {
        EXPECT_EQ(d.Img.picture().fullSize(), a.intera);
        // Decoded no larger than the box: a big photograph must not be
        // decoded whole at each keystroke.
        EXPECT_LE(d.Img.picture().widthPixels(), 281);
        EXPECT_LE(d.Img.picture().heightPixels(), 121);
    }
    EXPECT_NEAR(d.Img.width(), a.larghezza, 0.5);
    EXPECT_NEAR(d.Img.height(), a.altezza, 0.5);
    EXPECT_EQ(d.Img.left(), 120);
    EXPECT_EQ(d.Img.top(), 600);
    // A rebuild hides the control first, so these checks show that it comes back, also when the
    // load failed. The widget's own isVisible is true only if its parents are shown as well.
    EXPECT_TRUE(d.Img.visible());
    EXPECT_TRUE(d.Img.widget()->isVisible());
}

// The name comes from the size alone, so two calls with the same size in one test write to the
// same path.
QString bmp(DialogoTest& t, int w, int h) {
    return salva(immagine(w, h), t.file(QStringLiteral("%1x%2.bmp").arg(w).arg(h)), "BMP");
}

// Rows without a picture expect the full box, 4215 by 1815; the others expect the same fitted
// sizes as the direct AdattaImmagine cases above.
INSTANTIATE_TEST_SUITE_P(
    Testi, TabellaAnteprimaTest,
    ::testing::Values(
        Anteprima{"empty", [](DialogoTest&) { return QString(); }, false, {}, 4215, 1815},
        Anteprima{"blanks", [](DialogoTest&) { return QStringLiteral("     "); }, false, {}, 4215, 1815},
        Anteprima{"no such file", [](DialogoTest& t) { return t.file("manca.jpg"); }, false, {}, 4215, 1815},
        Anteprima{"bmp", [](DialogoTest& t) { return bmp(t, 400, 300); }, true, {400, 300}, 2419.8, 1815},
        Anteprima{"blanks around a bmp",
                  [](DialogoTest& t) { return "  " + bmp(t, 400, 300) + "   "; },
                  true,
                  {400, 300},
                  2419.8,
                  1815},
        Anteprima{"jpeg wider than the box",
                  [](DialogoTest& t) { return salva(immagine(1000, 200), t.file("largo.jpg"), "JPEG"); },
                  true,
                  {1000, 200},
                  4215,
                  843.1},
        Anteprima{"gif",
                  [](DialogoTest& t) { return scriviFile(t.file("disegno.gif"), gif(40, 30)); },
                  true,
                  {40, 30},
                  2418.5,
                  1815},
        Anteprima{"the box's own proportions",
                  [](DialogoTest& t) {
                      // 6744 by 2904 is 24 times 281 by 121, exactly the box's proportions, so
                      // neither side shrinks. One grey byte per pixel keeps the image near 20 MB,
                      // where four bytes would take about 78 MB.
                      QImage grigio(6744, 2904, QImage::Format_Grayscale8);
                      // A new QImage has undefined pixels until it is filled.
                      grigio.fill(128);
                      return salva(grigio, t.file("scatola.jpg"), "JPEG");
                  },
                  true,
                  {6744, 2904},
                  4215,
                  1815},
        Anteprima{"a text file named .jpg",
                  [](DialogoTest& t) { return scriviFile(t.file("lettera.jpg"), "Caro amico, ti scrivo\n"); },
                  false,
                  {},
                  4215,
                  1815}),
    [](const ::testing::TestParamInfo<Anteprima>& i) {
        // GoogleTest takes only letters, digits and underscores in these names and wants them
        // unique, so two rows must not differ in punctuation alone. "a text file named .jpg"
        // becomes "a_text_file_named__jpg". The cast matters because isalnum is undefined for
        // negative char values.
        std::string n = i.param.caso;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(AnteprimaTest, APictureThatFailsEmptiesTheBoxBackToItsDesignSize) {
    ps.modulo.Modo = ModoImmagine;
    FrmGrigliaMosse& d = apri();
    d.TxtFile.setText(bmp(*this, 1000, 200));
    // The rest proves something only if the control really starts out shrunk, hence the ASSERT.
    ASSERT_NEAR(d.Img.height(), 843.1, 0.5);
    d.TxtFile.setText(file("manca.bmp"));
    EXPECT_TRUE(d.Img.picture().isEmpty());
    EXPECT_EQ(d.Img.width(), 4215);
    EXPECT_EQ(d.Img.height(), 1815);
    // Fitted into a leftover height of 843.1, this picture would be only about 1124 twips wide.
    d.TxtFile.setText(bmp(*this, 400, 300));
    EXPECT_NEAR(d.Img.width(), 2419.8, 0.5) << "a new picture is fitted from the full box, not from the last fit";
    EXPECT_EQ(d.Img.height(), 1815);
}

TEST_F(AnteprimaTest, TypingAPathRebuildsThePreviewAtEachKeystrokeWithoutAWord) {
    const QString percorso = bmp(*this, 400, 300);
    ps.modulo.Modo = ModoImmagine;
    FrmGrigliaMosse& d = apri();
    // Count the rebuilds by what each one does first: hide the preview.
    struct Filtro : QObject {
        int cambi = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++cambi;
            return false;
        }
    } filtro;
    d.Img.widget()->installEventFilter(&filtro);
    QTest::keyClicks(d.TxtFile.widget(), percorso);
    // Taken off right after the typing, so that no later hide, such as the one at closing, can
    // reach the count.
    d.Img.widget()->removeEventFilter(&filtro);
    EXPECT_EQ(filtro.cambi, percorso.size()) << "one rebuild per keystroke";
    EXPECT_EQ(ps.modulo.FileImmagine, percorso);
    EXPECT_FALSE(d.Img.picture().isEmpty());
    EXPECT_NEAR(d.Img.width(), 2419.8, 0.5);
    // The script has no message: none came for the texts on the way.
}

TEST_F(AnteprimaTest, TheLoadShowsTheMessageOfAStoredPathThatIsNoPicture) {
    ps.modulo.Modo = ModoImmagine;
    ps.modulo.FileImmagine = scriviFile(file("falso.gif"), "GIF? no.");
    // Queued before carica(), since the stored path is already loaded while the dialog loads and
    // not when it is shown.
    ps.ui.expectMessage(rt::describeFailure(rt::codes::InvalidPicture));
    FrmGrigliaMosse& d = carica();
    EXPECT_FALSE(d.isVisible()) << "the message comes while the dialog loads, before it shows";
    EXPECT_EQ(ps.ui.lastTitle, kScorrino);
    EXPECT_EQ(ps.ui.lastStyle, rt::msgbox::OkOnly);
    EXPECT_TRUE(d.Img.picture().isEmpty());
    EXPECT_TRUE(d.Img.visible());
    // With the preview empty, OK answers with a message of its own and the dialog stays loaded.
    // This too must be expected before the click.
    ps.ui.expectMessage(QStringLiteral("Immagine non valida"));
    d.show();
    clicca(d.CmdOk);
    EXPECT_TRUE(d.isLoaded());
}

// Files that would trip a careless loader: none may hang or crash the
// dialog, each empties the preview, and only what the loader calls no
// valid picture (481) brings the message.
TEST_F(AnteprimaTest, OddFilesNeverHangAndOnlyAnInvalidPictureSpeaks) {
    std::vector<std::pair<std::string, QString>> casi;
    casi.push_back({"a folder", cartella.path()});
    casi.push_back({"a zero-byte file", scriviFile(file("vuoto.bmp"), QByteArray())});
    QByteArray jpeg;
    {
        // The block closes the file once its bytes are read; the two cut copies below are made
        // from them.
        QFile f(salva(immagine(400, 300), file("intero.jpg"), "JPEG"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        jpeg = f.readAll();
    }
    casi.push_back({"a truncated JPEG", scriviFile(file("troncato.jpg"), jpeg.left(jpeg.size() / 3))});
    casi.push_back({"a JPEG cut in its header", scriviFile(file("testata.jpg"), jpeg.left(40))});
    // 65535 is the largest side a GIF's 16-bit size fields can give. At four bytes per pixel the
    // whole picture would need about 17 GB.
    casi.push_back({"a GIF of 65535 by 65535", scriviFile(file("enorme.gif"), gifEnorme())});
#ifdef Q_OS_UNIX
    const QString fifo = file("tubo.jpg");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here: a loader that simply opened the path would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << "could not make the pipe";
    casi.push_back({"a named pipe", fifo});
#endif

    ps.modulo.Modo = ModoImmagine;
    FrmGrigliaMosse& d = apri();
    for (const auto& [caso, percorso] : casi) {
        SCOPED_TRACE(caso);
        // The outcome is asked for first, as it decides whether a message is expected; a failure
        // with another code must empty the preview silently.
        const int esito = esitoCaricamento(percorso);
        EXPECT_NE(esito, 0) << "the case meant to fail loaded";
        if (esito == rt::codes::InvalidPicture) ps.ui.expectMessage(rt::describeFailure(esito));
        d.TxtFile.setText(percorso);
        EXPECT_TRUE(d.Img.picture().isEmpty());
        EXPECT_EQ(d.Img.width(), 4215);
        EXPECT_EQ(d.Img.height(), 1815);
        EXPECT_TRUE(d.Img.visible());
        // Checked inside the loop, so that a message that never came is reported under its own
        // case and not under a later one.
        EXPECT_TRUE(ps.ui.finished()) << "the message of failure " << esito << " never came";
    }
    // The loop accepts whichever failure the loader reports. These two lines pin one case of each
    // kind: the huge GIF fails silently as out of memory, the empty file is the invalid picture
    // that brings the message.
    EXPECT_EQ(esitoCaricamento(file("enorme.gif")), rt::codes::OutOfMemory);
    EXPECT_EQ(esitoCaricamento(file("vuoto.bmp")), rt::codes::InvalidPicture);
}

// ---------------------------------------------------------------------------
// Browsing for the file

TEST_F(AnteprimaTest, TheBrowseButtonAsksForAPictureFileStartingFromTheCurrentOne) {
    const QString prima = bmp(*this, 400, 300);
    const QString scelta = salva(immagine(1000, 200), file("scelta.jpg"), "JPEG");
    ps.modulo.Modo = ModoImmagine;
    ps.modulo.FileImmagine = prima;
    FrmGrigliaMosse& d = apri();
    // The answer is prepared before the click, because the handler asks for the file and uses the
    // reply within clicca.
    ps.ui.expectOpenFile(scelta);
    clicca(d.CmdSfoglia);
    EXPECT_EQ(ps.ui.lastFileRequest.fileName, prima);
    EXPECT_EQ(ps.ui.lastFileRequest.filter, kFiltro);
    EXPECT_EQ(ps.ui.lastFileRequest.initialDir, QString());
    EXPECT_EQ(ps.ui.lastFileRequest.flags, 4);
    EXPECT_EQ(d.TxtFile.text(), scelta);
    EXPECT_EQ(ps.modulo.FileImmagine, scelta);
    EXPECT_EQ(d.Img.picture().fullSize(), QSize(1000, 200)) << "the preview was rebuilt for the chosen file";
    EXPECT_NEAR(d.Img.height(), 843.1, 0.5);
}

TEST_F(AnteprimaTest, CancellingTheFileDialogChangesNothing) {
    const QString prima = bmp(*this, 400, 300);
    ps.modulo.Modo = ModoImmagine;
    ps.modulo.FileImmagine = "  " + prima;
    FrmGrigliaMosse& d = apri();
    // A QImage's cacheKey changes when its content is replaced or modified, so an equal key
    // afterwards means that the preview was not even reloaded.
    const qint64 anteprima = d.Img.picture().image().cacheKey();
    ps.ui.expectOpenFile(std::nullopt);
    clicca(d.CmdSfoglia);
    EXPECT_EQ(ps.ui.lastFileRequest.fileName, prima) << "the dialog starts from FileImmagine, trimmed by the load";
    EXPECT_EQ(d.TxtFile.text(), "  " + prima);
    EXPECT_EQ(ps.modulo.FileImmagine, prima);
    EXPECT_EQ(d.Img.picture().image().cacheKey(), anteprima);
}

// Unlike the cancel test, this one doesn't compare cache keys: it asks only that the picture is
// still there, not whether it was loaded again.
TEST_F(AnteprimaTest, ChoosingTheFileAlreadyInTheBoxKeepsItsPreview) {
    const QString prima = bmp(*this, 400, 300);
    ps.modulo.Modo = ModoImmagine;
    ps.modulo.FileImmagine = prima;
    FrmGrigliaMosse& d = apri();
    ps.ui.expectOpenFile(prima);
    clicca(d.CmdSfoglia);
    EXPECT_EQ(d.TxtFile.text(), prima);
    EXPECT_EQ(ps.modulo.FileImmagine, prima);
    EXPECT_FALSE(d.Img.picture().isEmpty());
}

// ---------------------------------------------------------------------------
// The colours

QColor coloreMostrato(const rt::Label& l) {
    const QImage vista = l.widget()->grab().toImage();
    return vista.pixelColor(vista.width() / 2, vista.height() / 2);
}

class ColoreTest : public DialogoTest, public ::testing::WithParamInterface<int> {
protected:
    // Returns a reference, so each call sees the current setting; the test copies the values it
    // needs from before the click. Only 0 and 1 are meaningful, and 1 - i names the other colour.
    int32_t& impostazione(int i) { return i == 0 ? ps.modulo.ColoreSfondo : ps.modulo.ColoreBordo; }
};

TEST_P(ColoreTest, TheColourButtonStartsOnItsSettingAndShowsTheChoiceInItsLabel) {
    const int i = GetParam();
    FrmGrigliaMosse& d = apri();
    const int32_t prima = impostazione(i);
    const int32_t altra = impostazione(1 - i);
    EXPECT_EQ(rt::valueFromColor(coloreMostrato(d.LblColore(i))), prima);

    // The three colour bytes all differ, so a mix-up of channels between the setting and the
    // painted label would show.
    ps.ui.expectColour(0x00336699);
    clicca(d.CmdColore(i));
    EXPECT_EQ(ps.ui.lastColourInitial, prima);
    EXPECT_EQ(ps.ui.lastColourFlags, 3);
    EXPECT_EQ(impostazione(i), 0x00336699);
    EXPECT_EQ(d.LblColore(i).backColor(), 0x00336699);
    EXPECT_EQ(rt::valueFromColor(coloreMostrato(d.LblColore(i))), 0x00336699);
    EXPECT_EQ(impostazione(1 - i), altra) << "the other colour stays";
    EXPECT_EQ(d.LblColore(1 - i).backColor(), altra);

    // An empty answer stands for a cancelled dialog. The initial colour it was given must be the
    // one just chosen, not the one the dialog loaded with.
    ps.ui.expectColour(std::nullopt);
    clicca(d.CmdColore(i));
    EXPECT_EQ(ps.ui.lastColourInitial, 0x00336699) << "the dialog starts on the current colour";
    EXPECT_EQ(impostazione(i), 0x00336699) << "a cancel keeps the colour";
    EXPECT_EQ(d.LblColore(i).backColor(), 0x00336699);

    ps.ui.expectColour(0x00336699);  // confirmed unchanged: the same value again
    clicca(d.CmdColore(i));
    EXPECT_EQ(impostazione(i), 0x00336699);
    EXPECT_EQ(rt::valueFromColor(coloreMostrato(d.LblColore(i))), 0x00336699);
}

INSTANTIATE_TEST_SUITE_P(Pulsanti, ColoreTest, ::testing::Values(0, 1));

}  // namespace
