// Picture boxes, image controls and timers: placement in twips, the border's
// share of the client area, AutoSize, painting, outlines and the box's image.

#include "runtime/picture_box.h"
#include "runtime_support.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <cmath>
#include <QImage>
#include <QPointer>
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <QWidget>

using runtime_tests::failureCode;
using testing_support::waitFor;

namespace {

// 0x00BBGGRR values.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
// Blue is in the high byte here but in the low byte of a QRgb, so a test compares pixels with
// rgb(kBlue) and not with the constant itself.
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;

// An RGB32 pixel reads back with its top byte set to 0xFF. Both helpers clear that byte, so two
// colours are equal when their red, green and blue are.
QRgb rgb(int32_t value) { return rt::colorFromValue(value).rgb() & 0xFFFFFF; }
QRgb at(const rt::Picture& p, int x, int y) { return p.image().pixel(x, y) & 0xFFFFFF; }

rt::Picture filled(int w, int h, int32_t colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(rt::colorFromValue(colour));
    return rt::Picture(image);
}

// A picture whose every pixel differs: red is x, green is y.
rt::Picture gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // 7 and 11 are odd, so neither product repeats modulo 256 before 256 columns or rows. The 30
    // by 20 picture used below does not even wrap: its largest values are 29 * 7 = 203 and 19 * 11
    // = 209.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, 90));
    return rt::Picture(image);
}

// The container is a member, so it is still there when the boxes local to a test body are
// destroyed.
class PictureBoxTest : public ::testing::Test {
protected:
    QWidget container;
};

TEST_F(PictureBoxTest, PlacedInTwipsWithinItsContainer) {
    rt::PictureBox box(&container);
    box.move(1500, 750, 3000, 1515);
    EXPECT_EQ(box.widget()->parentWidget(), &container);
    // A pixel is 15 twips: 1500 / 15 = 100, 750 / 15 = 50, 3000 / 15 = 200 and 1515 / 15 = 101.
    EXPECT_EQ(box.widget()->geometry(), QRect(100, 50, 200, 101));
    EXPECT_EQ(box.left(), 1500);
    box.setLeft(-1000);  // a template kept out of sight
    // -1000 / 15 is -66.67, which goes to the nearest pixel, -67, and is not cut to -66.
    EXPECT_EQ(box.widget()->x(), -67);
    box.setTop(15);
    box.setWidth(150);
    box.setHeight(0);
    EXPECT_EQ(box.widget()->geometry(), QRect(-67, 1, 10, 0));
    // A size of zero was taken just above; a negative one is refused, and the width set before it
    // must remain.
    EXPECT_EQ(failureCode([&] { box.setWidth(-15); }), rt::codes::InvalidProperty);
    EXPECT_EQ(box.width(), 150);
}

TEST_F(PictureBoxTest, AChildIsPlacedInTheClientAreaInsideTheBorder) {
    rt::PictureBox board(&container);
    board.move(0, 0, 6000, 6000);
    // The parent is the client area and not the box's widget, so the tile's coordinates start
    // inside the border.
    rt::PictureBox tile(board.clientArea());
    tile.setLeft(1500);
    tile.setTop(300);
    EXPECT_EQ(tile.widget()->pos(), QPoint(100, 20));
    EXPECT_EQ(tile.widget()->mapTo(board.widget(), QPoint(0, 0)), QPoint(101, 21)) << "the border comes first";
    // Without the border the client area starts at the box's corner. The tile keeps its place in
    // the client area and so shifts by one pixel within the box.
    board.setBorderStyle(0);
    EXPECT_EQ(tile.widget()->mapTo(board.widget(), QPoint(0, 0)), QPoint(100, 20));
}

struct BorderCase {
    int style;
    double width, height;
    double scaleWidth, scaleHeight;
};

// The fixture is not a parameterized one itself, so the parameter comes in through
// WithParamInterface and the container is still shared.
class BorderShare : public PictureBoxTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderShare, TheBorderTakesThirtyTwipsFromTheClientArea) {
    const BorderCase c = GetParam();
    rt::PictureBox box(&container);
    box.setBorderStyle(c.style);
    box.setWidth(c.width);
    box.setHeight(c.height);
    // One pixel of border on each side is 2 * 15 twips: 1500 becomes 1470 and 900 becomes 870.
    EXPECT_EQ(box.scaleWidth(), c.scaleWidth);
    EXPECT_EQ(box.scaleHeight(), c.scaleHeight);
    EXPECT_EQ(box.width(), c.width) << "the border is inside the box's own size";
}

// The last case is narrower than its two borders: 15 - 30 would be -15, and the client area stops
// at 0.
INSTANTIATE_TEST_SUITE_P(Styles, BorderShare,
                         ::testing::Values(BorderCase{1, 1500, 900, 1470, 870}, BorderCase{0, 1500, 900, 1500, 900},
                                           BorderCase{1, 30, 45, 0, 15}, BorderCase{1, 15, 15, 0, 0}));

// At a scale above 1 (a screen of 144 or 192 dots per inch) the border is
// as thick as the pixel it takes from the client area: nothing of what lies
// behind the box shows between the border and the client area.
TEST_F(PictureBoxTest, TheBorderFillsItsPixelAtEveryScale) {
    rt::PictureBox box(&container);
    box.move(0, 0, 300, 300);  // 20 by 20 pixels
    box.setBackColor(kRed);
    for (qreal scala : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scala);
        const int lato = int(std::ceil(20 * scala));
        QImage img(lato, lato, QImage::Format_RGB32);
        // With the ratio set, the box's 20 by 20 logical pixels are painted over the whole image:
        // 25 by 25 screen pixels at 1.25, 40 by 40 at 2.
        img.setDevicePixelRatio(scala);
        // White is neither the black of the border nor the red of the client area, so a gap
        // between them would show.
        img.fill(Qt::white);
        box.widget()->render(&img);
        // The border covers the screen pixels of its own pixel, the client
        // area starts after them.
        const int bordo = int(std::floor(scala));
        const int mezzo = lato / 2;
        for (int i = 0; i < bordo; ++i) {
            EXPECT_EQ(img.pixel(i, mezzo) & 0xFFFFFF, 0u) << "left, screen pixel " << i;
            EXPECT_EQ(img.pixel(mezzo, i) & 0xFFFFFF, 0u) << "top, screen pixel " << i;
            // The right and bottom edges are counted inwards from the last screen pixel, which is
            // 24 at scale 1.25.
            EXPECT_EQ(img.pixel(int(20 * scala) - 1 - i, mezzo) & 0xFFFFFF, 0u) << "right, screen pixel " << i;
            EXPECT_EQ(img.pixel(mezzo, int(20 * scala) - 1 - i) & 0xFFFFFF, 0u) << "bottom, screen pixel " << i;
        }
        // Rounding up skips a screen pixel that border and client area share. At 1.5 the border
        // ends in the middle of pixel 1, so pixel 2 is the first that must be plain red.
        EXPECT_EQ(img.pixel(int(std::ceil(scala)), mezzo) & 0xFFFFFF, rgb(kRed)) << "the client area";
    }
}

TEST_F(PictureBoxTest, BorderStyleOtherThanNoneOrSingleIsRefused) {
    rt::PictureBox box(&container);
    EXPECT_EQ(failureCode([&] { box.setBorderStyle(2); }), rt::codes::InvalidProperty);
    // A new box has style 1, and the refused value must not replace it.
    EXPECT_EQ(box.borderStyle(), 1);
}

TEST_F(PictureBoxTest, AutoSizeTakesThePicturesSizePlusTheBorderAndFollowsABorderChange) {
    rt::PictureBox box(&container);
    box.move(300, 300, 6000, 6000);
    box.setAutoSize(true);
    box.setPicture(filled(40, 30, kBlue));
    // The picture's 40 by 30 pixels must fit the client area, so the box is 2 pixels larger each
    // way, 42 by 32.
    EXPECT_EQ(box.width(), 42 * 15);
    EXPECT_EQ(box.height(), 32 * 15);
    EXPECT_EQ(box.scaleWidth(), 40 * 15);
    EXPECT_EQ(box.scaleHeight(), 30 * 15);
    EXPECT_EQ(box.left(), 300) << "AutoSize moved the box";

    // With AutoSize on, a border change alters the outer size, so that the client area still fits
    // the picture.
    box.setBorderStyle(0);
    EXPECT_EQ(box.width(), 40 * 15);
    EXPECT_EQ(box.height(), 30 * 15);
    box.setBorderStyle(1);
    EXPECT_EQ(box.width(), 42 * 15);

    box.setPicture(filled(10, 20, kRed));
    EXPECT_EQ(box.width(), 12 * 15);
    EXPECT_EQ(box.height(), 22 * 15);
    // The empty picture leaves the size alone.
    box.setPicture(rt::Picture());
    // The width is still that of the 10 pixel picture with its border: 12 * 15.
    EXPECT_EQ(box.width(), 12 * 15);
}

TEST_F(PictureBoxTest, WithoutAutoSizeThePictureLeavesTheSizeAloneUntilAutoSizeIsSet) {
    rt::PictureBox box(&container);
    box.move(0, 0, 3000, 3000);
    box.setPicture(filled(40, 30, kBlue));
    EXPECT_EQ(box.width(), 3000);
    EXPECT_EQ(box.height(), 3000);
    // Setting AutoSize applies at once to the picture the box already holds, without a new
    // setPicture.
    box.setAutoSize(true);
    EXPECT_EQ(box.width(), 42 * 15);
    EXPECT_EQ(box.height(), 32 * 15);
}

TEST_F(PictureBoxTest, ImageComposesBackgroundPictureAndDrawing) {
    rt::PictureBox box(&container);
    box.setBorderStyle(0);
    box.move(0, 0, 150, 150);  // 10 by 10 pixels
    box.setBackColor(kRed);
    // The picture is set before the drawing, since a new picture clears what was drawn.
    box.setPicture(filled(4, 4, kBlue));
    box.drawBox(30, 30, 90, 90, kGreen);  // pixels 2 to 6
    const rt::Picture image = box.image();
    ASSERT_EQ(image.image().size(), QSize(10, 10));
    // Each probe lies where one layer must win. The picture covers pixels 0 to 3 and the outline
    // runs along 2 and 6, so (3, 3) is inside the outline but still on the picture, while (5, 5)
    // is inside it and past the picture.
    EXPECT_EQ(at(image, 9, 9), rgb(kRed)) << "background";
    EXPECT_EQ(at(image, 0, 0), rgb(kBlue)) << "picture";
    EXPECT_EQ(at(image, 3, 3), rgb(kBlue)) << "picture inside the outline";
    EXPECT_EQ(at(image, 2, 2), rgb(kGreen)) << "drawing over the picture";
    EXPECT_EQ(at(image, 6, 6), rgb(kGreen)) << "drawing over the background";
    EXPECT_EQ(at(image, 5, 5), rgb(kRed)) << "inside the outline, beyond the picture";
}

TEST_F(PictureBoxTest, TheImageIsTheClientAreaWithoutTheBorder) {
    rt::PictureBox box(&container);
    box.move(0, 0, 300, 225);  // 20 by 15 pixels with a border
    box.setBackColor(kWhite);
    // 300 / 15 = 20 and 225 / 15 = 15 pixels, less 2 each way for the border.
    EXPECT_EQ(box.image().image().size(), QSize(18, 13));
    box.setBorderStyle(0);
    EXPECT_EQ(box.image().image().size(), QSize(20, 15));
}

TEST_F(PictureBoxTest, AnOutlineToTheFarCornerShowsAlongTheTopAndLeftEdgesOnly) {
    // The tile outline: from (0, 0) to the tile's width and height, a corner
    // one pixel beyond its last column and row.
    rt::PictureBox tile(&container);
    tile.setBorderStyle(0);
    tile.move(0, 0, 100 * 15, 75 * 15);
    tile.setBackColor(kWhite);
    tile.drawBox(0, 0, 100 * 15, 75 * 15, kRed);
    const rt::Picture image = tile.image();
    ASSERT_EQ(image.image().size(), QSize(100, 75));
    // Wrong pixels are collected instead of stopping at the first, so that a failure shows the
    // shape of the error.
    QStringList wrong;
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The far corner falls on column 100 and row 75, while the last ones are 99 and 74:
            // the right and bottom edges are cut off.
            const QRgb expected = (x == 0 || y == 0) ? rgb(kRed) : rgb(kWhite);
            if (at(image, x, y) != expected) wrong << QStringLiteral("(%1,%2)").arg(x).arg(y);
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " pixels off the top-and-left outline, first "
                                 << wrong.mid(0, 8).join(QLatin1Char(' ')).toStdString();
}

TEST_F(PictureBoxTest, AnOutlineInsideTheBoxHasAllFourEdgesThroughBothCorners) {
    rt::PictureBox box(&container);
    box.setBorderStyle(0);
    box.move(0, 0, 150, 150);
    box.setBackColor(kWhite);
    box.drawBox(15, 15, 75, 60, kBlue);  // pixels (1, 1) to (5, 4)
    const rt::Picture image = box.image();
    QStringList wrong;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Both corners belong to the outline: 15 / 15 = 1 to 75 / 15 = 5 across, and 1 to 60 /
            // 15 = 4 down.
            const bool inBox = x >= 1 && x <= 5 && y >= 1 && y <= 4;
            const bool onEdge = inBox && (x == 1 || x == 5 || y == 1 || y == 4);
            if (at(image, x, y) != (onEdge ? rgb(kBlue) : rgb(kWhite)))
                wrong << QStringLiteral("(%1,%2)").arg(x).arg(y);
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << "pixels off the outline: " << wrong.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PictureBoxTest, APartCopiedUnscaledIsPixelExact) {
    rt::PictureBox tile(&container);
    tile.setBorderStyle(0);
    tile.move(0, 0, 12 * 15, 12 * 15);
    tile.setBackColor(kWhite);
    // As no two pixels of the source are alike, a copy shifted by one pixel or smoothed cannot
    // pass.
    const rt::Picture source = gradient(30, 20);
    // The part at (7, 4) of 5 by 6 pixels, to (1, 2) at the same size.
    tile.paintPicture(source, 1 * 15, 2 * 15, 5 * 15, 6 * 15, 7 * 15, 4 * 15, 5 * 15, 6 * 15);
    const rt::Picture image = tile.image();
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inPart = x >= 1 && x < 6 && y >= 2 && y < 8;
            // Undo the target's offset, then add the source's: pixel (1, 2) must be source pixel
            // (7, 4), and the last one, (5, 7), source pixel (11, 9).
            const QRgb expected = inPart ? at(source, x - 1 + 7, y - 2 + 4) : rgb(kWhite);
            ASSERT_EQ(at(image, x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(PictureBoxTest, AWholePicturePaintsScaledIntoTheRectangle) {
    rt::PictureBox box(&container);
    box.setBorderStyle(0);
    box.move(0, 0, 30 * 15, 30 * 15);
    box.setBackColor(kWhite);
    // Four quadrants of 2 by 2 pixels, scaled five times to 20 by 20 at (5, 5).
    QImage quadrants(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            quadrants.setPixel(x, y,
                               x < 2 ? (y < 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                     : (y < 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    // Without a source rectangle the whole picture is taken, so each quadrant becomes 10 by 10
    // pixels and the colours meet at column and row 15.
    box.paintPicture(rt::Picture(quadrants), 5 * 15, 5 * 15, 20 * 15, 20 * 15);
    const rt::Picture image = box.image();
    // Scaling may blend neighbouring pixels slightly, so each channel may be off by 3.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
               std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    // The probes lie near the outer corners, far from where the colours meet: 7 falls in the first
    // source column or row, 22 in the last, as (22 - 5) / 5 = 3.4.
    EXPECT_TRUE(near(at(image, 7, 7), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(at(image, 7, 22), qRgb(0, 255, 0)));
    EXPECT_TRUE(near(at(image, 22, 7), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(at(image, 22, 22), qRgb(255, 255, 0)));
    // Nothing outside the rectangle.
    EXPECT_EQ(at(image, 4, 4), rgb(kWhite));
    // The rectangle covers pixels 5 to 24, so 25 is the first one past it and 4 the last one
    // before it.
    EXPECT_EQ(at(image, 25, 25), rgb(kWhite));
    EXPECT_EQ(at(image, 25, 10), rgb(kWhite));
    // Painting the empty picture is an invalid property value.
    EXPECT_EQ(failureCode([&] { box.paintPicture(rt::Picture(), 0, 0, 150, 150); }), rt::codes::InvalidProperty);
}

TEST_F(PictureBoxTest, TheDrawingSurvivesHidingMovingAndGrowing) {
    rt::PictureBox box(&container);
    box.setBorderStyle(0);
    box.move(0, 0, 150, 150);
    box.setBackColor(kWhite);
    box.drawBox(0, 0, 75, 75, kRed);
    box.setVisible(false);
    // Moved and doubled in size while hidden, so the drawing cannot depend on the box being on
    // screen.
    box.move(3000, 3000, 300, 300);
    box.setVisible(true);
    const rt::Picture image = box.image();
    ASSERT_EQ(image.image().size(), QSize(20, 20));
    EXPECT_EQ(at(image, 0, 0), rgb(kRed));
    // The outline's far corner, 75 / 15 = 5, is where it was: the drawing is neither scaled nor
    // shifted when the box grows.
    EXPECT_EQ(at(image, 5, 5), rgb(kRed));
    // The area gained by growing shows the background.
    EXPECT_EQ(at(image, 15, 15), rgb(kWhite));
}

TEST_F(PictureBoxTest, ANewPictureReplacesTheDrawing) {
    rt::PictureBox box(&container);
    box.setBorderStyle(0);
    box.move(0, 0, 150, 150);
    box.setBackColor(kWhite);
    box.paintPicture(filled(2, 2, kRed), 0, 0, 150, 150);
    // Make sure first that the drawing reaches (8, 8), a pixel the 3 by 3 picture will not cover;
    // otherwise the white expected there later would prove nothing.
    ASSERT_EQ(at(box.image(), 8, 8), rgb(kRed));
    box.setPicture(filled(3, 3, kBlue));
    const rt::Picture image = box.image();
    EXPECT_EQ(at(image, 1, 1), rgb(kBlue));
    EXPECT_EQ(at(image, 8, 8), rgb(kWhite)) << "the old drawing still shows";
    // The box's image taken as its picture is what it showed.
    box.drawBox(0, 0, 150, 150, kGreen);
    const rt::Picture shown = box.image();
    // Setting a picture clears the drawing, but the outline is already part of this image, so the
    // box must look the same as before.
    box.setPicture(shown);
    EXPECT_EQ(box.image().image(), shown.image());
}

TEST_F(PictureBoxTest, AControlThatOutlivesItsContainersWidgetCanStillBeDestroyed) {
    // The container's widget, and with it the child's, is gone first (a
    // window deleted before a control placed in it by someone else).
    auto board = std::make_unique<rt::PictureBox>(&container);
    // Both controls are on the heap so that the test can destroy the outer one first, the reverse
    // of the usual order.
    auto tile = std::make_unique<rt::PictureBox>(board->clientArea());
    QPointer<QWidget> tileWidget = tile->widget();
    board.reset();
    // A deletion put off with deleteLater waits for the event loop, which does not run here, so it
    // is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(tileWidget.isNull());
    // The control must notice that its widget is gone and give null, not a pointer to the deleted
    // widget.
    EXPECT_EQ(tile->widget(), nullptr);
    tile.reset();  // must not touch the parts of the deleted widget
}

// --- image control ---------------------------------------------------------------

TEST(ImageControl, WithoutStretchItTakesThePicturesSize) {
    QWidget container;
    rt::Image image(&container);
    image.move(150, 150, 3000, 3000);
    image.setPicture(filled(40, 25, kBlue));
    // An image control has no border to add: 40 * 15 = 600 and 25 * 15 = 375.
    EXPECT_EQ(image.width(), 600);
    EXPECT_EQ(image.height(), 375);
    EXPECT_EQ(image.widget()->size(), QSize(40, 25));
    EXPECT_EQ(image.left(), 150);
}

TEST(ImageControl, WithStretchItKeepsItsSize) {
    QWidget container;
    rt::Image image(&container);
    // Stretch must be on before the picture is set; without it the control would take the
    // picture's size at that moment.
    image.setStretch(true);
    image.move(0, 0, 4215, 1815);
    image.setPicture(filled(40, 25, kBlue));
    EXPECT_EQ(image.width(), 4215);
    EXPECT_EQ(image.height(), 1815);
    // The picture keeps its own size, whatever the control's.
    EXPECT_EQ(image.picture().widthPixels(), 40);
}

// --- timer -------------------------------------------------------------------------

TEST(TimerControl, TicksWhileTheIntervalIsNotZeroAndStopsAtZero) {
    rt::Timer timer;
    int ticks = 0;
    timer.tick = [&] { ++ticks; };
    // A new timer has interval 0 and so does not tick until one is set.
    EXPECT_EQ(timer.interval(), 0);

    timer.setInterval(1);
    ASSERT_TRUE(waitFor([&] { return ticks >= 3; })) << "only " << ticks << " ticks came";

    timer.setInterval(0);
    EXPECT_EQ(timer.interval(), 0);
    // More than three ticks may have come by now, so the count is taken after the stop.
    const int stoppedAt = ticks;
    // Let another timer tick many times: the stopped one must stay silent.
    int others = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++others; });
    other.start(1);
    // Twenty timeouts of a 1 millisecond timer give the stopped one ample time to tick if it were
    // still running.
    ASSERT_TRUE(waitFor([&] { return others >= 20; }));
    EXPECT_EQ(ticks, stoppedAt) << "the timer ticked after its interval was set to 0";
}

TEST(TimerControl, ATickCanStopItsOwnTimer) {
    rt::Timer timer;
    int ticks = 0;
    timer.tick = [&] {
        ++ticks;
        // The interval changes inside the timer's own callback, and it must take effect before
        // another tick comes.
        timer.setInterval(0);
    };
    timer.setInterval(1);
    ASSERT_TRUE(waitFor([&] { return ticks >= 1; }));
    int others = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++others; });
    other.start(1);
    ASSERT_TRUE(waitFor([&] { return others >= 20; }));
    // Exactly one: the tick that stopped the timer is also the last.
    EXPECT_EQ(ticks, 1);
}

TEST(TimerControl, ANegativeIntervalIsRefused) {
    rt::Timer timer;
    EXPECT_EQ(failureCode([&] { timer.setInterval(-1); }), rt::codes::InvalidProperty);
    // The refused value leaves the interval at 0, so the timer stays stopped.
    EXPECT_EQ(timer.interval(), 0);
}

}  // namespace
