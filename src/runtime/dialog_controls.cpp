#include "runtime/dialog_controls.h"

#include "runtime/failure.h"
#include "runtime/raise_event.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <limits>

namespace rt {

namespace {

// A check box or option button whose caption wraps within the control, as
// the platform draws them: the indicator at the left, centred vertically,
// and the words beside it on as many lines as the height allows. The whole
// control answers the mouse, not only the indicator and the text.
template <class Base, QStyle::PrimitiveElement Indicator, QStyle::SubElement IndicatorRect, QStyle::PixelMetric Spacing>
class WrappingButton : public Base {
public:
    explicit WrappingButton(QWidget* parent) : Base(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        QStyleOptionButton indicator = opt;
        indicator.rect = this->style()->subElementRect(IndicatorRect, &opt, this);
        // A box lower than the indicator gets a smaller one, not a cut one.
        if (indicator.rect.height() > opt.rect.height()) {
            const int side = opt.rect.height();
            indicator.rect = QRect(indicator.rect.left(), opt.rect.top(), side, side);
        }
        p.drawPrimitive(Indicator, indicator);
        QRect text = opt.rect;
        text.setLeft(indicator.rect.right() + 1 + this->style()->pixelMetric(Spacing, &opt, this));
        // Words wrap only where a second line has room; a one-line box keeps
        // its caption on its one line.
        int flags = Qt::AlignLeft | Qt::AlignVCenter;
        if (text.height() >= 2 * opt.fontMetrics.lineSpacing()) flags |= Qt::TextWordWrap;
        p.drawItemText(text, flags, opt.palette, this->isEnabled(), opt.text, QPalette::WindowText);
        if (this->hasFocus() && !opt.text.isEmpty()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = p.boundingRect(text, flags, opt.text).adjusted(-1, 0, 1, 0).intersected(this->rect());
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

using WrappingCheckBox = WrappingButton<QCheckBox, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
                                        QStyle::PM_CheckBoxLabelSpacing>;
using WrappingRadioButton = WrappingButton<QRadioButton, QStyle::PE_IndicatorRadioButton,
                                           QStyle::SE_RadioButtonIndicator, QStyle::PM_RadioButtonLabelSpacing>;

void copyPlacement(Control& to, const Control& from) {
    to.move(from.left(), from.top(), from.width(), from.height());
    to.setEnabled(from.enabled());
    to.setTabIndex(from.tabIndex());
}

}  // namespace

// ---------------------------------------------------------------------------

class OptionButton::Widget : public WrappingRadioButton {
public:
    using WrappingRadioButton::WrappingRadioButton;
};

namespace {

// The group of the option buttons of one container: exactly its own
// buttons, not those of frames inside it (Qt's automatic grouping would
// take those in too).
QButtonGroup* groupOf(QWidget* container) {
    static const QString name = QStringLiteral("rt-option-group");
    auto* group = container->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(container);
        group->setObjectName(name);
        group->setExclusive(true);
    }
    return group;
}

}  // namespace

OptionButton::OptionButton(QWidget* container, const QString& caption) : Control(new Widget(container)) {
    button_ = static_cast<Widget*>(widget());
    button_->setText(caption);
    groupOf(container)->addButton(button_);
    // The player's click and a selection by code come the same way: as the
    // button becoming selected. Clicking the selected button again is no
    // change and raises nothing.
    toggled_ = QObject::connect(button_, &QRadioButton::toggled, [this](bool on) {
        if (on) raiseEvent(events.click);
    });
}

OptionButton::~OptionButton() { QObject::disconnect(toggled_); }

QString OptionButton::caption() const { return button_->text(); }
void OptionButton::setCaption(const QString& caption) { button_->setText(caption); }
bool OptionButton::value() const { return button_->isChecked(); }

void OptionButton::setValue(bool selected) {
    if (selected == button_->isChecked()) return;
    if (selected) {
        button_->setChecked(true);
        return;
    }
    // Qt keeps one button of a group selected; the platform lets code clear
    // it, leaving none.
    QButtonGroup* group = button_->group();
    if (group) group->setExclusive(false);
    button_->setChecked(false);
    if (group) group->setExclusive(true);
}

void OptionButton::copySettingsFrom(const OptionButton& other) {
    setCaption(other.caption());
    copyPlacement(*this, other);
}

// ---------------------------------------------------------------------------

class CheckBox::Widget : public WrappingCheckBox {
public:
    using WrappingCheckBox::WrappingCheckBox;
};

CheckBox::CheckBox(QWidget* container, const QString& caption) : Control(new Widget(container)) {
    box_ = static_cast<Widget*>(widget());
    box_->setText(caption);
    toggled_ = QObject::connect(box_, &QCheckBox::toggled, [this](bool) { raiseEvent(events.click); });
}

CheckBox::~CheckBox() { QObject::disconnect(toggled_); }

QString CheckBox::caption() const { return box_->text(); }
void CheckBox::setCaption(const QString& caption) { box_->setText(caption); }
int16_t CheckBox::value() const { return box_->isChecked() ? Checked : Unchecked; }

void CheckBox::setValue(int16_t value) {
    if (value != Unchecked && value != Checked) throw Failure(codes::InvalidProperty);
    box_->setChecked(value == Checked);
}

void CheckBox::copySettingsFrom(const CheckBox& other) {
    setCaption(other.caption());
    copyPlacement(*this, other);
}

// ---------------------------------------------------------------------------

// Watches the window for an Enter that no other command button took.
class CommandButton::EnterKey : public QObject {
public:
    explicit EnterKey(QPushButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!button_->isEnabled() || !button_->isVisibleTo(button_->window())) return false;
        button_->click();
        return true;
    }

private:
    QPushButton* button_;
};

CommandButton::CommandButton(QWidget* container, const QString& caption)
    : Control(new QPushButton(caption, container)) {
    auto* button = static_cast<QPushButton*>(widget());
    // A command button with the focus answers Enter itself, as on the
    // platform; Qt does so only inside its own dialogs unless told.
    button->setAutoDefault(true);
    clicked_ = QObject::connect(button, &QPushButton::clicked, [this] { raiseEvent(events.click); });
}

CommandButton::~CommandButton() { QObject::disconnect(clicked_); }

QString CommandButton::caption() const { return static_cast<QPushButton*>(widget())->text(); }
void CommandButton::setCaption(const QString& caption) { static_cast<QPushButton*>(widget())->setText(caption); }

void CommandButton::setDefault(bool on) {
    if (on == default_) return;
    default_ = on;
    auto* button = static_cast<QPushButton*>(widget());
    if (on) {
        enterKey_ = new EnterKey(button);
        button->window()->installEventFilter(enterKey_);
    } else {
        delete enterKey_;
        enterKey_ = nullptr;
    }
}

void CommandButton::copySettingsFrom(const CommandButton& other) {
    setCaption(other.caption());
    copyPlacement(*this, other);
}

// ---------------------------------------------------------------------------

class Label::Widget : public QLabel {
public:
    Widget(QWidget* parent, Label* owner) : QLabel(parent), owner_(owner) {
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter p(this);
            p.fillRect(rect(), colorFromValue(owner_->backColor_));
            if (owner_->borderStyle_ == 1) {
                p.setPen(Qt::black);
                p.drawRect(rect().adjusted(0, 0, -1, -1));
            }
        }
        QLabel::paintEvent(e);
    }

private:
    Label* owner_;
};

// The widget keeps its owner only to paint, which never happens before the
// owner is whole.
Label::Label(QWidget* container, const QString& caption) : Control(new Widget(container, this)) {
    label_ = static_cast<Widget*>(widget());
    label_->setText(caption);
}

QString Label::caption() const { return label_->text(); }
void Label::setCaption(const QString& caption) { label_->setText(caption); }

void Label::setBorderStyle(int style) {
    if (style != 0 && style != 1) throw Failure(codes::InvalidProperty);
    borderStyle_ = style;
    label_->setMargin(style == 1 ? 1 : 0);
    label_->update();
}

void Label::setBackColor(int32_t color) {
    backColor_ = color;
    label_->update();
}

void Label::copySettingsFrom(const Label& other) {
    setCaption(other.caption());
    setBorderStyle(other.borderStyle());
    setBackColor(other.backColor());
    copyPlacement(*this, other);
}

// ---------------------------------------------------------------------------

TextBox::TextBox(QWidget* container) : Control(new QLineEdit(container)) {
    edit_ = static_cast<QLineEdit*>(widget());
    edit_->setMaxLength(std::numeric_limits<int>::max());
    // textChanged comes for the player's edits and for a Text set by code,
    // and only when the text differs.
    changed_ = QObject::connect(edit_, &QLineEdit::textChanged, [this](const QString&) { raiseEvent(change); });
}

TextBox::~TextBox() { QObject::disconnect(changed_); }

QString TextBox::text() const { return edit_->text(); }
void TextBox::setText(const QString& text) { edit_->setText(text); }

// ---------------------------------------------------------------------------

void applyTabOrder(std::vector<Control*> controls) {
    for (size_t i = 0; i < controls.size(); ++i) controls[i]->setTabIndex(int(i));
    // Controls that never take the focus (labels, frames) keep their tab
    // index but have no place in Qt's chain, which would break at them.
    std::erase_if(controls, [](const Control* c) { return !c->widget() || c->widget()->focusPolicy() == Qt::NoFocus; });
    for (size_t i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1]->widget(), controls[i]->widget());
}

}  // namespace rt
