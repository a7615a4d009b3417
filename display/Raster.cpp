#include "Raster.h"

#include "FloodFill.h"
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
}

Raster::~Raster()
{
    endPainting();
}

const QImage& Raster::image()
{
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

void Raster::touched(const QRect& rect)
{
    const QRect r = rect.intersected(image_.rect());
    if (r.isEmpty())
        return;
    paintedSinceClear_ |= r;
    if (changed_)
        changed_(r);
}

void Raster::clear()
{
    // Only the part painted since the last clear can differ from the background.
    if (paintedSinceClear_.isEmpty())
        return;
    endPainting();
    const QRect r = paintedSinceClear_;
    const int bytes = r.width() * 4;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* from = background_.constScanLine(y) + r.left() * 4;
        auto* to = image_.scanLine(y) + r.left() * 4;
        std::copy(from, from + bytes, to);
    }
    paintedSinceClear_ = QRect();
    if (changed_)
        changed_(r);
}

void Raster::line(float x1, float y1, float x2, float y2, int color)
{
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!finite({ax, ay, bx, by}))
        return;
    const double margin = drawWidth_ + 2.0;
    if (!clipSegment(ax, ay, bx, by, -margin, -margin, width + margin, height + margin))
        return;
    QPen pen{QColor::fromRgb(paletteRgb(color))};
    pen.setWidth(drawWidth_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainter& p = painter();
    p.setPen(pen);
    p.drawLine(QPointF(ax, ay), QPointF(bx, by));
    const int grow = drawWidth_ / 2 + 2;
    touched(QRect(QPoint(static_cast<int>(std::floor(std::min(ax, bx))),
                         static_cast<int>(std::floor(std::min(ay, by)))),
                  QPoint(static_cast<int>(std::ceil(std::max(ax, bx))),
                         static_cast<int>(std::ceil(std::max(ay, by)))))
                .adjusted(-grow, -grow, grow, grow));
}

void Raster::circle(float x, float y, float r, int color)
{
    if (!finite({x, y, r}) || r < 0 || std::fabs(x) > 1e6 || std::fabs(y) > 1e6 || r > 1e6)
        return;
    QPen pen{QColor::fromRgb(paletteRgb(color))};
    pen.setWidth(drawWidth_);
    QPainter& p = painter();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush); // areas come only from flood fills
    p.drawEllipse(QPointF(x, y), static_cast<double>(r), static_cast<double>(r));
    const int grow = drawWidth_ / 2 + 2;
    touched(QRect(static_cast<int>(std::floor(x - r)), static_cast<int>(std::floor(y - r)),
                  static_cast<int>(std::ceil(2 * r)) + 1, static_cast<int>(std::ceil(2 * r)) + 1)
                .adjusted(-grow, -grow, grow, grow));
}

void Raster::floodFill(int x, int y, int borderColor)
{
    if (fillStyle_ != FillStyle::Solid)
        return;
    endPainting();
    touched(::floodFill(image_, QPoint(x, y), paletteRgb(borderColor), paletteRgb(fillColor_)));
}

void Raster::imageToBackground()
{
    endPainting();
    background_ = image_.copy();
    // From now on a clear has to restore everything the new background differs from white
    // in; the image equals the background, so nothing is dirty yet.
    paintedSinceClear_ = QRect();
}
