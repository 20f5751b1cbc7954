#pragma once
// The controls of a dialog: option button, check box, command button, label
// and text box.
//
// Their events run inside the operation that raised them, as the system's
// code expects: setting a check box's Value raises its Click, selecting an
// option button (by the player or by code) raises its Click, and setting a
// text box's Text raises its Change, each before the setter returns and only
// when the value really changes. Option buttons that share a container form
// one group: selecting one clears the others.

#include "runtime/control.h"

#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;

namespace rt {

class OptionButton : public Control {
public:
    explicit OptionButton(QWidget* container, const QString& caption = QString());
    ~OptionButton() override;

    QString caption() const;
    void setCaption(const QString& caption);
    bool value() const;
    // Selecting clears the other buttons of the container and raises Click;
    // clearing raises nothing.
    void setValue(bool selected);

    // The settings a new element of a control array takes from element 0.
    void copySettingsFrom(const OptionButton& other);

    class Widget;

private:
    Widget* button_;
    QMetaObject::Connection toggled_;
};

class CheckBox : public Control {
public:
    static constexpr int16_t Unchecked = 0;
    static constexpr int16_t Checked = 1;

    explicit CheckBox(QWidget* container, const QString& caption = QString());
    ~CheckBox() override;

    QString caption() const;
    void setCaption(const QString& caption);
    int16_t value() const;
    // 0 clear, 1 ticked; any other value is an invalid property value. A
    // change raises Click, as the player's click does.
    void setValue(int16_t value);

    void copySettingsFrom(const CheckBox& other);

    class Widget;

private:
    Widget* box_;
    QMetaObject::Connection toggled_;
};

// A command button. The window's default button answers Enter wherever the
// focus is, unless another command button has it (that one answers). No
// button answers Esc. A button is made the default once it sits in its
// window.
class CommandButton : public Control {
public:
    explicit CommandButton(QWidget* container, const QString& caption = QString());
    ~CommandButton() override;

    QString caption() const;
    void setCaption(const QString& caption);
    bool isDefault() const { return default_; }
    void setDefault(bool on);

    void copySettingsFrom(const CommandButton& other);

    class EnterKey;

private:
    bool default_ = false;
    EnterKey* enterKey_ = nullptr;  // owned by the button's widget
    QMetaObject::Connection clicked_;
};

// A label: a caption over its background colour, with an optional
// one-pixel border (BorderStyle 1).
class Label : public Control {
public:
    explicit Label(QWidget* container, const QString& caption = QString());

    QString caption() const;
    void setCaption(const QString& caption);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t color);

    void copySettingsFrom(const Label& other);

    class Widget;

private:
    Widget* label_;
    int borderStyle_ = 0;
    int32_t backColor_ = kSystemButtonFace;
};

// A one-line text box without a length limit. Change comes at every change
// of the text: each keystroke of the player, and every Text set by code that
// differs from the text it had.
class TextBox : public Control {
public:
    explicit TextBox(QWidget* container);
    ~TextBox() override;

    QString text() const;
    void setText(const QString& text);

    std::function<void()> change;

private:
    QLineEdit* edit_;
    QMetaObject::Connection changed_;
};

// Gives the controls their tab indexes in the order listed, and makes Tab
// walk them in that order.
void applyTabOrder(std::vector<Control*> controls);

}  // namespace rt
