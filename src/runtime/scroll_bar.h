#pragma once
// Scroll bars and frames.
//
// A scroll bar's Min, Max and Value are 16-bit and count twips of scrolling.
// Scroll is raised while the player drags the thumb; Change after every
// change of Value (an arrow or page click, the end of a drag, or a Value set
// by code), before the setter returns. A bar takes the focus, by Tab or a
// click, whenever it is visible and enabled; the arrow keys then move it by
// SmallChange and Page Up and Page Down by LargeChange.

#include "runtime/control.h"

#include <cstdint>

class QScrollBar;

namespace rt {

class ScrollBar : public Control {
public:
    enum class Orientation { Horizontal, Vertical };
    ScrollBar(QWidget* container, Orientation orientation);

    int16_t min() const { return min_; }
    int16_t max() const { return max_; }
    int16_t value() const { return value_; }
    void setMin(int16_t value);
    void setMax(int16_t value);
    // A value outside Min to Max is an invalid property value (380).
    void setValue(int16_t value);
    int16_t smallChange() const { return small_; }
    int16_t largeChange() const { return large_; }
    void setSmallChange(int16_t step);
    void setLargeChange(int16_t step);

    std::function<void()> scroll;
    std::function<void()> change;

private:
    void applyRange();
    void raiseChange();
    QScrollBar* bar_;
    int16_t min_ = 0;
    int16_t max_ = 32767;
    int16_t value_ = 0;
    int16_t small_ = 1;
    int16_t large_ = 1;
    int16_t dragStart_ = 0;
    bool syncing_ = false;
};

// A frame: a container with an optional caption drawn in its top border.
class Frame : public Control {
public:
    explicit Frame(QWidget* container, const QString& caption = QString());
    QWidget* clientArea() const;
    QString caption() const;
    void setCaption(const QString& caption);
};

}  // namespace rt
