#include "Raster.h"

#include "FloodFill.h"
#include "ImageMemory.h"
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
    : image_(imageOnLargePages(width, height, QImage::Format_RGB32)),
      background_(imageOnLargePages(width, height, QImage::Format_RGB32))
{
    image_.fill(paletteRgb(White));
    background_.fill(paletteRgb(White));
}

Raster::~Raster()
{
    endPainting();
}

const QImage& Raster::image()
{
    settle();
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
    }
    return *painter_;
}

void Raster::endPainting()
{
    painter_.reset();
}

void Raster::changed()
{
    if (listener_)
        listener_();
}

void Raster::painted(const TileMask& tiles)
{
    sinceBase_.merge(tiles);
    changedSinceTaken_.merge(tiles);
    changed();
}

void Raster::takeChanged(TileMask& into)
{
    settle();
    into.merge(changedSinceTaken_);
    changedSinceTaken_.clear();
}

void Raster::copyTiles(const TileMask& tiles, const QImage& from)
{
    const uchar* source = from.constBits();
    uchar* target = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    tiles.forEachRun([&](const QRect& r) {
        const qsizetype start = r.top() * stride + r.left() * 4;
        const int bytes = r.width() * 4;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const qsizetype offset = start + (y - r.top()) * stride;
            std::copy(source + offset, source + offset + bytes, target + offset);
        }
    });
    changedSinceTaken_.merge(tiles);
}

bool Raster::isClean() const
{
    return clearPending_ || (!onLayer_ && sinceBase_.isEmpty());
}

void Raster::clear()
{
    if (isClean())
        return;
    // Carried out by the next read or painting; the widget reads soon after the handler.
    endPainting();
    clearPending_ = true;
    changed();
}

void Raster::settle()
{
    if (!clearPending_)
        return;
    clearPending_ = false;
    endPainting();
    // Only the tiles painted since the base, and the layer's own, differ from the
    // background.
    if (onLayer_)
        sinceBase_.merge(layer_.tiles);
    copyTiles(sinceBase_, background_);
    sinceBase_.clear();
    onLayer_ = false;
}

std::vector<double> Raster::keyWithSettings(const std::vector<double>& key) const
{
    std::vector<double> full{double(drawWidth_), double(fillStyle_), double(fillColor_)};
    full.insert(full.end(), key.begin(), key.end());
    return full;
}

void Raster::paintFromClean(const std::vector<double>& key, const std::function<void()>& paint)
{
    if (!isClean()) {
        paint();
        return;
    }
    std::vector<double> full = keyWithSettings(key);
    if (layer_.saved && layer_.backgroundGeneration == backgroundGeneration_ &&
        layer_.key == full) {
        endPainting();
        // What differs from the layer's picture: the tiles painted since, and, unless the
        // image was on the layer, the layer's own tiles.
        TileMask fromLayer = sinceBase_;
        if (!onLayer_ || !clearPending_)
            fromLayer.merge(layer_.tiles);
        TileMask fromBackground = fromLayer;
        fromLayer.intersect(layer_.tiles);
        fromBackground.subtract(layer_.tiles);
        copyTiles(fromBackground, background_);
        copyTiles(fromLayer, layer_.pixels);
        sinceBase_.clear();
        onLayer_ = true;
        clearPending_ = false;
        drawWidth_ = layer_.drawWidth;
        fillStyle_ = layer_.fillStyle;
        fillColor_ = layer_.fillColor;
        changed();
        return;
    }
    settle();
    paint();
    if (full == lastCleanKey_) {
        // The second time in a row: likely to come again, so keep it.
        endPainting();
        if (layer_.pixels.isNull())
            layer_.pixels = imageOnLargePages(width, height, QImage::Format_RGB32);
        layer_.tiles.clear();
        layer_.tiles.merge(sinceBase_);
        const uchar* source = image_.constBits();
        uchar* target = layer_.pixels.bits();
        const qsizetype stride = image_.bytesPerLine();
        sinceBase_.forEachRun([&](const QRect& r) {
            const int bytes = r.width() * 4;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const qsizetype offset = y * stride + r.left() * 4;
                std::copy(source + offset, source + offset + bytes, target + offset);
            }
        });
        layer_.saved = true;
        layer_.backgroundGeneration = backgroundGeneration_;
        layer_.key = std::move(full);
        layer_.drawWidth = drawWidth_;
        layer_.fillStyle = fillStyle_;
        layer_.fillColor = fillColor_;
        sinceBase_.clear();
        onLayer_ = true;
        lastCleanKey_.clear();
        return;
    }
    lastCleanKey_ = std::move(full);
}

void Raster::line(float x1, float y1, float x2, float y2, int color)
{
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!finite({ax, ay, bx, by}))
        return;
    const double margin = drawWidth_ + 2.0;
    if (!clipSegment(ax, ay, bx, by, -margin, -margin, width + margin, height + margin))
        return;
    settle();
    QPen pen{QColor::fromRgb(paletteRgb(color))};
    pen.setWidth(drawWidth_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainter& p = painter();
    p.setPen(pen);
    p.drawLine(QPointF(ax, ay), QPointF(bx, by));
    // The pen reaches half its width from the segment, and the painter rounds.
    marks_.clear();
    marks_.markSegment(ax, ay, bx, by, drawWidth_ / 2.0 + 2);
    painted(marks_);
}

void Raster::circle(float x, float y, float r, int color)
{
    if (!finite({x, y, r}) || r < 0 || std::fabs(x) > 1e6 || std::fabs(y) > 1e6 || r > 1e6)
        return;
    settle();
    QPen pen{QColor::fromRgb(paletteRgb(color))};
    pen.setWidth(drawWidth_);
    QPainter& p = painter();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush); // areas come only from flood fills
    p.drawEllipse(QPointF(x, y), static_cast<double>(r), static_cast<double>(r));
    // The pen reaches half its width either side of the outline, and the painter rounds
    // and flattens the curve by less than a thousandth of the radius.
    const double reach = drawWidth_ / 2.0 + 2 + r / 1000.0;
    marks_.clear();
    marks_.markRing(x, y, r - reach, r + reach);
    painted(marks_);
}

void Raster::floodFill(int x, int y, int borderColor)
{
    if (fillStyle_ != FillStyle::Solid)
        return;
    settle();
    endPainting();
    if (filler_.fill(image_, QPoint(x, y), paletteRgb(borderColor), paletteRgb(fillColor_))
            .isEmpty())
        return;
    marks_.clear();
    for (const FloodFiller::Span& span : filler_.spans())
        marks_.markRun(span.y, span.left, span.right);
    painted(marks_);
}

void Raster::imageToBackground()
{
    settle();
    endPainting();
    background_ = imageOnLargePages(width, height, QImage::Format_RGB32);
    std::copy(image_.constBits(), image_.constBits() + image_.sizeInBytes(), background_.bits());
    ++backgroundGeneration_;
    // From now on a clear has to restore everything the new background differs from white
    // in; the image equals the background, so nothing is dirty yet.
    sinceBase_.clear();
    onLayer_ = false;
}
