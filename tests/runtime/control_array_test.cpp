// Control arrays and the events of their elements, driven by real Qt input
// events through the window: new elements copy element 0, elements go and
// come by index, and an array rebuilt from inside one of its own events is
// safe and leaves a usable new element in the old one's place.

#include "runtime/control_array.h"
#include "runtime/picture_box.h"
#include "runtime_support.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

using runtime_tests::failureCode;
using testing_support::waitFor;

namespace {

using Log = std::vector<std::string>;

// Puts the whole log on one line for failure messages, such as "down 1 | up 1". An empty log gives
// an empty text.
std::string join(const Log& log) {
    std::string out;
    for (const std::string& entry : log) out += (out.empty() ? "" : " | ") + entry;
    return out;
}

rt::Picture filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return rt::Picture(image);
}

// Each test works on the array "tiles", whose element 0 is the model that load() copies. Handlers
// write to log, and the tests compare that text with what real input should have raised.
class TileArray : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 400);
        window.show();
        // Input goes through the native window, so it must be on the screen first. If it never is,
        // the ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        rt::PictureBox& model = tiles(0);
        // These properties are given recognisable values, so that a copy can be told from a newly
        // made control.
        model.setBorderStyle(0);
        model.setBackColor(0x3C9BF5);
        model.setForeColor(0x123456);
        model.setPicture(filled(20, 10, Qt::blue));
        // At 15 twips a pixel this is 100 pixels left of and above the window, so the model never
        // lies under a click.
        model.move(-1500, -1500, 1200, 900);
        model.setTabIndex(7);
        wireLogging();
    }

    // Every control gets the window as its parent widget, both element 0 and those the array makes
    // later.
    std::unique_ptr<rt::PictureBox> make() { return std::make_unique<rt::PictureBox>(&window); }

    // Sets all four handlers, replacing whatever a test put there. Tests that swap in a handler of
    // their own call this again to return to plain logging.
    void wireLogging() {
        tiles.mouseDown = [this](int i, int b, int s, float x, float y) {
            log.push_back("down " + std::to_string(i) + " b" + std::to_string(b) + " s" + std::to_string(s) + " " +
                          std::to_string(int(x)) + "," + std::to_string(int(y)));
        };
        tiles.mouseUp = [this](int i, int b, int s, float, float) {
            log.push_back("up " + std::to_string(i) + " b" + std::to_string(b) + " s" + std::to_string(s));
        };
        tiles.click = [this](int i) { log.push_back("click " + std::to_string(i)); };
        tiles.keyDown = [this](int i, int k, int s) {
            log.push_back("key " + std::to_string(i) + " " + std::to_string(k) + " s" + std::to_string(s));
        };
    }

    // The tiles 1 to n in a row, visible, as a build places them.
    void build(int n) {
        // Tiles are 1200 wide at a step of 1500, which leaves a gap of 300: tile 1 covers 150 to
        // 1350 and tile 2 starts at 1650. In a window 900 pixels wide tiles 1 to 9 fit, enough for
        // the tests that click.
        for (int i = 1; i <= n; ++i) {
            rt::PictureBox& tile = tiles.load(i);
            tile.move(double(i - 1) * 1500 + 150, 300, 1200, 1200);
            // A loaded element starts hidden, so it has to be shown before it can take input.
            tile.setVisible(true);
        }
    }
    void destroyAll() {
        // Goes from the highest index down. The start value is taken once, so the shrinking count
        // does not disturb the loop, and element 0 stays as the model for the next build.
        for (int i = tiles.count() - 1; i >= 1; --i) tiles.unload(i);
    }
    void rebuild() {
        // The number has to be taken before destroyAll(), after which count() is 1 and nothing
        // would be built again. Element 0 is not counted.
        const int n = tiles.count() - 1;
        destroyAll();
        build(n);
        ++rebuilds;
    }

    // Real input through the window: Qt finds the widget under the point,
    // grabs the mouse on the press and sends the release to the grabber.
    QPoint inWindow(QWidget* target, QPoint local) const { return target->mapTo(&window, local); }
    QPoint centreOf(int index) const {
        // A tile of 1200 twips is 80 pixels wide, and QRect::center() of 0 to 79 is 39. That is
        // 585 twips, the position the logs show for clicks on a centre.
        QWidget* w = tiles(index).widget();
        return inWindow(w, w->rect().center());
    }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        // The event goes to the QWindow and not to the tile's widget, so Qt itself decides who
        // gets it. Sent straight to a widget, it would skip the mouse grab that several tests are
        // about.
        QTest::mousePress(window.windowHandle(), b, m, at);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        QTest::mouseRelease(window.windowHandle(), b, m, at);
    }
    void click(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        press(at, b, m);
        release(at, b, m);
    }
    // Runs the deletions the destroyed controls left to Qt.
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the array, so it is destroyed after it and the controls go while their
    // parent still exists.
    QWidget window;
    // The array takes over element 0 and a function that makes further controls. The function is
    // called on every load().
    rt::ControlArray<rt::PictureBox> tiles{make(), [this] { return make(); }};
    Log log;
    int rebuilds = 0;
};

TEST_F(TileArray, ANewElementCopiesElementZeroAndIsHidden) {
    rt::PictureBox& tile = tiles.load(1);
    const rt::PictureBox& model = tiles(0);
    EXPECT_EQ(tile.borderStyle(), model.borderStyle());
    EXPECT_EQ(tile.backColor(), 0x3C9BF5);
    EXPECT_EQ(tile.foreColor(), 0x123456);
    EXPECT_EQ(tile.left(), -1500);
    EXPECT_EQ(tile.top(), -1500);
    EXPECT_EQ(tile.width(), 1200);
    EXPECT_EQ(tile.height(), 900);
    EXPECT_EQ(tile.tabIndex(), 7);
    EXPECT_EQ(tile.scaleWidth(), model.scaleWidth());
    // Compares the pixels, so it holds whether the picture is shared or copied.
    EXPECT_EQ(tile.picture().image(), model.picture().image());
    // Visibility is the exception to the copying: the caller first places the element and then
    // shows it.
    EXPECT_FALSE(tile.visible());
    EXPECT_TRUE(tile.widget()->isHidden());
    EXPECT_EQ(tile.widget()->parentWidget(), model.widget()->parentWidget()) << "not in element 0's container";
    EXPECT_NE(tile.widget(), model.widget());
    // It is a control of its own: changing it leaves element 0 alone.
    tile.setBackColor(0x00FF00);
    tile.setBorderStyle(1);
    EXPECT_EQ(model.backColor(), 0x3C9BF5);
    EXPECT_EQ(model.borderStyle(), 0);
}

TEST_F(TileArray, ANewElementTakesElementZerosBorderAtItsSize) {
    tiles(0).setBorderStyle(1);
    rt::PictureBox& tile = tiles.load(1);
    EXPECT_EQ(tile.borderStyle(), 1);
    // A border takes one pixel, 15 twips, on each side, hence 30 in both directions. The outer
    // size stays 1200 by 900.
    EXPECT_EQ(tile.scaleWidth(), 1200 - 30);
    EXPECT_EQ(tile.scaleHeight(), 900 - 30);
}

TEST_F(TileArray, CountFollowsLoadAndUnloadHighestFirst) {
    EXPECT_EQ(tiles.count(), 1);
    build(16);
    EXPECT_EQ(tiles.count(), 17);
    for (int i = 16; i >= 1; --i) {
        tiles.unload(i);
        // After unloading i the elements 0 to i - 1 remain, which makes i of them. With 16 tiles
        // the count goes from 17 down to 1.
        EXPECT_EQ(tiles.count(), i);
        EXPECT_FALSE(tiles.exists(i));
        EXPECT_TRUE(tiles.exists(i - 1));
    }
    // The indexes can be used again.
    build(3);
    EXPECT_EQ(tiles.count(), 4);
    EXPECT_TRUE(tiles.exists(3));
}

TEST_F(TileArray, ElementZeroAndMissingElementsCannotBeUnloadedOrReached) {
    build(2);
    // Element 0 is the model for every later load(), so it cannot be unloaded. Misused indexes all
    // give the same code, whether negative, too high or already taken.
    EXPECT_EQ(failureCode([&] { tiles.unload(0); }), rt::codes::InvalidProperty);
    EXPECT_EQ(failureCode([&] { tiles.unload(3); }), rt::codes::InvalidProperty);
    EXPECT_EQ(failureCode([&] { tiles.unload(-1); }), rt::codes::InvalidProperty);
    EXPECT_EQ(failureCode([&] { tiles(5); }), rt::codes::InvalidProperty);
    EXPECT_EQ(failureCode([&] { tiles.load(2); }), rt::codes::InvalidProperty) << "loading an existing element";
    // The refused calls must change nothing: element 0 and tiles 1 and 2 are still there.
    EXPECT_EQ(tiles.count(), 3);
    EXPECT_EQ(tiles(0).width(), 1200) << "element 0 is still there";
    tiles.unload(2);
    EXPECT_EQ(failureCode([&] { tiles.unload(2); }), rt::codes::InvalidProperty) << "unloading twice";
}

TEST_F(TileArray, AnUnloadedElementsWidgetIsHiddenAtOnceAndDeletedLater) {
    build(2);
    // A QPointer turns null when its object is destroyed, which lets the test watch a widget that
    // it does not own.
    QPointer<QWidget> old = tiles(2).widget();
    tiles.unload(2);
    // The widget has to survive the unload() itself, because unload() may be called from one of
    // that widget's own events.
    ASSERT_FALSE(old.isNull());
    EXPECT_TRUE(old->isHidden());
    // Deferred deletions normally wait for an event loop. Sending them by hand makes the test
    // independent of when one runs.
    runDeferredDeletes();
    EXPECT_TRUE(old.isNull()) << "the widget of an unloaded element was never deleted";
}

// --- events -------------------------------------------------------------------

struct MouseCase {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    // The whole log has to match, so an extra event fails the test just as a missing one does.
    Log expected;
};

class TileMouse : public TileArray, public ::testing::WithParamInterface<MouseCase> {};

// A full click on a tile raises down, up and click in this order. The middle button is the
// exception: it raises down and up but no click.
TEST_P(TileMouse, EventsInThePlatformsOrder) {
    build(3);
    const MouseCase c = GetParam();
    // 10 by 5 pixels into the tile: 150 by 75 twips.
    click(inWindow(tiles(2).widget(), QPoint(10, 5)), c.button, c.modifiers);
    EXPECT_EQ(log, c.expected) << c.name << ": " << join(log);
}

// The number after b is the button: 1 left, 2 right, 4 middle. The number after s adds 1 for Shift
// and 2 for Ctrl, so both together give 3.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TileMouse,
    ::testing::Values(
        MouseCase{"left", Qt::LeftButton, {}, {"down 2 b1 s0 150,75", "up 2 b1 s0", "click 2"}},
        MouseCase{"right", Qt::RightButton, {}, {"down 2 b2 s0 150,75", "up 2 b2 s0", "click 2"}},
        MouseCase{"middle", Qt::MiddleButton, {}, {"down 2 b4 s0 150,75", "up 2 b4 s0"}},
        MouseCase{"shift", Qt::LeftButton, Qt::ShiftModifier, {"down 2 b1 s1 150,75", "up 2 b1 s1", "click 2"}},
        MouseCase{"ctrl", Qt::LeftButton, Qt::ControlModifier, {"down 2 b1 s2 150,75", "up 2 b1 s2", "click 2"}},
        MouseCase{"shift ctrl",
                  Qt::LeftButton,
                  Qt::ShiftModifier | Qt::ControlModifier,
                  {"down 2 b1 s3 150,75", "up 2 b1 s3", "click 2"}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "shift ctrl"
        // becomes "shift_ctrl".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(TileArray, AReleaseOutsideTheTileGivesNoClick) {
    build(3);
    press(centreOf(1));
    release(inWindow(tiles(1).widget(), QPoint(-20, 10)));  // between the tiles
    EXPECT_EQ(log.size(), 2u) << join(log);
    // Stops before log[0] and log.back() are read, which would be undefined on an empty log.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].substr(0, 6), "down 1");
    EXPECT_EQ(log.back(), "up 1 b1 s0") << "the release belongs to the tile that was pressed";

    // Pressed on one tile and released on another: no click either.
    log.clear();
    // Qt gives the mouse to the pressed widget until the release. Tile 1 therefore gets the up,
    // though the pointer is over tile 2, and tile 2 hears nothing.
    press(centreOf(1));
    release(centreOf(2));
    EXPECT_EQ(log.size(), 2u) << join(log);
    EXPECT_EQ(log.back(), "up 1 b1 s0");
}

TEST_F(TileArray, ClicksOnTwoTilesInTurnAreTwoClicks) {
    build(3);
    click(centreOf(1));
    click(centreOf(3));
    click(centreOf(3));
    Log clicks;
    // rfind with start position 0 can match only at the very beginning, so it picks the entries
    // that start with "click".
    for (const std::string& entry : log)
        if (entry.rfind("click", 0) == 0) clicks.push_back(entry);
    EXPECT_EQ(clicks, (Log{"click 1", "click 3", "click 3"})) << join(log);
}

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Log expected;  // a modifier held down is pressed first, and is a key too
};

class TileKeys : public TileArray, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TileKeys, ArrowsPassVirtualKeyCodesAndTheShiftState) {
    build(3);
    // Keys go to the focus widget of the active window. Without activation the tile could be given
    // the focus and still receive nothing.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    tiles(2).setFocus();
    // Focus may arrive only after some events have been handled, so the test waits for it instead
    // of checking once.
    ASSERT_TRUE(waitFor([&] { return tiles(2).hasFocus(); })) << "the tile never got the focus";
    const KeyCase c = GetParam();
    QTest::keyClick(window.windowHandle(), c.key, c.modifiers);
    EXPECT_EQ(log, c.expected) << join(log);
}

// 37 to 40 are left, up, right and down; 16 and 17 are Shift and Ctrl themselves. With both held,
// Shift comes first with state 1, then Ctrl with 1 + 2 = 3, and the arrow also carries 3.
INSTANTIATE_TEST_SUITE_P(Arrows, TileKeys,
                         ::testing::Values(KeyCase{Qt::Key_Left, {}, {"key 2 37 s0"}},
                                           KeyCase{Qt::Key_Up, {}, {"key 2 38 s0"}},
                                           KeyCase{Qt::Key_Right, {}, {"key 2 39 s0"}},
                                           KeyCase{Qt::Key_Down, {}, {"key 2 40 s0"}},
                                           KeyCase{Qt::Key_Left, Qt::ShiftModifier, {"key 2 16 s1", "key 2 37 s1"}},
                                           KeyCase{Qt::Key_Down, Qt::ControlModifier, {"key 2 17 s2", "key 2 40 s2"}},
                                           KeyCase{Qt::Key_Up,
                                                   Qt::ShiftModifier | Qt::ControlModifier,
                                                   {"key 2 16 s1", "key 2 17 s3", "key 2 38 s3"}}));

// --- rebuilding from inside an element's own event ---------------------------

TEST_F(TileArray, RebuildingInsideAClickIsSafeAndLeavesANewUsableTile) {
    build(4);
    // Only the click handler is replaced. It unloads the very tile whose click is still being
    // raised, so the control must not use itself once the handler has returned.
    tiles.click = [this](int i) {
        log.push_back("click " + std::to_string(i));
        rebuild();
    };
    QPointer<QWidget> old = tiles(2).widget();
    // Kept only to compare addresses. It must not be dereferenced, since the widget it points to
    // is deleted during the test.
    const QWidget* oldAddress = old.data();

    click(centreOf(2));
    EXPECT_EQ(log, (Log{"down 2 b1 s0 585,585", "up 2 b1 s0", "click 2"})) << join(log);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(tiles.count(), 5);
    EXPECT_NE(tiles(2).widget(), oldAddress) << "element 2 is still the old control";
    // Both outcomes are allowed: the widget may already be deleted or still be waiting for it, but
    // it may not be visible.
    EXPECT_TRUE(old.isNull() || old->isHidden()) << "the old tile still shows";
    EXPECT_TRUE(tiles(2).widget()->isVisible());
    // The deletions are sent again on each try, because a single early attempt might come before
    // the widget is ready to go.
    ASSERT_TRUE(waitFor([&] {
        runDeferredDeletes();
        return old.isNull();
    })) << "the old tile's widget was never deleted";

    // The new element 2 takes clicks as its own.
    log.clear();
    click(centreOf(2));
    EXPECT_EQ(log, (Log{"down 2 b1 s0 585,585", "up 2 b1 s0", "click 2"})) << join(log);
    // The rebuilding handler is still in place, so this click on the new tile has rebuilt the
    // array a second time.
    EXPECT_EQ(rebuilds, 2);
    log.clear();
    click(centreOf(4));
    EXPECT_EQ(log, (Log{"down 4 b1 s0 585,585", "up 4 b1 s0", "click 4"})) << join(log);
}

TEST_F(TileArray, AMouseUpThatRebuildsTheArrayIsFollowedByNoClick) {
    build(4);
    // The tile is gone when this handler returns, so the click that would normally follow the up
    // has no control left to raise it.
    tiles.mouseUp = [this](int i, int, int, float, float) {
        log.push_back("up " + std::to_string(i));
        rebuild();
    };
    click(centreOf(3));
    EXPECT_EQ(log, (Log{"down 3 b1 s0 585,585", "up 3"})) << "the destroyed tile raised more: " << join(log);
    EXPECT_EQ(rebuilds, 1);

    // Back to the logging handlers, to show that the new tile 3 gives the full sequence and is not
    // affected by the interrupted one.
    wireLogging();
    log.clear();
    click(centreOf(3));
    EXPECT_EQ(log, (Log{"down 3 b1 s0 585,585", "up 3 b1 s0", "click 3"})) << join(log);
}

TEST_F(TileArray, AMouseDownThatRebuildsTheArrayGetsNoReleaseOrClickFromAnyTile) {
    build(4);
    tiles.mouseDown = [this](int i, int, int, float, float) {
        log.push_back("down " + std::to_string(i));
        rebuild();
    };
    // Worked out before the press, since the handler destroys the tile it is measured on. A
    // rebuild puts the new tile at the same place, so the point also lies on that one.
    const QPoint at = centreOf(1);
    press(at);
    EXPECT_EQ(rebuilds, 1);
    // The new tile 1 stands where the old one was; the release that ends the
    // old tile's press is not a click of the new one.
    release(at);
    // One entry is all there may be: the old tile no longer exists and the new one never saw a
    // press.
    EXPECT_EQ(log, Log{"down 1"}) << join(log);

    wireLogging();
    log.clear();
    click(centreOf(1));
    EXPECT_EQ(log, (Log{"down 1 b1 s0 585,585", "up 1 b1 s0", "click 1"})) << join(log);
}

TEST_F(TileArray, AKeyDownThatRebuildsTheArrayLeavesTheNewTilesTakingKeys) {
    build(4);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    tiles.keyDown = [this](int i, int k, int) {
        log.push_back("key " + std::to_string(i) + " " + std::to_string(k));
        rebuild();
        // The tile that had the focus was destroyed by the rebuild, so the new one must be given
        // it here or the next key would not reach it.
        tiles(1).setFocus();
    };
    tiles(1).setFocus();
    ASSERT_TRUE(waitFor([&] { return tiles(1).hasFocus(); }));
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
    EXPECT_EQ(log, Log{"key 1 39"}) << join(log);
    ASSERT_TRUE(waitFor([&] { return tiles(1).hasFocus(); })) << "the new tile 1 never got the focus";
    QTest::keyClick(window.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(log, (Log{"key 1 39", "key 1 38"})) << join(log);
    // Each of the two keys rebuilt the array once. The second was taken by a tile that had itself
    // been made inside a key event.
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(TileArray, DestroyingTheArrayInsideAClickOfItsElementIsSafe) {
    // The window itself goes away while one of its tiles' clicks runs.
    auto array = std::make_unique<rt::ControlArray<rt::PictureBox>>(make(), [this] { return make(); });
    // This array is separate from the fixture's, which holds only its model here, so nothing else
    // lies under the click.
    rt::PictureBox& tile = array->load(1);
    tile.move(150, 300, 1200, 1200);
    tile.setVisible(true);
    QPointer<QWidget> widget = tile.widget();
    int clicks = 0;
    // The count goes up first, because reset() destroys the array and with it this handler.
    // Nothing captured may be used after that line.
    array->click = [&](int) {
        ++clicks;
        array.reset();
    };
    // The tile reference is dangling once this call returns. The checks below use only the
    // counter, the empty pointer and the QPointer.
    click(inWindow(widget, widget->rect().center()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(array);
    runDeferredDeletes();
    EXPECT_TRUE(widget.isNull());
}

}  // namespace
