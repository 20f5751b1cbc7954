/*
 * Translates Qt mouse and key events into the platform's numbers and raises the matching handlers,
 * and mirrors a control's place and state into its widget. Control stores the settings itself, in
 * twips, and pushes them to the widget in pixels, so they stay readable once the widget is gone.
 * The widget pointer turns null when Qt deletes the widget, hence the tests before each use.
 * EventBridge shares the owner's events until detach clears its pointer, which it reads again
 * after every handler.
 */
#include "runtime/control.h"

#include "runtime/failure.h"
#include "runtime/raise_event.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

namespace rt {

int virtualKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    // A modifier pressed alone is a key of its own, as on the platform.
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    // Qt numbers letters and digits consecutively, so an offset is enough: Key_C gives 65 + 2 =
    // 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    return 0;
}

// The bits add up: Shift with Alt gives 1 | 4 = 5.
int shiftState(Qt::KeyboardModifiers modifiers) {
    int s = 0;
    if (modifiers & Qt::ShiftModifier) s |= 1;
    if (modifiers & Qt::ControlModifier) s |= 2;
    if (modifiers & Qt::AltModifier) s |= 4;
    return s;
}

int mouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

namespace {

float twipsX(const QMouseEvent* e) { return float(twipsFromPixels(e->position().x())); }
float twipsY(const QMouseEvent* e) { return float(twipsFromPixels(e->position().y())); }

}  // namespace

EventBridge::EventBridge(Control* owner, ClickButtons buttons)
    : owner_(owner), events_(&owner->events), buttons_(buttons) {}

// Each handler is taken from the events before it runs: the control may be
// gone (detached) once an earlier one returns.
bool EventBridge::mousePress(QWidget*, QMouseEvent* e) {
    if (!events_) return false;
    raiseEvent(events_->mouseDown, mouseButtonCode(e->button()), shiftState(e->modifiers()), twipsX(e), twipsY(e));
    // The bridge can still be read after a handler destroyed the control, because the widget that
    // owns it is only deleted later.
    return events_ != nullptr;
}

bool EventBridge::mouseRelease(QWidget* w, QMouseEvent* e) {
    if (!events_) return false;
    raiseEvent(events_->mouseUp, mouseButtonCode(e->button()), shiftState(e->modifiers()), twipsX(e), twipsY(e));
    if (!events_) return false;
    // A click is a press and a release of a clicking button on the same
    // control (the release goes to the control that took the press).
    const bool clicking = e->button() == Qt::LeftButton ||
                          (e->button() == Qt::RightButton && buttons_ == ClickButtons::LeftAndRight);
    // Positions are relative to the widget, so a release at x = 120 on a widget 100 pixels wide
    // raises mouseUp but no click.
    if (clicking && w->rect().contains(e->position().toPoint())) raiseEvent(events_->click);
    return events_ != nullptr;
}

bool EventBridge::keyPress(QKeyEvent* e) {
    if (!events_) return false;
    raiseEvent(events_->keyDown, virtualKeyCode(e->key()), shiftState(e->modifiers()));
    return events_ != nullptr;
}

Control::Control(QWidget* widget) : widget_(widget) {}

Control::~Control() {
    // The bridge lives in the widget: once Qt has deleted the widget (its
    // container went first) there is nothing left to detach.
    if (bridge_ && widget_) bridge_->detach();
    // Deletion waits for the event loop, since one of the widget's own events may still be
    // running; hiding takes it off the screen at once.
    if (widget_) {
        widget_->hide();
        widget_->deleteLater();
    }
}

void Control::checkLength(double twips) {
    // Written as a negation so that NaN fails too; zero passes.
    if (!(twips >= 0)) throw Failure(codes::InvalidProperty);
}

void Control::setLeft(double twips) {
    left_ = twips;
    applyGeometry();
}

void Control::setTop(double twips) {
    top_ = twips;
    applyGeometry();
}

void Control::setWidth(double twips) {
    checkLength(twips);
    width_ = twips;
    applyGeometry();
}

void Control::setHeight(double twips) {
    checkLength(twips);
    height_ = twips;
    applyGeometry();
}

// Both lengths are checked before anything is stored, so a failure leaves the old place and size
// intact. The virtual setWidth and setHeight are not called.
void Control::move(double left, double top, double width, double height) {
    checkLength(width);
    checkLength(height);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Control::applyGeometry() {
    if (!widget_) return;
    widget_->setGeometry(pixelsFromTwips(left_), pixelsFromTwips(top_), pixelsFromTwips(width_),
                         pixelsFromTwips(height_));
}

void Control::setVisible(bool visible) {
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

void Control::setFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const { return widget_ && widget_->hasFocus(); }

void Control::setContainer(QWidget* clientArea) {
    if (!widget_) return;
    widget_->setParent(clientArea);
    applyGeometry();
    // Qt hides a widget when its parent changes, so the stored setting has to be applied again.
    widget_->setVisible(visible_);
}

QColor colorFromValue(int32_t value) {
    const uint32_t v = uint32_t(value);
    // With the top bit set, only the low byte selects the palette colour; unlisted values get the
    // window colour.
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (v & 0xFFu) {
        case 0x05: return p.color(QPalette::Base);
        case 0x08: return p.color(QPalette::Text);
        case 0x0F: return p.color(QPalette::Button);
        case 0x12: return p.color(QPalette::ButtonText);
        default: return p.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

// Alpha is dropped and the top bit stays clear, so the result never reads back as a system colour.
int32_t valueFromColor(const QColor& color) {
    return int32_t(uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16));
}

}  // namespace rt
