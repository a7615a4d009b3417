#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// Lightweight objects that float above the canvas's persistent image: lines, labels and
// shapes. They are plain values with setters; a change tells the canvas, which repaints the
// area the object covered when last shown and covers now. Clearing the image never touches
// them.
class FigureObject
{
public:
    virtual ~FigureObject() = default;

    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // The object's box, in canvas pixels.
    virtual QRectF bounds() const = 0;
    // Where every pixel the object paints lies: its box, or more where its painting
    // reaches past the box.
    virtual QRectF paintedBounds() const { return bounds(); }
    // The pixels of view the object may paint: its painted bounds, unless a shape follows
    // it more closely.
    virtual QRegion area(const QRect& view) const;
    virtual void paint(QPainter& painter) const = 0;

    // Where to report the first change after a repaint, and the pixels of the owner's view;
    // set by the canvas that holds the object.
    using ChangeListener = void (*)(void* owner, FigureObject* object);
    void setChangeListener(ChangeListener listener, void* owner, const QRect& view)
    {
        listener_ = listener;
        owner_ = owner;
        view_ = view;
        shownArea_ = QRegion();
        changed();
    }
    // What the canvas must repaint for the changes since the last call: the area covered
    // then and the area covered now. A drag moves an object by several setters in a row,
    // and a frame shows several drag steps, so the area is found once per repaint.
    QRegion takeRepaintArea();

protected:
    // Wraps a change of geometry or look.
    template <class Change> void change(Change&& apply)
    {
        apply();
        changed();
    }

private:
    void changed()
    {
        if (listener_ && !reported_) {
            reported_ = true;
            listener_(owner_, this);
        }
    }

    bool visible_ = true;
    ChangeListener listener_ = nullptr;
    void* owner_ = nullptr;
    QRect view_;
    QRegion shownArea_; // as at the last takeRepaintArea
    bool reported_ = false;
};

class LineObject final : public FigureObject
{
public:
    LineObject(float x1, float y1, float x2, float y2, QColor color, int width);
    // A new control-array element: a copy of element 0 that starts hidden.
    static LineObject copyOf(const LineObject& element0);

    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    QColor borderColor() const { return color_; }
    int borderWidth() const { return width_; }
    void setX1(float v);
    void setY1(float v);
    void setX2(float v);
    void setY2(float v);
    void setBorderColor(QColor c);

    QRectF bounds() const override;
    QRegion area(const QRect& view) const override; // a chain of boxes along the line
    void paint(QPainter& painter) const override;

private:
    float x1_, y1_, x2_, y2_;
    QColor color_;
    int width_;
};

class LabelObject final : public FigureObject
{
public:
    // Canvas labels have an opaque background and size themselves to their caption.
    LabelObject(float left, float top, QString caption, QFont font, QColor text, QColor back);

    float left() const { return left_; }
    float top() const { return top_; }
    const QString& caption() const { return caption_; }
    float width() const { return size_.width(); }
    float height() const { return size_.height(); }
    const QFont& font() const { return font_; }
    QColor textColor() const { return text_; }
    QColor backColor() const { return back_; }
    void setLeft(float v);
    void setTop(float v);
    void setCaption(const QString& caption);

    QRectF bounds() const override;
    // The box and the glyphs: a glyph's antialiased edge may reach past the caption's
    // advance and the font's height.
    QRectF paintedBounds() const override;
    void paint(QPainter& painter) const override;
    // Paints the caption in other colours, for a page that must show it.
    void paintWith(QPainter& painter, QColor text, QColor back) const;

private:
    void fitToCaption();
    // The caption laid out for the painter's font and device, as drawText lays out one
    // line; shaping it anew at every repaint cost more than the rest of the label.
    const QTextLayout& captionLayout(const QPainter& painter) const;

    float left_, top_;
    QString caption_;
    QFont font_;
    QColor text_, back_;
    QSizeF size_;
    QRectF glyphs_;            // the caption's glyphs, from the box's top left
    bool plainCaption_ = true; // no character drawText would treat specially
    mutable std::shared_ptr<QTextLayout> layout_;
    mutable QFont layoutFont_;
    mutable QSize layoutDpi_;
    mutable Qt::LayoutDirection layoutDirection_ = Qt::LeftToRight;
};

class ShapeObject final : public FigureObject
{
public:
    enum class Kind { Circle, Rectangle };
    // Where a wide outline runs: within the box, or centred on the box's edge (for a
    // circle, on the circle as wide as the box).
    enum class Outline { InsideBox, CentredOnEdge };
    ShapeObject(Kind kind, float left, float top, float width, float height, QColor border,
                int borderWidth, bool filled, QColor fill = {});

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    void setOutline(Outline outline);

    QRectF bounds() const override;
    void paint(QPainter& painter) const override;

private:
    Kind kind_;
    Outline outline_ = Outline::InsideBox;
    float left_, top_, width_, height_;
    QColor border_;
    int borderWidth_;
    bool filled_;
    QColor fill_;
};
