#include "runtime/picture_box.h"

#include "runtime/failure.h"
#include "runtime/raise_event.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace rt {

class PictureBox::Widget : public QWidget {
public:
    Widget(QWidget* parent, PictureBox* owner) : QWidget(parent), bridge(owner, ClickButtons::LeftAndRight) {
        setFocusPolicy(Qt::StrongFocus);
        // The client area holds the children and the drawing; its mouse
        // events are the box's own.
        client = new QWidget(this);
        client->installEventFilter(this);
    }
    // Null once the control has let go of its widget.
    PictureBox* owner_() const { return static_cast<PictureBox*>(bridge.owner()); }

    EventBridge bridge;
    QWidget* client = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_() || owner_()->borderPixels() == 0) return;
        // The border takes its whole share of the box: at a scale above 1 a
        // line one screen pixel thin left the rest of it showing the window's
        // background between the border and the client area.
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == client && event->type() == QEvent::Paint && owner_()) {
            QPainter p(client);
            p.fillRect(client->rect(), colorFromValue(owner_()->backColor_));
            if (!owner_()->picture_.isEmpty()) p.drawImage(0, 0, owner_()->picture_.image());
            if (!owner_()->drawing_.isNull()) p.drawImage(0, 0, owner_()->drawing_);
            return true;
        }
        if (watched == client && event->type() == QEvent::MouseButtonPress) {
            mousePressEvent(static_cast<QMouseEvent*>(event));
            return true;
        }
        if (watched == client && event->type() == QEvent::MouseButtonRelease) {
            bridge.mouseRelease(client, static_cast<QMouseEvent*>(event));
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent* e) override {
        setFocus(Qt::MouseFocusReason);
        bridge.mousePress(this, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { bridge.mouseRelease(this, e); }
    void keyPressEvent(QKeyEvent* e) override { bridge.keyPress(e); }
    void resizeEvent(QResizeEvent*) override { layoutClient(); }

public:
    void layoutClient() {
        const int b = owner_() ? owner_()->borderPixels() : 0;
        // With a border, a 100-pixel-wide box gets a client 98 wide starting at 1. The lower bound
        // of 0 keeps a box narrower than its border from asking for a negative size.
        client->setGeometry(b, b, qMax(0, width() - 2 * b), qMax(0, height() - 2 * b));
    }
};

// The widget receives this before the PictureBox members exist, so its constructor may store the
// pointer but must not use it.
PictureBox::PictureBox(QWidget* container) : Control(new Widget(container, this)) {
    box_ = static_cast<Widget*>(widget());
    setBridge(&box_->bridge);
}

QWidget* PictureBox::clientArea() const { return box_->client; }

void PictureBox::applyGeometry() {
    Control::applyGeometry();
    // Qt holds back the resize event of a hidden widget until it is shown. Laying out the client
    // directly keeps scaleWidth(), scaleHeight() and the drawing layer's size right before then.
    box_->layoutClient();
    box_->update();
}

void PictureBox::setPicture(const Picture& picture) {
    picture_ = picture;
    // A new picture replaces what was drawn: it is the box's image now.
    drawing_ = QImage();
    applyAutoSize();
    box_->client->update();
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    applyAutoSize();
}

void PictureBox::setBorderStyle(int style) {
    // Checked before anything is stored, so a refused style leaves the box as it was.
    if (style != 0 && style != 1) throw Failure(codes::InvalidProperty);
    borderStyle_ = style;
    applyAutoSize();
    box_->layoutClient();
    box_->update();
}

void PictureBox::applyAutoSize() {
    if (!autoSize_ || picture_.isEmpty()) return;
    const int b = 2 * borderPixels();
    // The base setters are called by name to skip this class's overrides, so the client is laid
    // out once, after both sizes are set. A picture of 100 by 50 pixels with a border makes the
    // box 102 by 52, that is 1530 by 780 twips, and the client exactly 100 by 50.
    Control::setWidth(twipsFromPixels(picture_.widthPixels() + b));
    Control::setHeight(twipsFromPixels(picture_.heightPixels() + b));
    box_->layoutClient();
}

void PictureBox::setWidth(double twips) {
    Control::setWidth(twips);
    box_->layoutClient();
}

void PictureBox::setHeight(double twips) {
    Control::setHeight(twips);
    box_->layoutClient();
}

void PictureBox::setBackColor(int32_t color) {
    backColor_ = color;
    box_->client->update();
}

double PictureBox::scaleWidth() const { return twipsFromPixels(box_->client->width()); }
double PictureBox::scaleHeight() const { return twipsFromPixels(box_->client->height()); }

// Every painting method calls this first. The layer follows the client's size only here, not on
// resize, so shrinking the box and enlarging it again loses nothing unless something is drawn in
// between. Old content stays at the top left: a smaller layer cuts it off, a larger one adds
// transparent pixels. The size is at least 1 by 1 because a QPainter cannot open a null image.
void PictureBox::ensureDrawing() {
    const QSize size = box_->client->size().expandedTo(QSize(1, 1));
    if (drawing_.size() == size) return;
    QImage grown(size, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!drawing_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, drawing_);
    }
    drawing_ = std::move(grown);
}

void PictureBox::paintPicture(const Picture& source, double x, double y, double width, double height) {
    if (source.isEmpty()) throw Failure(codes::InvalidProperty);
    paintPicture(source, x, y, width, height, 0, 0, twipsFromPixels(source.widthPixels()),
                 twipsFromPixels(source.heightPixels()));
}

void PictureBox::paintPicture(const Picture& source, double x, double y, double width, double height, double sourceX,
                              double sourceY, double sourceWidth, double sourceHeight) {
    if (source.isEmpty()) throw Failure(codes::InvalidProperty);
    ensureDrawing();
    const QRect target(pixelsFromTwips(x), pixelsFromTwips(y), pixelsFromTwips(width), pixelsFromTwips(height));
    const QRect from(pixelsFromTwips(sourceX), pixelsFromTwips(sourceY), pixelsFromTwips(sourceWidth),
                     pixelsFromTwips(sourceHeight));
    QPainter p(&drawing_);
    const QImage& image = source.image();
    const bool shrinks = target.width() > 0 && target.height() > 0 && target.width() <= from.width() &&
                         target.height() <= from.height() && target.size() != from.size();
    if (shrinks && image.rect().contains(from)) {
        // Made smaller, every pixel of the part counts towards the pixels it
        // becomes (area averaging): bilinear sampling would read only a few
        // of them and show a large photograph shrunk to the screen grainy
        // and jagged. It costs a fraction of decoding such a photograph.
        const QImage part = from == image.rect() ? image : image.copy(from);
        p.drawImage(target.topLeft(), part.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != from.size());
        p.drawImage(target, image, from);
    }
    box_->client->update();
}

void PictureBox::drawBox(double x1, double y1, double x2, double y2, int32_t color) {
    ensureDrawing();
    // The corners may come in any order; sorting them gives a rectangle with positive sides. If
    // both fall on the same pixel column or row, nothing is drawn.
    const int left = pixelsFromTwips(std::min(x1, x2));
    const int top = pixelsFromTwips(std::min(y1, y2));
    const int right = pixelsFromTwips(std::max(x1, x2));
    const int bottom = pixelsFromTwips(std::max(y1, y2));
    QPainter p(&drawing_);
    p.setPen(QPen(colorFromValue(color), 1));
    // The edges pass through both corners: a box drawn to the tile's own width
    // and height has its far corner one pixel beyond the last column and row,
    // so only its top and left edges fall on the tile. (A one-pixel pen strokes
    // a QRect one pixel wider and higher than the rectangle itself.)
    if (right > left && bottom > top) p.drawRect(QRect(left, top, right - left, bottom - top));
    box_->client->update();
}

Picture PictureBox::image() const {
    // A box that shows nothing but an opaque picture filling its client
    // area shows exactly that picture: hand it over shared instead of
    // composing a copy, which for a camera photograph costs as much time as
    // decoding it and as much memory again.
    const QImage& shown = picture_.image();
    if (drawing_.isNull() && !shown.isNull() && !shown.hasAlphaChannel() && shown.size() == box_->client->size())
        return Picture(shown);
    QImage out(box_->client->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(colorFromValue(backColor_));
    QPainter p(&out);
    if (!picture_.isEmpty()) p.drawImage(0, 0, picture_.image());
    if (!drawing_.isNull()) p.drawImage(0, 0, drawing_);
    return Picture(out);
}

void PictureBox::cls() {
    // A null layer, unlike an emptied one, lets image() hand over the picture uncopied again; the
    // next drawing creates a fresh layer.
    drawing_ = QImage();
    box_->client->update();
}

void PictureBox::copySettingsFrom(const PictureBox& other) {
    // The fields are assigned directly because the setters would run AutoSize in between; the size
    // comes from the other box through move(). The drawing layer is not copied.
    borderStyle_ = other.borderStyle_;
    backColor_ = other.backColor_;
    foreColor_ = other.foreColor_;
    autoRedraw_ = other.autoRedraw_;
    autoSize_ = other.autoSize_;
    picture_ = other.picture_;
    setEnabled(other.enabled());
    setTabIndex(other.tabIndex());
    move(other.left(), other.top(), other.width(), other.height());
    box_->update();
}

// ---------------------------------------------------------------------------

class Image::Widget : public QWidget {
public:
    Widget(QWidget* parent, Image* owner) : QWidget(parent), bridge(owner, ClickButtons::Left) {}
    Image* owner_() const { return static_cast<Image*>(bridge.owner()); }
    EventBridge bridge;

protected:
    void paintEvent(QPaintEvent*) override {
        // Nothing is filled behind the picture, so the parent shows through wherever it does not
        // reach.
        if (!owner_() || owner_()->picture_.isEmpty()) return;
        QPainter p(this);
        if (owner_()->stretch_) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), owner_()->picture_.image());
        } else {
            p.drawImage(0, 0, owner_()->picture_.image());
        }
    }
    void mousePressEvent(QMouseEvent* e) override { bridge.mousePress(this, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { bridge.mouseRelease(this, e); }
};

Image::Image(QWidget* container) : Control(new Widget(container, this)) {
    image_ = static_cast<Widget*>(widget());
    setBridge(&image_->bridge);
}

void Image::setPicture(const Picture& picture) {
    picture_ = picture;
    // With Stretch on, or with an empty picture, the control keeps its size. Otherwise 200 by 100
    // pixels make it 3000 by 1500 twips.
    if (!stretch_ && !picture_.isEmpty()) {
        Control::setWidth(twipsFromPixels(picture_.widthPixels()));
        Control::setHeight(twipsFromPixels(picture_.heightPixels()));
    }
    image_->update();
}

void Image::copySettingsFrom(const Image& other) {
    // Stretch has to be set before setPicture(), which reads it. With Stretch off, the picture's
    // own size then replaces the one move() has just set.
    stretch_ = other.stretch_;
    move(other.left(), other.top(), other.width(), other.height());
    setPicture(other.picture_);
    setEnabled(other.enabled());
}

void Image::setStretch(bool on) {
    // Turning Stretch off does not resize the control; it takes the picture's size at the next
    // setPicture().
    stretch_ = on;
    image_->update();
}

// ---------------------------------------------------------------------------

Timer::Timer() : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { raiseEvent(tick); });
}

void Timer::setInterval(int milliseconds) {
    if (milliseconds < 0) throw Failure(codes::InvalidProperty);
    interval_ = milliseconds;
    // QTimer takes an interval of 0 as "fire on every pass of the event loop", so 0 has to stop it
    // instead.
    if (milliseconds == 0) {
        timer_->stop();
    } else {
        // Starting a running QTimer restarts it, so setting even the same interval begins the wait
        // anew.
        timer_->start(milliseconds);
    }
}

}  // namespace rt
