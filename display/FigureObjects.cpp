/*
 * Implements the lines, labels and shapes that float above the persistent image, and works out
 * which pixels each of them needs repainted. A setter changes the value and reports the object to
 * its listener once; further changes stay silent until takeRepaintArea collects the old and new
 * areas and arms the report again. Painting relies on the same geometry: whatever a paint method
 * can touch must lie within paintedBounds, or moving the object leaves remains behind. Labels also
 * keep sizes and a text layout derived from their caption.
 */
#include "FigureObjects.h"

#include "OutlineText.h"
#include "PaintedArea.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace
{

// Coordinates of figure objects can be anything a handler computes; only sane ones are
// handed to the painter.
bool drawable(const QRectF& r)
{
    // The limit keeps the later rounding to integer rectangles within range: a box starting at
    // 9,000,000 and just as wide still ends at 18,000,000, far below what an int holds.
    constexpr double limit = 1e7;
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && std::fabs(r.x()) < limit && std::fabs(r.y()) < limit &&
           r.width() < limit && r.height() < limit;
}

} // namespace

void FigureObject::setVisible(bool visible)
{
    // Unlike the geometry setters, which report even an equal value, this returns early, so
    // handlers may set the visibility repeatedly at no cost.
    if (visible_ == visible)
        return;
    visible_ = visible;
    changed();
}

QRegion FigureObject::takeRepaintArea()
{
    // Clearing the flag lets the next change report again. If a box moved from x 10–20 to x 50–60,
    // both strips are returned and the second is kept for next time; a hidden object adds nothing
    // new but still gives up the area it covered.
    reported_ = false;
    QRegion now = visible_ ? area(view_) : QRegion();
    QRegion repaint = shownArea_ + now;
    shownArea_ = std::move(now);
    return repaint;
}

QRegion FigureObject::area(const QRect& view) const
{
    const QRectF b = paintedBounds();
    if (!drawable(b))
        return {};
    // Rounded outwards, so a pixel that is only partly touched is repainted too.
    return QRegion(b.toAlignedRect().intersected(view));
}

LineObject::LineObject(float x1, float y1, float x2, float y2, QColor color, int width)
    : x1_(x1), y1_(y1), x2_(x2), y2_(y2), color_(color), width_(width)
{
}

LineObject LineObject::copyOf(const LineObject& element0)
{
    // Only geometry and look are passed on. The copy has no listener yet, so hiding it reports
    // nothing, and the canvas attaches its own when it takes the object in.
    LineObject copy(element0.x1_, element0.y1_, element0.x2_, element0.y2_, element0.color_,
                    element0.width_);
    copy.setVisible(false);
    return copy;
}

void LineObject::setX1(float v)
{
    change([&] { x1_ = v; });
}
void LineObject::setY1(float v)
{
    change([&] { y1_ = v; });
}
void LineObject::setX2(float v)
{
    change([&] { x2_ = v; });
}
void LineObject::setY2(float v)
{
    change([&] { y2_ = v; });
}
void LineObject::setBorderColor(QColor c)
{
    change([&] { color_ = c; });
}

QRectF LineObject::bounds() const
{
    // Half the pen and one pixel more: a pen of 3 grows the box by 2.5 on each side. It also gives
    // a level or upright line a box with some area; without it Canvas::paintArea would find the
    // box empty and skip the line.
    const double grow = width_ / 2.0 + 1.0;
    return QRectF(QPointF(std::min(x1_, x2_), std::min(y1_, y2_)),
                  QPointF(std::max(x1_, x2_), std::max(y1_, y2_)))
        .adjusted(-grow, -grow, grow, grow);
}

QRegion LineObject::area(const QRect& view) const
{
    // The painter strokes a line that reaches far beyond the view less exactly; its
    // bounding box holds whatever it paints.
    const QRectF near = QRectF(view).adjusted(-4096, -4096, 4096, 4096);
    // For a view 600 pixels wide, ends with x from -4096 to 4696 still get the close-fitting chain
    // of boxes; a single end outside falls back to the whole bounding box.
    if (!near.contains(QPointF(x1_, y1_)) || !near.contains(QPointF(x2_, y2_)))
        return FigureObject::area(view);
    return segmentRegion(x1_, y1_, x2_, y2_, width_ / 2.0 + 1.0, view);
}

void LineObject::paint(QPainter& painter) const
{
    if (!drawable(bounds()))
        return;
    QPen pen(color_);
    pen.setWidth(width_);
    // A round cap reaches half the pen width past each end, which the margin in bounds() covers.
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x1_, y1_), QPointF(x2_, y2_));
}

LabelObject::LabelObject(float left, float top, QString caption, QFont font, QColor text,
                         QColor back)
    : left_(left), top_(top), caption_(std::move(caption)), font_(std::move(font)), text_(text),
      back_(back)
{
    fitToCaption();
}

void LabelObject::fitToCaption()
{
    // Everything here derives from the caption and the font. The font has no setter, so the
    // constructor and setCaption are the only places that need to call this. An advance of 41.2
    // and a height of 15.3 give a box of 42 by 16.
    const QFontMetricsF metrics(font_);
    size_ = QSizeF(std::ceil(metrics.horizontalAdvance(caption_)), std::ceil(metrics.height()));
    // Placed as paintWith places the line; a pixel more on every side for the antialiased
    // edge of a glyph that the font's metrics round.
    const qreal baseline = (size_.height() - metrics.height()) / 2 + metrics.ascent();
    // The metrics measure glyphs from the baseline, with negative y above it; the shift makes them
    // relative to the top left of the box.
    glyphs_ = caption_.isEmpty()
                  ? QRectF()
                  : metrics.boundingRect(caption_).translated(0, baseline).adjusted(-1, -1, 1, 1);
    // Tabs and line breaks are control characters, which isPrint rejects, as it does the halves of
    // a surrogate pair. Such captions, and empty ones, take the drawText path in paintWith.
    plainCaption_ =
        !caption_.isEmpty() && std::all_of(caption_.begin(), caption_.end(), [](QChar c) {
            return c.isPrint() && c != u'&' && c.category() != QChar::Separator_Line &&
                   c.category() != QChar::Separator_Paragraph;
        });
    // captionLayout does not compare captions, so without this reset the label would go on showing
    // its old text.
    layout_.reset();
}

const QTextLayout& LabelObject::captionLayout(const QPainter& painter) const
{
    const QPaintDevice* device = painter.device();
    const QSize dpi = device ? QSize(device->logicalDpiX(), device->logicalDpiY()) : QSize();
    // The painter's font is part of the comparison, so paintWith must set it before calling. Only
    // one layout is held: painting on a device of another resolution replaces it, and the next
    // screen repaint builds it again.
    if (!layout_ || layoutFont_ != painter.font() || layoutDpi_ != dpi ||
        layoutDirection_ != painter.layoutDirection()) {
        auto layout = std::make_shared<QTextLayout>(caption_, painter.font(), painter.device());
        QTextOption option;
        option.setTextDirection(painter.layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout->setTextOption(option);
        // Keeps the shaped glyphs after endLayout, so that later draws can reuse them.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        // Wide enough that the caption never wraps, so the single line created here, read back as
        // lineAt(0), holds all of it.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        layout_ = std::move(layout);
        layoutFont_ = painter.font();
        layoutDpi_ = dpi;
        layoutDirection_ = painter.layoutDirection();
    }
    return *layout_;
}

void LabelObject::setLeft(float v)
{
    change([&] { left_ = v; });
}
void LabelObject::setTop(float v)
{
    change([&] { top_ = v; });
}
void LabelObject::setCaption(const QString& caption)
{
    change([&] {
        caption_ = caption;
        fitToCaption();
    });
}

QRectF LabelObject::bounds() const
{
    return QRectF(QPointF(left_, top_), size_);
}

QRectF LabelObject::paintedBounds() const
{
    const QRectF box = bounds();
    // An empty caption has no glyphs, and its box has a width of 0.
    return glyphs_.isEmpty() ? box : box.united(glyphs_.translated(box.topLeft()));
}

void LabelObject::paint(QPainter& painter) const
{
    paintWith(painter, text_, back_);
}

void LabelObject::paintWith(QPainter& painter, QColor text, QColor back) const
{
    const QRectF r = bounds();
    if (!drawable(r))
        return;
    painter.fillRect(r, back);
    painter.setPen(text);
    painter.setFont(font_);
    // Drawn as plain text: a caption is never interpreted as markup.
    if (boldLostWhenScaled(painter)) {
        const QFontMetricsF metrics(font_);
        // The same baseline as in fitToCaption, here in canvas coordinates, so that the glyphs
        // stay within paintedBounds.
        const qreal top = r.top() + (r.height() - metrics.height()) / 2;
        fillTextOutline(painter, QPointF(r.left(), top + metrics.ascent()), caption_);
        return;
    }
    if (!plainCaption_) {
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
        return;
    }
    // Placed as drawText places one line: at the left, centred on the line's own height,
    // and clipped to the box when it does not fit.
    const QTextLayout& layout = captionLayout(painter);
    const QTextLine line = layout.lineAt(0);
    const qreal height = line.ascent() + line.descent();
    const QPointF at(r.left(), r.top() + (r.height() - height) / 2);
    if (r.contains(QRectF(at, QSizeF(line.naturalTextWidth(), height)))) {
        layout.draw(&painter, at);
        return;
    }
    painter.save();
    // Intersecting keeps the clip the canvas has set; replacing it would let the text paint
    // outside the area being repainted. The restore keeps this clip from cutting off the objects
    // painted next.
    painter.setClipRect(r, Qt::IntersectClip);
    layout.draw(&painter, at);
    painter.restore();
}

ShapeObject::ShapeObject(Kind kind, float left, float top, float width, float height, QColor border,
                         int borderWidth, bool filled, QColor fill)
    : kind_(kind), left_(left), top_(top), width_(width), height_(height), border_(border),
      borderWidth_(borderWidth), filled_(filled), fill_(fill)
{
}

void ShapeObject::setLeft(float v)
{
    change([&] { left_ = v; });
}
void ShapeObject::setTop(float v)
{
    change([&] { top_ = v; });
}
void ShapeObject::setWidth(float v)
{
    change([&] { width_ = v; });
}
void ShapeObject::setHeight(float v)
{
    change([&] { height_ = v; });
}

void ShapeObject::setOutline(Outline outline)
{
    // Centring a wide outline enlarges bounds(), so this counts as a change of geometry, and
    // switching back also repaints the overhang.
    change([&] { outline_ = outline; });
}

QRectF ShapeObject::bounds() const
{
    // A centred border of 5 reaches 2.5 past the box and gives a margin of 3.5; an inside border
    // needs just the spare pixel.
    const double grow = outline_ == Outline::CentredOnEdge ? borderWidth_ / 2.0 + 1 : 1;
    return QRectF(left_, top_, width_, height_).normalized().adjusted(-grow, -grow, grow, grow);
}

void ShapeObject::paint(QPainter& painter) const
{
    if (!drawable(bounds()))
        return;
    QPen pen(border_);
    pen.setWidth(borderWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(filled_ ? QBrush(fill_) : QBrush(Qt::NoBrush));
    // The outline lies inside the box, as the shape's border does, unless it is to be
    // centred on the edge.
    const double inset = outline_ == Outline::InsideBox ? borderWidth_ / 2.0 : 0;
    QRectF box = QRectF(left_, top_, width_, height_).normalized();
    // A circle takes the shorter side and stays centred: a box of 100 by 60 at (0, 0) becomes 60
    // by 60 at (20, 0). This comes before the inset, which then applies equally to both sides.
    if (kind_ == Kind::Circle) {
        const double d = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    }
    box.adjust(inset, inset, -inset, -inset);
    // A border of 4 takes 2 from each side, so a box 3 wide ends up at -1 and nothing is painted,
    // not even the fill.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (kind_ == Kind::Circle)
        painter.drawEllipse(box);
    else
        painter.drawRect(box);
}
