#include "runtime/scroll_bar.h"

#include "runtime/failure.h"
#include "runtime/raise_event.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QScrollBar>

namespace rt {

namespace {

// The keys of a focused bar, as the platform reads them: Left and Up step
// towards Min, Right and Down towards Max, by SmallChange; Page Up and Page
// Down by LargeChange; Home and End to the ends. Qt 6.4's bar takes Left
// and Right the wrong way round (its inverted controls turn them too).
class Bar : public QScrollBar {
public:
    Bar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->modifiers() & ~Qt::KeypadModifier) return QScrollBar::keyPressEvent(e);
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
        case Qt::Key_Right:
        case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
        case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
        case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
        case Qt::Key_Home: triggerAction(SliderToMinimum); break;
        case Qt::Key_End: triggerAction(SliderToMaximum); break;
        default: return QScrollBar::keyPressEvent(e);
        }
        e->accept();
    }
};

}  // namespace

ScrollBar::ScrollBar(QWidget* container, Orientation orientation)
    : Control(new Bar(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical, container)) {
    bar_ = static_cast<QScrollBar*>(widget());
    bar_->setTracking(true);
    // A bar takes the focus by Tab and by a click, as on the platform, and
    // then moves by SmallChange with the arrow keys and by LargeChange with
    // Page Up and Page Down, raising Change: Qt's bars would take none.
    bar_->setFocusPolicy(Qt::StrongFocus);
    applyRange();
    bar_->setSingleStep(small_);
    bar_->setPageStep(large_);
    QObject::connect(bar_, &QScrollBar::sliderPressed, [this] { dragStart_ = value_; });
    QObject::connect(bar_, &QScrollBar::sliderMoved, [this](int v) {
        if (syncing_) return;
        value_ = int16_t(v);
        raiseEvent(scroll);
    });
    QObject::connect(bar_, &QScrollBar::sliderReleased, [this] {
        if (value_ != dragStart_) raiseChange();
    });
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int v) {
        if (syncing_ || bar_->isSliderDown()) return;  // a drag reports at its end
        if (int16_t(v) == value_) return;
        value_ = int16_t(v);
        raiseChange();
    });
}

void ScrollBar::applyRange() {
    // Both calls below can emit valueChanged. With Min 100, Max 0 and Value 40 the widget is held
    // at 100, and without the flag that 100 would overwrite value_.
    syncing_ = true;
    // The platform lets Max lie below Min; the widget's range cannot.
    bar_->setRange(min_, std::max(min_, max_));
    bar_->setValue(value_);
    syncing_ = false;
}

void ScrollBar::raiseChange() { raiseEvent(change); }

void ScrollBar::setMin(int16_t value) {
    min_ = value;
    applyRange();
}

void ScrollBar::setMax(int16_t value) {
    max_ = value;
    // A Value beyond the new range is pulled into it, and that is a change.
    const int16_t top = std::max(min_, max_);
    // With Min 0 and Value 500, a new Max of 300 leaves Value at 300.
    if (value_ > top) {
        value_ = top;
        applyRange();
        raiseChange();
        return;
    }
    applyRange();
}

void ScrollBar::setValue(int16_t value) {
    // The bounds are put in order first, so Min 100 with Max 0 accepts 0 to 100.
    const int16_t lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (value < lo || value > hi) throw Failure(codes::InvalidProperty);
    if (value == value_) return;
    value_ = value;
    applyRange();
    raiseChange();
}

void ScrollBar::setSmallChange(int16_t step) {
    small_ = step;
    bar_->setSingleStep(step);
}

void ScrollBar::setLargeChange(int16_t step) {
    large_ = step;
    bar_->setPageStep(step);
}

// ---------------------------------------------------------------------------

Frame::Frame(QWidget* container, const QString& caption) : Control(new QGroupBox(caption, container)) {}

QWidget* Frame::clientArea() const { return widget(); }

QString Frame::caption() const { return static_cast<QGroupBox*>(widget())->title(); }

void Frame::setCaption(const QString& caption) { static_cast<QGroupBox*>(widget())->setTitle(caption); }

}  // namespace rt
