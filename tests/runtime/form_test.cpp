// Windows: placement in outer twips, resize handling that runs inside the call
// that changed the size (and never twice for one size), window states, and
// unloading with the kind of closing.

#include "runtime/form.h"
#include "runtime/units.h"
#include "runtime_support.h"
#include "support/finestra_prova.h"
#include "support/fixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

using runtime_tests::failureCode;
using testing_support::ProgramState;
using testing_support::waitFor;

namespace {

// The code expected from the size and position setters while the window is maximised or minimised.
constexpr int kCannotSizeWindow = 384;

// The window's values as they stood while the resize handler ran. Comparing these, and not what
// the form says afterwards, shows whether the handler saw the new size or a stale one.
struct Seen {
    double width, height, scaleWidth, scaleHeight;
    int state;
};

// A window that records what its handlers saw.
class RecordingForm : public rt::Form {
public:
    explicit RecordingForm(rt::Platform& platform, const rt::FormDesign& design = designed())
        : Form(platform, design) {}

    static rt::FormDesign designed() { return testing_support::disegnoProva(); }

    // One entry for each run of the handler, so the length counts the runs and back() is the
    // latest.
    std::vector<Seen> resizes;
    std::vector<rt::CloseKind> closes;
    // Whether the window was still loaded and on screen while its close
    // request ran (the game saves its placement there).
    std::vector<bool> loadedAtClose, shownAtClose;
    int loads = 0;
    // Runs in the middle of loading, which lets a test act on the window before load() or show()
    // has returned. Left empty, it is skipped.
    std::function<void()> onLoadAction;

protected:
    void onLoad() override {
        ++loads;
        if (onLoadAction) onLoadAction();
    }
    // The values are read through the form's own getters, so the new size and state must already
    // be in place when the handler is called.
    void onResize() override { resizes.push_back({width(), height(), scaleWidth(), scaleHeight(), windowState()}); }
    void onCloseRequest(rt::CloseKind kind) override {
        // The three vectors grow together: the same index in each describes the same close
        // request.
        closes.push_back(kind);
        loadedAtClose.push_back(isLoaded());
        shownAtClose.push_back(widget()->isVisible());
    }
};

// The frame Qt gives the window, in twips: outer size less client size.
QSize frameTwips(const QWidget* w) {
    // With an outer width of 420 pixels around a client area of 412, for example, the frame is 8 *
    // 15 = 120 twips wide. Without a frame the result is 0, and the tests that subtract it hold as
    // well.
    return QSize((w->frameGeometry().width() - w->geometry().width()) * rt::kTwipsPerPixel,
                 (w->frameGeometry().height() - w->geometry().height()) * rt::kTwipsPerPixel);
}

// Lets Qt deliver whatever the window system still has for the window: it is
// shown and exposed, and every posted event has been handled.
void settle(const rt::Form& form) {
    // A hidden window is never exposed, so waiting for it would run into the time limit and fail
    // the test.
    if (form.widget()->isVisible()) {
        EXPECT_TRUE(waitFor([&] {
            return form.widget()->windowHandle() && form.widget()->windowHandle()->isExposed();
        })) << "the window was never exposed";
    }
    // Handling one event can post another, so a single pass could leave some behind for the next
    // check.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class FormTest : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so every test has its own state, and the
    // handlers and screen area set on its platform are set for that test.
    ProgramState state;
};

TEST_F(FormTest, DesignPlacementReadsBackInTwipsBeforeAndAfterShowing) {
    RecordingForm form(state.platform);
    form.load();
    // Nothing is on screen yet, so these values have to come out right before the window system
    // has placed the window.
    EXPECT_EQ(form.left(), 405);
    EXPECT_EQ(form.top(), 750);
    EXPECT_EQ(form.width(), 6300);
    EXPECT_EQ(form.height(), 6375);
    form.show();
    settle(form);
    EXPECT_EQ(form.left(), 405);
    EXPECT_EQ(form.top(), 750);
    EXPECT_EQ(form.width(), 6300) << "the outer width grew by the frame when the window was shown";
    EXPECT_EQ(form.height(), 6375) << "the outer height grew by the frame when the window was shown";
    // The window system agrees: 15 twips to a pixel, outer rectangle.
    const QRect outer = form.widget()->frameGeometry();
    // 405 / 15 = 27 and 750 / 15 = 50 for the corner, 6300 / 15 = 420 and 6375 / 15 = 425 for the
    // size.
    EXPECT_EQ(outer, QRect(27, 50, 420, 425));
}

TEST_F(FormTest, ASizeSetBeforeShowingIsTheOuterSizeOnScreen) {
    // What a run saves as Width and Height the next run sets before it shows
    // the window: the window must come up at that outer size, not grow.
    RecordingForm form(state.platform);
    form.load();
    form.setLeft(1500);
    form.setTop(900);
    form.setWidth(7500);
    form.setHeight(6000);
    form.show();
    settle(form);
    EXPECT_EQ(form.width(), 7500);
    EXPECT_EQ(form.height(), 6000);
    // In pixels: 1500 / 15 = 100, 900 / 15 = 60, 7500 / 15 = 500 and 6000 / 15 = 400.
    EXPECT_EQ(form.widget()->frameGeometry(), QRect(100, 60, 500, 400));
    const QSize frame = frameTwips(form.widget());
    // The scale sizes are those of the client area, so they are smaller than the outer size by
    // exactly the frame.
    EXPECT_EQ(form.scaleWidth(), 7500 - frame.width());
    EXPECT_EQ(form.scaleHeight(), 6000 - frame.height());
    // back() on an empty vector is undefined, so the test has to stop here if the handler never
    // ran.
    ASSERT_FALSE(form.resizes.empty());
    EXPECT_EQ(form.resizes.back().width, 7500) << "the resize handling saw a size that is not the window's";
    EXPECT_EQ(form.resizes.back().scaleWidth, 7500 - frame.width());
}

TEST_F(FormTest, PlacementSetWhileShownReadsBackTheSame) {
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    // The values are whole multiples of 15, so the way through pixels loses nothing. Top is one
    // pixel more than Left, which would show up a mix-up of the two: 405 gives x = 27, and 420
    // gives y = 28.
    for (double twips : {405.0, 0.0, 1500.0, 3000.0}) {
        form.setLeft(twips);
        form.setTop(twips + 15);
        EXPECT_EQ(form.left(), twips);
        EXPECT_EQ(form.top(), twips + 15);
        settle(form);
        EXPECT_EQ(form.widget()->frameGeometry().topLeft(), QPoint(int(twips) / 15, int(twips) / 15 + 1));
        EXPECT_EQ(form.left(), twips) << "the window system's move echo changed Left";
    }
    // The window grows and then shrinks: widths of 300, 600 and 421 pixels, with heights of 260,
    // 560 and 381.
    for (double twips : {4500.0, 9000.0, 6315.0}) {
        form.setWidth(twips);
        form.setHeight(twips - 600);
        settle(form);
        EXPECT_EQ(form.width(), twips);
        EXPECT_EQ(form.height(), twips - 600);
        EXPECT_EQ(form.widget()->frameGeometry().width() * 15, twips);
        // Here the client size is taken from the widget itself, which ties the scale sizes to what
        // is really on screen.
        EXPECT_EQ(form.scaleWidth(), form.widget()->width() * 15);
        EXPECT_EQ(form.scaleHeight(), form.widget()->height() * 15);
    }
}

TEST_F(FormTest, SizingByCodeRunsTheResizeHandlingBeforeTheSetterReturns) {
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    // Showing has already run the handler, so the runs are counted from here.
    const size_t before = form.resizes.size();

    form.setWidth(7500);
    // There is no settle() between the setter and this check: handling that waited for the event
    // loop would come too late.
    ASSERT_EQ(form.resizes.size(), before + 1);
    EXPECT_EQ(form.resizes.back().width, 7500);

    form.setHeight(4500);
    ASSERT_EQ(form.resizes.size(), before + 2);
    EXPECT_EQ(form.resizes.back().height, 4500);
    // Setting the height must not disturb the width set just before.
    EXPECT_EQ(form.resizes.back().width, 7500);

    // The same size again is no change.
    form.setWidth(7500);
    form.setHeight(4500);
    EXPECT_EQ(form.resizes.size(), before + 2);

    // Qt's own resize events for these sizes come later and are dropped.
    settle(form);
    EXPECT_EQ(form.resizes.size(), before + 2) << "Qt's echo of a size already handled ran the handler again";

    // Moving is no resize.
    form.setLeft(3000);
    settle(form);
    EXPECT_EQ(form.resizes.size(), before + 2);
}

TEST_F(FormTest, ThePlayersResizeRunsTheResizeHandlingOnceAndChangesTheSize) {
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    const size_t before = form.resizes.size();
    const QSize frame = frameTwips(form.widget());
    // What dragging the window's edge does: the window system resizes the
    // client area.
    form.widget()->resize(500, 300);
    ASSERT_TRUE(waitFor([&] { return form.resizes.size() > before; }))
        << "the player's resize never reached the resize handling";
    // The wait above ends at the first run. Settling gives a second, unwanted run the time to turn
    // up before the count is checked.
    settle(form);
    ASSERT_EQ(form.resizes.size(), before + 1);
    // 500 * 15 = 7500 and 300 * 15 = 4500. These are client sizes, since resize() leaves out the
    // frame, which is then added for the outer width and height.
    EXPECT_EQ(form.scaleWidth(), 7500);
    EXPECT_EQ(form.scaleHeight(), 4500);
    EXPECT_EQ(form.width(), 7500 + frame.width());
    EXPECT_EQ(form.height(), 4500 + frame.height());
    EXPECT_EQ(form.resizes.back().scaleWidth, 7500);
}

TEST_F(FormTest, ThePlayersMaximiseAndRestoreRunTheResizeHandling) {
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    const size_t before = form.resizes.size();
    // The state is set on the widget, past the form's own setWindowState, so the form has to learn
    // of it from Qt.
    form.widget()->setWindowState(Qt::WindowMaximized);  // the title bar's button
    ASSERT_TRUE(waitFor([&] { return form.resizes.size() > before; }));
    EXPECT_EQ(form.windowState(), rt::kStateMaximised);
    EXPECT_EQ(form.resizes.back().state, rt::kStateMaximised);
    // 1280 * 15 = 19200 twips for the outer width, the frame included.
    EXPECT_EQ(form.resizes.back().width, 1280 * 15);
    settle(form);
    EXPECT_EQ(form.resizes.size(), before + 1);

    form.widget()->setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(waitFor([&] { return form.resizes.size() > before + 1; }));
    settle(form);
    EXPECT_EQ(form.resizes.size(), before + 2);
    EXPECT_EQ(form.windowState(), rt::kStateNormal);
    // The normal placement must outlast the maximised state, although the getters gave the
    // maximised one meanwhile.
    EXPECT_EQ(form.width(), 6300);
    EXPECT_EQ(form.left(), 405);
}

TEST_F(FormTest, SizingALoadedHiddenWindowRunsTheResizeHandlingToo) {
    RecordingForm form(state.platform);
    form.load();
    form.setWidth(9000);
    // The window was never shown and loading runs no resize handling, so this one run belongs to
    // setWidth.
    ASSERT_EQ(form.resizes.size(), 1u);
    EXPECT_EQ(form.resizes.back().width, 9000);
    form.setWidth(9000);
    EXPECT_EQ(form.resizes.size(), 1u);
}

TEST_F(FormTest, FirstShowingRunsTheResizeHandlingOnceAndQtsEchoIsDropped) {
    RecordingForm form(state.platform);
    form.load();
    // Loading on its own is no resize: the first run is left to show().
    EXPECT_TRUE(form.resizes.empty());
    form.show();
    ASSERT_EQ(form.resizes.size(), 1u) << "show() returned without running the resize handling";
    EXPECT_EQ(form.resizes[0].width, 6300);
    EXPECT_EQ(form.resizes[0].height, 6375);
    settle(form);
    EXPECT_EQ(form.resizes.size(), 1u) << "Qt's resize event for the shown size ran the handler again";
    // Showing a shown window changes nothing.
    form.show();
    settle(form);
    EXPECT_EQ(form.resizes.size(), 1u);
}

TEST_F(FormTest, ShowLoadsAnUnloadedWindowFirst) {
    RecordingForm form(state.platform);
    EXPECT_FALSE(form.isLoaded());
    form.show();
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.loads, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.widget()->isVisible());
    // Loading a loaded window does nothing, so the load handling is not run a second time.
    form.load();
    EXPECT_EQ(form.loads, 1);
}

TEST_F(FormTest, MaximisedCoversTheUsableScreenAreaAndRunsTheResizeHandling) {
    // The area starts away from the screen's corner, so that a window placed at 0, 0 would be
    // noticed. In twips it is 10 * 15 = 150, 20 * 15 = 300, 1000 * 15 = 15000 and 700 * 15 =
    // 10500.
    state.platform.setUsableScreenPixels(QRect(10, 20, 1000, 700));
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    const size_t before = form.resizes.size();

    form.setWindowState(rt::kStateMaximised);
    ASSERT_EQ(form.resizes.size(), before + 1) << "maximising returned without running the resize handling";
    // A copy, because a further run of the handler may move the vector's elements and leave a
    // reference dangling.
    const Seen seen = form.resizes.back();
    EXPECT_EQ(seen.state, rt::kStateMaximised);
    EXPECT_EQ(seen.width, 15000);
    EXPECT_EQ(seen.height, 10500);
    EXPECT_EQ(form.left(), 150);
    EXPECT_EQ(form.top(), 300);
    EXPECT_EQ(form.windowState(), rt::kStateMaximised);
    const QSize frame = frameTwips(form.widget());
    EXPECT_EQ(form.scaleWidth(), 15000 - frame.width());
    EXPECT_EQ(form.scaleHeight(), 10500 - frame.height());

    settle(form);
    EXPECT_EQ(form.resizes.size(), before + 1) << "Qt's resize for the maximised window ran the handler again";

    // Back to normal: the normal placement returns, and that is a resize.
    form.setWindowState(rt::kStateNormal);
    // The return to normal also runs the handling before the setter returns, with the state
    // already changed.
    ASSERT_EQ(form.resizes.size(), before + 2);
    EXPECT_EQ(form.resizes.back().state, rt::kStateNormal);
    EXPECT_EQ(form.width(), 6300);
    EXPECT_EQ(form.left(), 405);
    // The checks are repeated after settling, since late events for the maximised size could
    // overwrite the restored placement.
    settle(form);
    EXPECT_EQ(form.width(), 6300);
    EXPECT_EQ(form.left(), 405);
}

TEST_F(FormTest, AWindowDesignedMaximisedIsMaximisedFromItsFirstShowing) {
    rt::FormDesign design = RecordingForm::designed();
    design.windowState = rt::kStateMaximised;
    RecordingForm form(state.platform, design);
    form.show();
    // A single run, already in the maximised state: the window must not pass through its normal
    // size first, which would add a run.
    ASSERT_EQ(form.resizes.size(), 1u);
    EXPECT_EQ(form.resizes[0].state, rt::kStateMaximised);
    EXPECT_EQ(form.resizes[0].width, 1280 * 15);
    // 984 * 15 = 14760 twips.
    EXPECT_EQ(form.resizes[0].height, 984 * 15);
    EXPECT_EQ(form.left(), 0);
    EXPECT_EQ(form.top(), 0);
    settle(form);
    EXPECT_EQ(form.resizes.size(), 1u);
}

TEST_F(FormTest, AMaximisedOrMinimisedWindowCannotBeSizedOrMoved) {
    RecordingForm form(state.platform);
    form.show();
    for (int windowState : {rt::kStateMaximised, rt::kStateMinimised}) {
        form.setWindowState(windowState);
        // Taken after the change of state, so that a resize caused by the change itself is not
        // counted against the refused setters.
        const size_t before = form.resizes.size();
        EXPECT_EQ(failureCode([&] { form.setWidth(7000); }), kCannotSizeWindow) << "state " << windowState;
        EXPECT_EQ(failureCode([&] { form.setHeight(7000); }), kCannotSizeWindow) << "state " << windowState;
        // Position is refused with the same code as size.
        EXPECT_EQ(failureCode([&] { form.setLeft(0); }), kCannotSizeWindow) << "state " << windowState;
        EXPECT_EQ(failureCode([&] { form.setTop(0); }), kCannotSizeWindow) << "state " << windowState;
        EXPECT_EQ(form.resizes.size(), before);
    }
    // The loop went from maximised straight to minimised, so the normal placement has to survive
    // two changes of state and eight refused setters.
    form.setWindowState(rt::kStateNormal);
    EXPECT_EQ(form.width(), 6300) << "a refused size was kept for the normal window";
    EXPECT_EQ(form.left(), 405);
}

TEST_F(FormTest, InvalidSizesAndStatesAreRefusedWith380) {
    RecordingForm form(state.platform);
    form.show();
    EXPECT_EQ(failureCode([&] { form.setWidth(-15); }), rt::codes::InvalidProperty);
    // 3 and -1 name no window state. The refusal must leave both the state and the size as they
    // were.
    EXPECT_EQ(failureCode([&] { form.setWindowState(3); }), rt::codes::InvalidProperty);
    EXPECT_EQ(failureCode([&] { form.setWindowState(-1); }), rt::codes::InvalidProperty);
    EXPECT_EQ(form.width(), 6300);
    EXPECT_EQ(form.windowState(), rt::kStateNormal);
}

TEST_F(FormTest, UnloadRaisesTheProgramsCloseRequestAndHidesTheWindow) {
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    form.unload();
    // Stops the test when there was no close request, as the checks below index the first entry.
    ASSERT_EQ(form.closes.size(), 1u);
    EXPECT_EQ(form.closes[0], rt::CloseKind::Program);
    EXPECT_TRUE(form.loadedAtClose[0]) << "the close request ran after the window had unloaded";
    EXPECT_TRUE(form.shownAtClose[0]) << "the close request ran after the window was hidden";
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.widget()->isVisible());
    // An unloaded window unloads no more.
    form.unload();
    EXPECT_EQ(form.closes.size(), 1u);
}

TEST_F(FormTest, TheCloseBoxIsAnUnloadByThePlayer) {
    RecordingForm viaClose(state.platform);
    viaClose.show();
    settle(viaClose);
    // close() delivers its event before it returns, so the outcome can be checked without the
    // event loop.
    viaClose.widget()->close();
    ASSERT_EQ(viaClose.closes.size(), 1u);
    EXPECT_EQ(viaClose.closes[0], rt::CloseKind::Player);
    EXPECT_TRUE(viaClose.loadedAtClose[0]);
    EXPECT_TRUE(viaClose.shownAtClose[0]);
    EXPECT_FALSE(viaClose.isLoaded());
    EXPECT_FALSE(viaClose.widget()->isVisible());

    RecordingForm viaEvent(state.platform);
    viaEvent.show();
    settle(viaEvent);
    QCloseEvent event;
    // QWidget::close() hides the widget itself once the event is accepted. With the bare event
    // nothing in Qt does that, so the window is hidden here only if the form's own handling sees
    // to it.
    QCoreApplication::sendEvent(viaEvent.widget(), &event);
    ASSERT_EQ(viaEvent.closes.size(), 1u);
    EXPECT_EQ(viaEvent.closes[0], rt::CloseKind::Player);
    EXPECT_FALSE(viaEvent.isLoaded());
    EXPECT_FALSE(viaEvent.widget()->isVisible());
    // Gives a second close request the chance to arrive before the count is checked.
    settle(viaEvent);
    EXPECT_EQ(viaEvent.closes.size(), 1u);
}

TEST_F(FormTest, TheLastLoadedWindowToUnloadEndsTheProgramOnce) {
    int ends = 0;
    state.platform.setLastFormUnloadedHandler([&] { ++ends; });
    RecordingForm first(state.platform), second(state.platform);
    first.show();
    second.show();
    EXPECT_TRUE(state.platform.anyFormLoaded());

    first.unload();
    EXPECT_EQ(ends, 0) << "a window is still loaded";
    // The two windows go by different routes, unload() and the close box, and both must count
    // towards the last one.
    second.widget()->close();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(state.platform.anyFormLoaded());

    first.unload();
    second.unload();
    EXPECT_EQ(ends, 1) << "unloading unloaded windows ended the program again";

    // A window loaded again and unloaded is the last one again.
    first.show();
    first.unload();
    // The handler belongs to each change from some window loaded to none, so it may run again
    // after a new load.
    EXPECT_EQ(ends, 2);
}

TEST_F(FormTest, AWindowNeverLoadedUnloadsNothing) {
    int ends = 0;
    state.platform.setLastFormUnloadedHandler([&] { ++ends; });
    RecordingForm form(state.platform);
    form.unload();
    // Qt sends a close event even to a widget that is not visible, so the form itself has to
    // ignore it while unloaded.
    form.widget()->close();
    EXPECT_TRUE(form.closes.empty());
    EXPECT_EQ(form.loads, 0);
    EXPECT_EQ(ends, 0);
}

TEST_F(FormTest, UnloadInsideTheLoadHandlingLeavesTheWindowUnloadedAndUnshown) {
    int ends = 0;
    state.platform.setLastFormUnloadedHandler([&] { ++ends; });
    RecordingForm form(state.platform);
    // show() loads the window first, and that load unloads it again. Once the load handling is
    // over, show() must therefore not go on to put the window on screen.
    form.onLoadAction = [&] { form.unload(); };
    form.show();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.widget()->isVisible());
    EXPECT_EQ(form.closes.size(), 1u);
    // The window never reached the screen, so the resize run of a first showing must be left out
    // too.
    EXPECT_TRUE(form.resizes.empty());
    // The window did count as loaded during its load handling, so its unloading is that of the
    // last window.
    EXPECT_EQ(ends, 1);
}

TEST_F(FormTest, ModalShowReturnsOnceTheWindowHasUnloaded) {
    RecordingForm form(state.platform);
    bool unloadedFromInside = false;
    // Has to be set up before showModal(), which does not return until the window is unloaded. A
    // zero timer fires from an event loop, so the lambda runs inside the modal wait. The widget as
    // context drops the call if it is destroyed first.
    QTimer::singleShot(0, form.widget(), [&] {
        EXPECT_TRUE(form.isVisible()) << "the modal window was not shown";
        // The resize handling of the first showing must be over before the modal wait handles its
        // first event.
        EXPECT_EQ(form.resizes.size(), 1u);
        unloadedFromInside = true;
        form.unload();
    });
    form.showModal();
    // Guards against a showModal() that returns without waiting: the lambda and its checks would
    // then never have run.
    EXPECT_TRUE(unloadedFromInside);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.widget()->isVisible());
    EXPECT_EQ(form.closes.size(), 1u);
}

TEST_F(FormTest, CaptionIsTheWindowTitle) {
    RecordingForm form(state.platform);
    // Without a setCaption() the caption is the one given in the design.
    EXPECT_EQ(form.caption(), QStringLiteral("Prova"));
    form.setCaption(QStringLiteral("Scorrino 12,3 Sec."));
    EXPECT_EQ(form.caption(), QStringLiteral("Scorrino 12,3 Sec."));
    EXPECT_EQ(form.widget()->windowTitle(), QStringLiteral("Scorrino 12,3 Sec."));
}

// The window's own area: MouseDown and MouseUp for every button, Click for
// the left and the right one, as the platform raises them on a window.
TEST_F(FormTest, TheWindowClicksForTheLeftAndTheRightButton) {
    RecordingForm form(state.platform);
    form.show();
    settle(form);
    std::vector<std::string> log;
    // The first argument is the button: 1 for left, 2 for right and 4 for middle.
    form.events.mouseDown = [&](int b, int, float, float) { log.push_back("down " + std::to_string(b)); };
    form.events.mouseUp = [&](int b, int, float, float) { log.push_back("up " + std::to_string(b)); };
    form.events.click = [&] { log.push_back("click"); };
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(form.widget(), b, {}, QPoint(20, 20));
    // The click comes after the button is up. The middle button ends with "up 4" and no click,
    // while the left and right ones each log three entries.
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 1", "click", "down 2", "up 2", "click", "down 4", "up 4"}));
}

}  // namespace
