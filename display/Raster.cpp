#include "Raster.h"

#include "PaintedArea.h"
#include "Palette.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace
{

// Clips the segment to the rectangle [x0, x1] x [y0, y1] (Cohen-Sutherland). Each cut
// puts one coordinate exactly on the boundary, so even coordinates far outside the image
// give a precise visible part, and long lines cost no more than what shows.
bool clipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1,
                 double y1)
{
    enum : int { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    const auto code = [&](double x, double y) {
        return (x < x0 ? Left : x > x1 ? Right : 0) | (y < y0 ? Top : y > y1 ? Bottom : 0);
    };
    int ca = code(ax, ay);
    int cb = code(bx, by);
    for (int round = 0; round < 8; ++round) {
        if ((ca | cb) == 0)
            return true;
        if (ca & cb)
            return false;
        const int out = ca ? ca : cb;
        double x = 0;
        double y = 0;
        if (out & Top) {
            x = ax + (bx - ax) * ((y0 - ay) / (by - ay));
            y = y0;
        } else if (out & Bottom) {
            x = ax + (bx - ax) * ((y1 - ay) / (by - ay));
            y = y1;
        } else if (out & Left) {
            y = ay + (by - ay) * ((x0 - ax) / (bx - ax));
            x = x0;
        } else {
            y = ay + (by - ay) * ((x1 - ax) / (bx - ax));
            x = x1;
        }
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        if (out == ca) {
            ax = x;
            ay = y;
            ca = code(ax, ay);
        } else {
            bx = x;
            by = y;
            cb = code(bx, by);
        }
    }
    return (ca | cb) == 0;
}

bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

Raster::Raster()
    : image_(width, height, QImage::Format_RGB32), background_(width, height, QImage::Format_RGB32)
{
    image_.fill(paletteRgb(White));
    background_.fill(paletteRgb(White));
    taken_ = image_.copy();
}

Raster::~Raster()
{
    endPainting();
}

const QImage& Raster::image()
{
    paintRecorded();
    endPainting();
    return image_;
}

QPainter& Raster::painter()
{
    // One painter serves a whole batch of primitives; it ends before pixels are read.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setBrush(Qt::NoBrush);
        // With a clip rectangle of its own, Qt writes a 1-pixel pen's pixels straight into
        // the image; without one it blends a span for every pixel. The pixels are the same.
        painter_->setClipRect(image_.rect());
    }
    return *painter_;
}

void Raster::endPainting()
{
    painter_.reset();
}

Raster::Operation& Raster::record(Operation::Kind kind)
{
    // Nothing reads the image while a handler paints much into it, a memo stroke say;
    // the recording stays short all the same.
    if (recorded_.size() >= 4096 && recordingCached_ == 0)
        paintRecorded();
    Operation& operation = recorded_.emplace_back();
    operation.kind = kind;
    operation.drawWidth = drawWidth_;
    operation.fillColor = fillColor_;
    if (listener_)
        listener_();
    return operation;
}

void Raster::paintRecorded()
{
    if (recorded_.empty())
        return;
    std::vector<Operation> operations;
    operations.swap(recorded_);
    paint(operations, 0, operations.size());
    operations.clear();
    recorded_.swap(operations); // keeps its capacity
    cachedKeys_.clear();
}

void Raster::paint(const std::vector<Operation>& operations, size_t begin, size_t end)
{
    using Kind = Operation::Kind;
    for (size_t i = begin; i < end; ++i) {
        const Operation& operation = operations[i];
        switch (operation.kind) {
        case Kind::Clear:
            // A clear and the kept painting after it give the kept picture, and the image
            // differs from that only where it was painted over since.
            if (i + 1 < end && operations[i + 1].kind == Kind::BeginCached &&
                isKept(operations[i + 1])) {
                clearToKeptNow();
                i = operations[i + 1].end;
            } else {
                clearNow();
            }
            break;
        case Kind::Line:
            lineNow(operation);
            break;
        case Kind::Circle:
            circleNow(operation);
            break;
        case Kind::FloodFill:
            floodFillNow(operation);
            break;
        case Kind::BeginCached:
            paintCachedNow(operations, i);
            i = operation.end;
            break;
        case Kind::EndCached:
            break;
        }
    }
}

void Raster::touched(const PaintedArea& area)
{
    if (area.isEmpty())
        return;
    dirty_.add(area);
    touched_.add(area);
    overKept_.add(area);
}

QRegion Raster::takeChanged()
{
    paintRecorded();
    endPainting();
    // A clear and a repainting of the same marks touch much and change little.
    const PaintedArea changed = differingArea(image_, taken_, touched_);
    copyArea(image_, taken_, changed);
    touched_.clear();
    return changed.region();
}

void Raster::clear()
{
    // The clear leaves the background alone on the image, so what was recorded since it
    // was last painted need not be painted at all.
    if (recordingCached_ == 0) {
        recorded_.clear();
        cachedKeys_.clear();
    }
    record(Operation::Kind::Clear);
}

void Raster::clearNow()
{
    // The background differs from the kept picture where that painting is.
    overKept_ = kept_.area;
    if (dirty_.isEmpty())
        return;
    endPainting();
    copyArea(background_, image_, dirty_);
    touched_.add(dirty_);
    dirty_.clear();
}

void Raster::clearToKeptNow()
{
    endPainting();
    copyArea(kept_.pixels, image_, overKept_);
    touched_.add(overKept_);
    overKept_.clear();
    dirty_ = kept_.area;
}

std::vector<double> Raster::keyWithSettings(const std::vector<double>& key) const
{
    std::vector<double> full{double(drawWidth_), double(fillStyle_), double(fillColor_)};
    full.insert(full.end(), key.begin(), key.end());
    return full;
}

void Raster::paintCached(const std::vector<double>& key, const std::function<void()>& paint)
{
    Operation& open = record(Operation::Kind::BeginCached);
    const size_t begin = recorded_.size() - 1; // record may have painted what came before
    open.cached = cachedKeys_.size();
    cachedKeys_.push_back(keyWithSettings(key));
    ++recordingCached_;
    paint();
    --recordingCached_;
    recorded_[begin].end = recorded_.size();
    record(Operation::Kind::EndCached);
}

void Raster::paintCachedNow(const std::vector<Operation>& operations, size_t begin)
{
    const Operation& open = operations[begin];
    // Only on a clean image is what the painting leaves a function of its key.
    if (!dirty_.isEmpty()) {
        lastCleanKey_.clear();
        paint(operations, begin + 1, open.end);
        return;
    }
    const std::vector<double>& key = cachedKeys_[open.cached];
    if (isKept(open)) {
        endPainting();
        copyArea(kept_.pixels, image_, kept_.area);
        touched(kept_.area);
        overKept_.clear();
        return;
    }
    paint(operations, begin + 1, open.end);
    if (key != lastCleanKey_) {
        lastCleanKey_ = key;
        return;
    }
    // The second time in a row: likely to come again, so keep it.
    endPainting();
    if (kept_.pixels.isNull())
        kept_.pixels = background_.copy();
    else
        copyArea(background_, kept_.pixels, kept_.area);
    // Everything else the painting touched came out as the background.
    dirty_ = differingArea(image_, background_, dirty_);
    kept_.area = dirty_;
    copyArea(image_, kept_.pixels, kept_.area);
    kept_.key = key;
    overKept_.clear();
    lastCleanKey_.clear();
}

bool Raster::isKept(const Operation& beginCached) const
{
    return !kept_.key.empty() && kept_.key == cachedKeys_[beginCached.cached];
}

void Raster::line(float x1, float y1, float x2, float y2, int color)
{
    Operation& line = record(Operation::Kind::Line);
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.color = color;
}

void Raster::lineNow(const Operation& line)
{
    double ax = line.x1, ay = line.y1, bx = line.x2, by = line.y2;
    if (!finite({ax, ay, bx, by}))
        return;
    const double margin = line.drawWidth + 2.0;
    if (!clipSegment(ax, ay, bx, by, -margin, -margin, width + margin, height + margin))
        return;
    QPen pen{QColor::fromRgb(paletteRgb(line.color))};
    pen.setWidth(line.drawWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainter& p = painter();
    p.setPen(pen);
    p.drawLine(QPointF(ax, ay), QPointF(bx, by));
    // The pen reaches half its width from the segment, and the painter rounds.
    marks_.clear();
    marks_.addSegment(ax, ay, bx, by, line.drawWidth / 2.0 + 2);
    touched(marks_);
}

void Raster::circle(float x, float y, float r, int color)
{
    Operation& circle = record(Operation::Kind::Circle);
    circle.x1 = x;
    circle.y1 = y;
    circle.x2 = r;
    circle.color = color;
}

void Raster::circleNow(const Operation& circle)
{
    const double x = circle.x1, y = circle.y1, r = circle.x2;
    if (!finite({x, y, r}) || r < 0 || std::fabs(x) > 1e6 || std::fabs(y) > 1e6 || r > 1e6)
        return;
    QPen pen{QColor::fromRgb(paletteRgb(circle.color))};
    pen.setWidth(circle.drawWidth);
    QPainter& p = painter();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush); // areas come only from flood fills
    p.drawEllipse(QPointF(x, y), r, r);
    // The pen reaches half its width either side of the outline, and the painter rounds
    // and flattens the curve by less than a thousandth of the radius.
    marks_.clear();
    marks_.addRing(x, y, r, circle.drawWidth / 2.0 + 2 + r / 1000.0);
    touched(marks_);
}

void Raster::floodFill(int x, int y, int borderColor)
{
    if (fillStyle_ != FillStyle::Solid)
        return;
    Operation& fill = record(Operation::Kind::FloodFill);
    fill.x1 = x;
    fill.y1 = y;
    fill.color = borderColor;
}

void Raster::floodFillNow(const Operation& fill)
{
    endPainting();
    const QPoint seed(int(fill.x1), int(fill.y1));
    if (filler_.fill(image_, seed, paletteRgb(fill.color), paletteRgb(fill.fillColor)).isEmpty())
        return;
    marks_.clear();
    for (const FloodFiller::Span& span : filler_.spans())
        marks_.addRow(span.y, span.left, span.right);
    touched(marks_);
}

void Raster::imageToBackground()
{
    paintRecorded();
    endPainting();
    background_ = image_.copy();
    // The image equals the new background, and a clear restores it.
    dirty_.clear();
    kept_ = Kept{};
    lastCleanKey_.clear();
}
