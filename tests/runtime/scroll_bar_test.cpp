// Scroll bars: Value set by code raises Change before the setter returns,
// once per real change; the range is 16-bit; Max pulls Value into range.

#include "runtime/scroll_bar.h"
#include "runtime_support.h"

#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <vector>

using runtime_tests::failureCode;

namespace {

// Two handlers append the bar's value to lists, so a test sees both how often an event came and
// which value the handler could read at that moment. Values enter through the bar's own setters,
// or through the underlying Qt widget to stand for the player's clicks, keys and drags. Results
// are then checked on the bar, and in several tests on the widget too, since the two must agree.
// The lists only grow, so a test that needs a fresh count clears them itself.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.change = [this] { changes.push_back(bar.value()); };
        bar.scroll = [this] { scrolls.push_back(bar.value()); };
    }
    // The cast is unchecked: it holds only while the bar's widget really is a QScrollBar.
    QScrollBar* qt() const { return static_cast<QScrollBar*>(bar.widget()); }

    // Declared before the bar, so it exists when the bar is built on it and is destroyed after it.
    QWidget container;
    rt::ScrollBar bar{&container, rt::ScrollBar::Orientation::Horizontal};
    std::vector<int> changes;
    std::vector<int> scrolls;
};

TEST_F(ScrollBarTest, SettingValueRaisesChangeBeforeReturning) {
    // Max goes first, because a Value outside the range is refused and not stored.
    bar.setMax(1000);
    bar.setValue(250);
    ASSERT_EQ(changes, std::vector<int>{250}) << "Change did not run inside the setter, or saw another value";
    EXPECT_EQ(bar.value(), 250);
    EXPECT_EQ(qt()->value(), 250) << "the widget shows another value";
    bar.setValue(0);
    EXPECT_EQ(changes, (std::vector<int>{250, 0}));
    // Scroll belongs to dragging; setting Value from code must not raise it.
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(ScrollBarTest, TheSameValueAgainRaisesNothing) {
    bar.setMax(1000);
    bar.setValue(0);  // already 0
    bar.setValue(400);
    bar.setValue(400);
    EXPECT_EQ(changes, std::vector<int>{400});
}

TEST_F(ScrollBarTest, AValueOutsideTheRangeIsRefusedWith380) {
    bar.setMin(-100);
    bar.setMax(100);
    // The nearest values outside each end catch an off-by-one, and the 16-bit extremes catch a
    // check that wraps.
    for (int16_t v : {int16_t(101), int16_t(-101), int16_t(32767), int16_t(-32768)})
        EXPECT_EQ(failureCode([&] { bar.setValue(v); }), rt::codes::InvalidProperty) << v;
    EXPECT_EQ(bar.value(), 0);
    EXPECT_TRUE(changes.empty());
    // Both ends belong to the range.
    bar.setValue(-100);
    bar.setValue(100);
    EXPECT_EQ(changes, (std::vector<int>{-100, 100}));
}

TEST_F(ScrollBarTest, MaxBelowValuePullsValueInWithOneChange) {
    bar.setMax(5000);
    bar.setValue(4000);
    // Drops the 4000 recorded by the setter above, so the next check counts only what lowering Max
    // raises.
    changes.clear();
    bar.setMax(1500);
    ASSERT_EQ(changes, std::vector<int>{1500});
    EXPECT_EQ(bar.value(), 1500);
    EXPECT_EQ(qt()->value(), 1500);
    EXPECT_EQ(qt()->maximum(), 1500);
    // Max above Value leaves Value alone, and that is no change.
    bar.setMax(3000);
    EXPECT_EQ(changes, std::vector<int>{1500});
    EXPECT_EQ(bar.value(), 1500);
    // Max equal to Value neither.
    bar.setMax(1500);
    EXPECT_EQ(changes, std::vector<int>{1500});
}

TEST_F(ScrollBarTest, MinMaxAndValueSpanThe16BitRange) {
    bar.setMin(-32768);
    bar.setMax(32767);
    bar.setValue(-32768);
    EXPECT_EQ(bar.value(), -32768);
    EXPECT_EQ(qt()->value(), -32768);
    bar.setValue(32767);
    EXPECT_EQ(bar.value(), 32767);
    EXPECT_EQ(qt()->value(), 32767);
    EXPECT_EQ(qt()->minimum(), -32768);
    EXPECT_EQ(qt()->maximum(), 32767);
    EXPECT_EQ(changes, (std::vector<int>{-32768, 32767}));
}

TEST_F(ScrollBarTest, AnArrowOrPageClickByThePlayerRaisesChangeOnce) {
    bar.setMax(1000);
    bar.setSmallChange(10);
    bar.setLargeChange(300);
    // triggerAction takes the path Qt uses for clicks on the bar, so the change starts in the
    // widget and has to reach the bar: 0 + 10 = 10, then 10 + 300 = 310.
    qt()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(changes, std::vector<int>{10});
    EXPECT_EQ(bar.value(), 10);
    qt()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(changes, (std::vector<int>{10, 310}));
    qt()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar.value(), 1000);
    // At the end a further step changes nothing and raises nothing.
    qt()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(changes, (std::vector<int>{10, 310, 1000}));
    EXPECT_TRUE(scrolls.empty());
}

// A bar takes the focus, and the keys then move it: the arrows by
// SmallChange, Page Up and Page Down by LargeChange, each a Change.
TEST_F(ScrollBarTest, AFocusedBarMovesByItsStepsWithTheArrowsAndThePageKeys) {
    for (auto orientation : {rt::ScrollBar::Orientation::Horizontal, rt::ScrollBar::Orientation::Vertical}) {
        SCOPED_TRACE(orientation == rt::ScrollBar::Orientation::Horizontal ? "horizontal" : "vertical");
        QWidget window;
        window.resize(300, 300);
        rt::ScrollBar b(&window, orientation);
        std::vector<int> seen;
        b.change = [&] { seen.push_back(b.value()); };
        // The long side follows the orientation.
        b.move(0, 0, orientation == rt::ScrollBar::Orientation::Horizontal ? 3000 : 255,
               orientation == rt::ScrollBar::Orientation::Horizontal ? 255 : 3000);
        EXPECT_TRUE(b.widget()->focusPolicy() & Qt::TabFocus) << "Tab passes the bar by";
        EXPECT_TRUE(b.widget()->focusPolicy() & Qt::ClickFocus) << "a click on the bar leaves the focus where it was";
        b.setMax(1000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The design's steps are one twip each.
        const Qt::Key forward = orientation == rt::ScrollBar::Orientation::Horizontal ? Qt::Key_Right : Qt::Key_Down;
        const Qt::Key back = orientation == rt::ScrollBar::Orientation::Horizontal ? Qt::Key_Left : Qt::Key_Up;
        QTest::keyClick(b.widget(), forward);
        EXPECT_EQ(seen, std::vector<int>{1});
        b.setSmallChange(10);
        b.setLargeChange(300);
        QTest::keyClick(b.widget(), forward);
        QTest::keyClick(b.widget(), Qt::Key_PageDown);
        QTest::keyClick(b.widget(), Qt::Key_PageDown);
        QTest::keyClick(b.widget(), back);
        QTest::keyClick(b.widget(), Qt::Key_PageUp);
        // From 1: the arrow adds 10 (11), two pages add 300 each (311, 611), the arrow back takes
        // 10 (601) and the page back 300 (301).
        EXPECT_EQ(seen, (std::vector<int>{1, 11, 311, 611, 601, 301}));
        // At the start a step back changes nothing and raises nothing.
        b.setValue(0);
        // Going from 301 to 0 in the line above raised a Change of its own, so the list is emptied
        // after it and not before.
        seen.clear();
        QTest::keyClick(b.widget(), back);
        QTest::keyClick(b.widget(), Qt::Key_PageUp);
        EXPECT_TRUE(seen.empty());
    }
}

TEST_F(ScrollBarTest, DraggingRaisesScrollAndOneChangeAtTheEnd) {
    bar.setMax(1000);
    // Marks the thumb as held; the position changes below then count as a drag until it is
    // released.
    qt()->setSliderDown(true);
    qt()->setSliderPosition(200);
    qt()->setSliderPosition(450);
    EXPECT_EQ(scrolls, (std::vector<int>{200, 450}));
    EXPECT_TRUE(changes.empty()) << "Change came while the thumb was still held";
    // Letting go is what raises Change, once and with the last position; the 200 passed on the way
    // never appears.
    qt()->setSliderDown(false);
    EXPECT_EQ(changes, std::vector<int>{450});
    EXPECT_EQ(bar.value(), 450);
}

TEST_F(ScrollBarTest, ChangeCanSetTheValueAgainFromInside) {
    bar.setMax(1000);
    // This replaces the fixture's handler, so it has to record the value itself.
    bar.change = [this] {
        changes.push_back(bar.value());
        if (bar.value() > 500) bar.setValue(500);
    };
    // The calls nest: the handler records 800 and sets 500, which runs it again; 500 is not above
    // 500, so it stops there.
    bar.setValue(800);
    EXPECT_EQ(changes, (std::vector<int>{800, 500}));
    // The outer setter must not put its 800 back once the handler returns.
    EXPECT_EQ(bar.value(), 500);
    EXPECT_EQ(qt()->value(), 500);
}

}  // namespace
