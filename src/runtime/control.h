#pragma once
// The base of every control: one QWidget placed absolutely in its container,
// with its place and size in twips, and the events the system's code handles.
//
// A control can be destroyed while one of its own events is running (a tile
// that solved the board is rebuilt inside its own click): the control then
// detaches from its widget, hides it and lets Qt delete it once the event has
// returned. The widget never calls back into a detached control.

#include "runtime/units.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace rt {

class Control;

// Events of a control, as the system's code receives them. Mouse buttons and
// shift states use the platform's numbers (1 left, 2 right, 4 middle; 1 shift,
// 2 ctrl, 4 alt), keys its virtual-key codes.
struct ControlEvents {
    std::function<void()> click;
    std::function<void(int button, int shift, float x, float y)> mouseDown;
    std::function<void(int button, int shift, float x, float y)> mouseUp;
    std::function<void(int keyCode, int shift)> keyDown;
};

// The platform's virtual-key code of a Qt key (0 for keys it has no code for).
int virtualKeyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);
int mouseButtonCode(Qt::MouseButton button);

// Which buttons make a Click: the platform raises it on a picture box or a
// window for the left and the right button, on the other controls for the
// left alone; never for the middle one.
enum class ClickButtons { Left, LeftAndRight };

// Dispatches the events of one widget to its control (or its window), while
// attached.
class EventBridge {
public:
    EventBridge(Control* owner, ClickButtons buttons);
    EventBridge(ControlEvents* events, ClickButtons buttons) : events_(events), buttons_(buttons) {}
    Control* owner() const { return owner_; }
    void detach() {
        owner_ = nullptr;
        events_ = nullptr;
    }
    // Each returns whether the control was still attached afterwards.
    bool mousePress(QWidget* w, QMouseEvent* e);
    bool mouseRelease(QWidget* w, QMouseEvent* e);
    bool keyPress(QKeyEvent* e);

private:
    Control* owner_ = nullptr;
    ControlEvents* events_ = nullptr;
    ClickButtons buttons_;
};

class Control {
public:
    explicit Control(QWidget* widget);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return widget_; }

    // Place and size in twips within the container's client area.
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double twips);
    void setTop(double twips);
    virtual void setWidth(double twips);
    virtual void setHeight(double twips);
    void move(double left, double top, double width, double height);

    // The control's own Visible setting (a control inside a hidden window
    // keeps Visible true).
    bool visible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    void setFocus();
    bool hasFocus() const;
    void setTabIndex(int index) { tabIndex_ = index; }
    int tabIndex() const { return tabIndex_; }

    // Puts the control into another container (a window's or a control's
    // client area).
    void setContainer(QWidget* clientArea);

    ControlEvents events;

protected:
    // Lengths below zero are an invalid property value, as on the platform.
    static void checkLength(double twips);
    virtual void applyGeometry();
    EventBridge* bridge() const { return bridge_; }
    void setBridge(EventBridge* bridge) { bridge_ = bridge; }

private:
    QPointer<QWidget> widget_;
    EventBridge* bridge_ = nullptr;  // owned by the widget
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int tabIndex_ = 0;
};

// Colours: 0x00BBGGRR values, and the platform's system colours 0x800000nn.
QColor colorFromValue(int32_t value);
int32_t valueFromColor(const QColor& color);
inline constexpr int32_t kSystemWindowBackground = int32_t(0x80000005u);
inline constexpr int32_t kSystemWindowText = int32_t(0x80000008u);
inline constexpr int32_t kSystemButtonFace = int32_t(0x8000000Fu);
inline constexpr int32_t kSystemButtonText = int32_t(0x80000012u);

}  // namespace rt
