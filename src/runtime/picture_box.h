#pragma once
// Picture box, image control and timer.
//
// A picture box shows its picture at its client area's top left over its
// background colour; with persistent drawing on, painting goes to an image
// layer that survives hiding and moving. AutoSize makes the box take its
// picture's size plus its border. BorderStyle 1 is a one-pixel line on each
// side, which takes 30 twips from the client area.

#include "runtime/control.h"
#include "runtime/picture.h"

#include <QImage>
#include <QTimer>
#include <memory>

namespace rt {

class PictureBox : public Control {
public:
    explicit PictureBox(QWidget* container);

    // The client area that holds the box's children and its drawing.
    QWidget* clientArea() const;

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t color);
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t color) { foreColor_ = color; }

    // The client area in twips.
    double scaleWidth() const;
    double scaleHeight() const;

    // Paints a whole picture scaled into the rectangle (twips of the box's
    // client area), or a part of it (source rectangle in twips of the
    // picture at 15 twips to a pixel).
    void paintPicture(const Picture& source, double x, double y, double width, double height);
    void paintPicture(const Picture& source, double x, double y, double width, double height, double sourceX,
                      double sourceY, double sourceWidth, double sourceHeight);
    // Draws the outline of the rectangle from (x1, y1) to (x2, y2) with a
    // solid one-pixel pen; both corners are on the outline.
    void drawBox(double x1, double y1, double x2, double y2, int32_t color);
    // What the box shows: background, picture and drawing, as one picture.
    Picture image() const;
    // Clears the drawing.
    void cls();

    // The settings a new element of a control array takes from element 0.
    void copySettingsFrom(const PictureBox& other);

    void setWidth(double twips) override;
    void setHeight(double twips) override;

    class Widget;

protected:
    void applyGeometry() override;

private:
    void applyAutoSize();
    void ensureDrawing();
    int borderPixels() const { return borderStyle_ == 1 ? 1 : 0; }

    Widget* box_;
    Picture picture_;
    QImage drawing_;
    bool autoSize_ = false;
    bool autoRedraw_ = false;
    int borderStyle_ = 1;
    int32_t backColor_ = kSystemButtonFace;
    int32_t foreColor_ = kSystemButtonText;
};

// An image control: shows its picture at the picture's own size and takes
// that size itself, or, with Stretch on, draws it scaled over its whole area.
class Image : public Control {
public:
    explicit Image(QWidget* container);

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    // The settings a new element of a control array takes from element 0.
    void copySettingsFrom(const Image& other);

    class Widget;

private:
    Widget* image_;
    Picture picture_;
    bool stretch_ = false;
};

// A timer: ticks every Interval milliseconds while the interval is not 0.
class Timer {
public:
    Timer();
    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    std::function<void()> tick;

private:
    std::unique_ptr<QTimer> timer_;
    int interval_ = 0;
};

}  // namespace rt
