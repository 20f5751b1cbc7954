// The picture loader: real BMP, JPEG and GIF files load with their size; every
// other kind of path fails with the platform's code, at once, and a file that
// is no complete picture never loads half of one.

#include "runtime/picture.h"
#include "runtime_support.h"
#include "support/immagini.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using runtime_tests::failureCode;

namespace {

// Tests put exact bytes or Qt-written images into a temporary folder of their own, hand the path
// to the loader and judge the outcome. Failures are read through failureCode, which turns the
// thrown rt::Failure into its number and gives 0 when nothing was thrown, so a load that wrongly
// succeeds shows up as a mismatched code. Successful loads are compared with the source image by
// size, format and colour. Parameterised fixtures derive from the same base to run one check over
// several files or sizes, and a few tests build a Picture directly or ask only whether a file
// exists.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A short write counts as failure, so a test stops before loading a file other than the one it
    // meant. Empty input passes as 0 == 0, which the empty-file case relies on. The destructor
    // closes the file before the caller loads it.
    return file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, the same as an empty file; the truncation test's
// size check tells the two apart.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Low byte first, as GIF stores its sizes: 300 (0x012C) becomes 2C 01. Only the low 16 bits of v
// are kept.
void appendLe16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// gtest builds a new fixture for each test, so files of the same name in two tests, such as
// intero.jpg, never meet.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Joins names only and creates nothing, so a path into a folder that does not exist can be
    // formed as well.
    QString path(const QString& name) const { return dir.filePath(name); }

    // A JPEG whose image data is noise, so its scan fills most of the file.
    QString noisyJpeg(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        // The fixed seed gives the same noise on each run, which keeps a failure at a given cut
        // repeatable.
        QRandomGenerator random(7);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
        // EXPECT and not ASSERT, because gtest's fatal checks can only return from a void
        // function.
        EXPECT_TRUE(image.save(path(name), "JPG", 90));
        return path(name);
    }

    QTemporaryDir dir;
};

// --- failures ----------------------------------------------------------------

TEST_F(PictureTest, AMissingFileFailsWith53) {
    EXPECT_EQ(failureCode([&] { rt::loadPicture(path(QStringLiteral("nessuno.jpg"))); }), rt::codes::FileNotFound);
    // A missing parent folder gives the same code as a missing file, and so does the empty path
    // below.
    EXPECT_EQ(failureCode([&] { rt::loadPicture(path(QStringLiteral("manca/anche.bmp"))); }), rt::codes::FileNotFound);
    EXPECT_EQ(failureCode([&] { rt::loadPicture(QString()); }), rt::codes::FileNotFound);
}

TEST_F(PictureTest, ADirectoryOrADeviceIsRefusedWith75) {
    // The folder carries a picture's suffix, so a loader that trusted the name would get past it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("cartella.jpg"))));
    EXPECT_EQ(failureCode([&] { rt::loadPicture(path(QStringLiteral("cartella.jpg"))); }), rt::codes::PathFileAccess);
    EXPECT_EQ(failureCode([&] { rt::loadPicture(dir.path()); }), rt::codes::PathFileAccess);
    // An empty regular file fails with 481 in the cases further down; 75 here shows that the kind
    // of file is judged before its content.
    EXPECT_EQ(failureCode([] { rt::loadPicture(QStringLiteral("/dev/null")); }), rt::codes::PathFileAccess);
    // This device never reports an end, so a loader that read until the end would not return.
    EXPECT_EQ(failureCode([] { rt::loadPicture(QStringLiteral("/dev/zero")); }), rt::codes::PathFileAccess);
}

TEST_F(PictureTest, APipeIsRefusedWith75WithoutBeingOpened) {
    // mkfifo and open take bytes in the file system's encoding; decodeName turns them back for the
    // loader.
    const QByteArray fifo = QFile::encodeName(path(QStringLiteral("tubo.gif")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opening a pipe for reading blocks until a writer comes; the load runs
    // apart so that a loader that opens it fails the test instead of hanging.
    auto load = std::async(std::launch::async,
                           [&] { return failureCode([&] { rt::loadPicture(QFile::decodeName(fifo)); }); });
    // The 30 seconds are only an upper bound: wait_for returns as soon as the load has finished.
    const bool returned = load.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned) {
        ADD_FAILURE() << "the loader opened the pipe and blocked on it";
        // Opening the other end completes the reader's open, and closing it then gives that reader
        // an end of file. Without this, load.get() below would wait forever.
        const int writer = ::open(fifo.constData(), O_WRONLY);  // lets the blocked reader go
        if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(load.get(), rt::codes::PathFileAccess);
    // Nobody holds the pipe open for reading: a non-blocking writer finds no reader.
    const int probe = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK, opening a pipe for writing fails when no reader has it open, so a negative
    // result is the good one here.
    EXPECT_LT(probe, 0) << "something still has the pipe open";
    if (probe >= 0) ::close(probe);
}

struct NoPicture {
    // Serves both as the file's name in the temporary folder and as the label in failure messages.
    const char* name;
    QByteArray bytes;
};

class InvalidPicture : public PictureTest, public ::testing::WithParamInterface<NoPicture> {};

TEST_P(InvalidPicture, FailsWith481) {
    const NoPicture c = GetParam();
    ASSERT_TRUE(writeBytes(path(QString::fromUtf8(c.name)), c.bytes));
    EXPECT_EQ(failureCode([&] { rt::loadPicture(path(QString::fromUtf8(c.name))); }), rt::codes::InvalidPicture)
        << c.name;
    // The preview entry point must refuse the same bytes with the same code, and not hand back an
    // empty or partial preview.
    EXPECT_EQ(failureCode([&] { rt::loadPictureScaled(path(QString::fromUtf8(c.name)), QSize(50, 50)); }),
              rt::codes::InvalidPicture)
        << c.name << " as a preview";
}

// In order: no bytes at all, plain text, a BMP signature followed by text, the first three bytes
// of a JPEG, and a GIF signature that stops before its size fields.
INSTANTIATE_TEST_SUITE_P(Files, InvalidPicture,
                         ::testing::Values(NoPicture{"vuoto.jpg", QByteArray()},
                                           NoPicture{"testo.jpg", QByteArray("non sono un'immagine\n")},
                                           NoPicture{"testo.bmp", QByteArray("BMnon sono un'immagine")},
                                           NoPicture{"soloinizio.jpg", QByteArray("\xFF\xD8\xFF", 3)},
                                           NoPicture{"solotesta.gif", QByteArray("GIF89a")}));

TEST_F(PictureTest, ATruncatedJpegFailsWith481WhereverItIsCut) {
    const QByteArray whole = readBytes(noisyJpeg(QStringLiteral("intero.jpg"), 300, 200));
    // Guards the cuts below: above 10000 bytes, a tenth is at least 1000, so the cuts stay
    // distinct and in rising order from 400.
    ASSERT_GT(whole.size(), 10000);
    // The uncut file has to load first, otherwise the 481s below could come from a bad source and
    // not from the cut.
    ASSERT_FALSE(rt::loadPicture(path(QStringLiteral("intero.jpg"))).isEmpty());
    // The last two cuts are the hardest to notice. A JPEG closes with the two-byte marker FF D9,
    // so size - 2 removes just the marker and size - 1 leaves half of it.
    for (qsizetype cut : {qsizetype(400), whole.size() / 10, whole.size() / 2, whole.size() * 9 / 10, whole.size() - 2,
                          whole.size() - 1}) {
        const QString name = QStringLiteral("tagliato%1.jpg").arg(cut);
        ASSERT_TRUE(writeBytes(path(name), whole.left(cut)));
        EXPECT_EQ(failureCode([&] { rt::loadPicture(path(name)); }), rt::codes::InvalidPicture)
            << "cut at " << cut << " of " << whole.size();
        // A reduced decode has to notice the missing end too, even though it delivers far fewer
        // pixels.
        EXPECT_EQ(failureCode([&] { rt::loadPictureScaled(path(name), QSize(30, 20)); }), rt::codes::InvalidPicture)
            << "preview cut at " << cut;
    }
}

TEST_F(PictureTest, AJpegWithBytesAfterItsEndStillLoads) {
    const QByteArray whole = readBytes(noisyJpeg(QStringLiteral("intero.jpg"), 64, 48));
    // The length is explicit because the tail contains a zero byte that would end a C string: 14
    // characters, the zero, 0xFF and the literal's own terminator make 17.
    ASSERT_TRUE(writeBytes(path(QStringLiteral("coda.jpg")), whole + QByteArray("coda qualsiasi\0\xFF", 17)));
    const rt::Picture picture = rt::loadPicture(path(QStringLiteral("coda.jpg")));
    EXPECT_EQ(picture.image().size(), QSize(64, 48));
}

TEST_F(PictureTest, AGifClaimingAHugeSizeFailsAtOnceWithoutAllocatingIt) {
    QByteArray gif("GIF89a");
    // The claimed size is the largest that 16 bits hold. At 4 bytes a pixel, 65535 x 65535 would
    // need about 16 GiB, while the whole file is 35 bytes.
    appendLe16(gif, 65535);
    appendLe16(gif, 65535);
    gif.append(char(0x80));
    gif.append(char(0));
    gif.append(char(0));
    gif.append(QByteArray(6, '\0'));
    gif.append(',');
    appendLe16(gif, 0);
    appendLe16(gif, 0);
    // The frame repeats the screen's claim, so a loader that checks only one of the two sizes
    // still meets the huge one.
    appendLe16(gif, 65535);
    appendLe16(gif, 65535);
    gif.append(char(0));
    gif.append(QByteArray("\x02\x02\x4C\x01\x00;", 6));
    ASSERT_TRUE(writeBytes(path(QStringLiteral("enorme.gif")), gif));
    const int code = failureCode([&] { rt::loadPicture(path(QStringLiteral("enorme.gif"))); });
    // Either refusal is accepted: for the size itself, or for image data that cannot fill it. A
    // load that succeeds yields 0 and matches neither.
    EXPECT_TRUE(code == rt::codes::OutOfMemory || code == rt::codes::InvalidPicture) << "code " << code;
    const int preview = failureCode(
        [&] { rt::loadPictureScaled(path(QStringLiteral("enorme.gif")), QSize(100, 100)); });
    EXPECT_TRUE(preview == rt::codes::OutOfMemory || preview == rt::codes::InvalidPicture) << "code " << preview;
}

TEST_F(PictureTest, FailuresCarryAnItalianDescription) {
    try {
        rt::loadPicture(path(QStringLiteral("nessuno.jpg")));
        // FAIL returns from the test, so a load that throws nothing cannot pass by skipping the
        // catch block.
        FAIL() << "a missing file loaded";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.description(), rt::describeFailure(rt::codes::FileNotFound));
        // The comparison above would also hold if both texts were empty; this rules that out.
        EXPECT_FALSE(f.description().isEmpty());
    }
    ASSERT_TRUE(writeBytes(path(QStringLiteral("testo.jpg")), "testo"));
    try {
        rt::loadPicture(path(QStringLiteral("testo.jpg")));
        FAIL() << "a text file loaded";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.code(), rt::codes::InvalidPicture);
        EXPECT_TRUE(f.description().contains(QStringLiteral("Immagine"))) << f.description().toStdString();
    }
}

// --- real pictures -----------------------------------------------------------

TEST_F(PictureTest, BmpLoadsWithItsSizeAndPixels) {
    QImage image(37, 23, QImage::Format_RGB32);
    // The factors keep each channel within a byte (36 * 6 = 216, 22 * 10 = 220) and give each
    // pixel its own colour, so swapped axes or shifted rows show. The odd width matters too: 37 *
    // 3 = 111 bytes a row, which BMP pads to 112.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) image.setPixel(x, y, qRgb(x * 6, y * 10, 200));
    ASSERT_TRUE(image.save(path(QStringLiteral("quadro.bmp")), "BMP"));
    const rt::Picture picture = rt::loadPicture(path(QStringLiteral("quadro.bmp")));
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(picture.widthPixels(), 37);
    EXPECT_EQ(picture.heightPixels(), 23);
    EXPECT_EQ(picture.fullSize(), QSize(37, 23));
    // The mask drops the top byte, so only the colours are compared. Opposite corners catch a
    // picture loaded upside down, which BMP's usual bottom-up row order makes possible.
    EXPECT_EQ(picture.image().pixel(0, 0) & 0xFFFFFF, image.pixel(0, 0) & 0xFFFFFF);
    EXPECT_EQ(picture.image().pixel(36, 22) & 0xFFFFFF, image.pixel(36, 22) & 0xFFFFFF);
    EXPECT_EQ(picture.image().pixel(20, 5) & 0xFFFFFF, image.pixel(20, 5) & 0xFFFFFF);
}

TEST_F(PictureTest, JpegLoadsWithItsSize) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    ASSERT_TRUE(image.save(path(QStringLiteral("foto.jpg")), "JPG"));
    const rt::Picture picture = rt::loadPicture(path(QStringLiteral("foto.jpg")));
    EXPECT_EQ(picture.image().size(), QSize(64, 48));
    const QColor centre = picture.image().pixelColor(32, 24);
    // JPEG is lossy, so even a flat colour may come back slightly off; exact equality would be too
    // strict.
    EXPECT_NEAR(centre.red(), 200, 8);
    EXPECT_NEAR(centre.green(), 40, 8);
}

TEST_F(PictureTest, GifLoadsWithItsSizeAndColours) {
    const std::array<QRgb, 4> palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const QByteArray gif = immagini_prova::gif(5, 3, palette, {[](int x, int y) { return (x + y) % 4; }});
    ASSERT_TRUE(writeBytes(path(QStringLiteral("disegno.gif")), gif));
    const rt::Picture picture = rt::loadPicture(path(QStringLiteral("disegno.gif")));
    // Fatal on purpose: the loop below reads pixels by these dimensions.
    ASSERT_EQ(picture.image().size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.image().pixel(x, y) & 0xFFFFFF, palette[size_t((x + y) % 4)] & 0xFFFFFF)
                << "pixel " << x << "," << y;
}

// Whatever the file keeps (a palette, one bit a pixel, 24 bits), the picture
// is 32-bit with the file's colours: the painter copies from it in one step,
// where it would draw from any other kind line by line.
struct Kind {
    const char* name;
    QImage::Format saved;  // the image as written, which the file keeps
};

// gtest finds this by the argument's type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class PictureKind : public PictureTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(PictureKind, LoadsAs32BitWithTheFilesColours) {
    // 21 pixels are no multiple of 8, so at one bit a pixel each row ends inside a byte.
    QImage drawn(21, 13, QImage::Format_RGB32);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x) drawn.setPixel(x, y, (x + y) % 3 ? qRgb(x * 12, 255 - y * 19, 90) : qRgb(0, 0, 0));
    // Converting can change colours, drastically so for one bit, which is why the loop below
    // compares with this image and not with the drawn one.
    const QImage saved = drawn.convertToFormat(GetParam().saved, Qt::ThresholdDither);
    const QString file = path(QStringLiteral("tipo.bmp"));
    ASSERT_TRUE(saved.save(file, "BMP"));
    // Without this check, a writer that widened the palette or one-bit image would make the cases
    // test the same kind of file without a word.
    ASSERT_EQ(QImage(file).format(), saved.format()) << "the file keeps another kind than the test means";

    const rt::Picture picture = rt::loadPicture(file);
    EXPECT_EQ(picture.image().format(), QImage::Format_RGB32);
    ASSERT_EQ(picture.image().size(), QSize(21, 13));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(picture.image().pixel(x, y) & 0xFFFFFF, saved.pixel(x, y) & 0xFFFFFF)
                << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Bmp, PictureKind,
                         ::testing::Values(Kind{"TwentyFourBits", QImage::Format_RGB32},
                                           Kind{"Palette", QImage::Format_Indexed8},
                                           Kind{"OneBit", QImage::Format_Mono}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, TheContentDecidesTheFormatNotTheName) {
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The explicit "JPG" overrides the suffix, so the file holds JPEG data under a .bmp name.
    ASSERT_TRUE(image.save(path(QStringLiteral("davvero.bmp")), "JPG"));
    EXPECT_EQ(rt::loadPicture(path(QStringLiteral("davvero.bmp"))).image().size(), QSize(10, 8));
}

struct Himetric {
    int pixels;
    int himetric;
};

class PictureHimetric : public PictureTest, public ::testing::WithParamInterface<Himetric> {};

TEST_P(PictureHimetric, HundredthsOfAMillimetreAt96PixelsPerInch) {
    const Himetric c = GetParam();
    // The pixels stay unset, since only the dimensions count. Height is one more than width so
    // that a mix-up of the two shows.
    const rt::Picture picture{QImage(c.pixels, c.pixels + 1, QImage::Format_RGB32)};
    EXPECT_EQ(picture.widthHimetric(), c.himetric);
    EXPECT_EQ(picture.heightHimetric(), int(std::lround((c.pixels + 1) * 2540.0 / 96.0)));
}

// The values cover exact results and both directions of rounding: 100 * 2540 / 96 = 2645.83 gives
// 2646, while 1 gives 26.46 and so 26.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureHimetric,
                         ::testing::Values(Himetric{96, 2540}, Himetric{48, 1270}, Himetric{100, 2646}, Himetric{1, 26},
                                           Himetric{640, 16933}));

TEST_F(PictureTest, APreviewDecodesAtMostTheBoundAndKnowsTheRealSize) {
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(QColor(10, 120, 200));
    ASSERT_TRUE(large.save(path(QStringLiteral("grande.jpg")), "JPG", 70));
    // The wider side sets the scale: 300 / 3000 = 0.1, so the height becomes 200 and not the
    // allowed 300.
    const rt::Picture preview = rt::loadPictureScaled(path(QStringLiteral("grande.jpg")), QSize(300, 300));
    EXPECT_LE(preview.widthPixels(), 300);
    EXPECT_LE(preview.heightPixels(), 300);
    EXPECT_EQ(preview.image().size(), QSize(300, 200));  // proportions kept
    EXPECT_EQ(preview.fullSize(), QSize(3000, 2000));
    EXPECT_EQ(preview.widthHimetric(), 79375);  // of the file, not of the preview
    EXPECT_EQ(preview.heightHimetric(), 52917);

    // A picture inside the bound is decoded as it is.
    const rt::Picture small = rt::loadPictureScaled(path(QStringLiteral("grande.jpg")), QSize(4000, 4000));
    // The bound is only a ceiling; a larger one does not enlarge the picture.
    EXPECT_EQ(small.image().size(), QSize(3000, 2000));
    EXPECT_EQ(small.fullSize(), QSize(3000, 2000));
}

TEST_F(PictureTest, TheEmptyPictureHasNoSize) {
    const rt::Picture empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.widthPixels(), 0);
    EXPECT_EQ(empty.widthHimetric(), 0);
}

// --- file exists -------------------------------------------------------------

TEST_F(PictureTest, FileExistsForFilesOnly) {
    // The name has an accent and an apostrophe, so the check also covers names beyond plain ASCII.
    ASSERT_TRUE(writeBytes(path(QStringLiteral("c'è.txt")), "x"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("sotto"))));
    EXPECT_TRUE(rt::fileExists(path(QStringLiteral("c'è.txt"))));
    EXPECT_FALSE(rt::fileExists(path(QStringLiteral("sotto"))));
    EXPECT_FALSE(rt::fileExists(dir.path()));
    EXPECT_FALSE(rt::fileExists(path(QStringLiteral("nessuno.txt"))));
    EXPECT_FALSE(rt::fileExists(QString()));
}

}  // namespace
