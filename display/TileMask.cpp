#include "TileMask.h"

#include <algorithm>
#include <cmath>

TileMask::TileMask(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      columns_((width_ + tileSize - 1) / tileSize), rows_((height_ + tileSize - 1) / tileSize),
      wordsPerRow_((columns_ + 63) / 64), words_(size_t(wordsPerRow_) * size_t(rows_), 0)
{
}

bool TileMask::isEmpty() const
{
    return empty_;
}

void TileMask::clear()
{
    if (!empty_)
        std::fill(words_.begin(), words_.end(), 0);
    empty_ = true;
}

void TileMask::merge(const TileMask& other)
{
    if (other.empty_ || other.words_.size() != words_.size())
        return;
    for (size_t i = 0; i < words_.size(); ++i)
        words_[i] |= other.words_[i];
    empty_ = false;
}

void TileMask::intersect(const TileMask& other)
{
    if (empty_)
        return;
    bool any = false;
    for (size_t i = 0; i < words_.size(); ++i) {
        words_[i] &= i < other.words_.size() ? other.words_[i] : 0;
        any = any || words_[i];
    }
    empty_ = !any;
}

void TileMask::subtract(const TileMask& other)
{
    if (empty_ || other.empty_)
        return;
    bool any = false;
    for (size_t i = 0; i < words_.size(); ++i) {
        words_[i] &= i < other.words_.size() ? ~other.words_[i] : ~std::uint64_t{0};
        any = any || words_[i];
    }
    empty_ = !any;
}

void TileMask::markColumns(int tileRow, int leftPixel, int rightPixel)
{
    leftPixel = std::max(leftPixel, 0);
    rightPixel = std::min(rightPixel, width_ - 1);
    if (leftPixel > rightPixel || tileRow < 0 || tileRow >= rows_)
        return;
    std::uint64_t* words = rowWords(tileRow);
    const int first = leftPixel / tileSize, last = rightPixel / tileSize;
    for (int word = first >> 6; word <= last >> 6; ++word) {
        const int from = std::max(first, word * 64) & 63;
        const int to = std::min(last, word * 64 + 63) & 63;
        words[word] |= (~std::uint64_t{0} >> (63 - to)) & (~std::uint64_t{0} << from);
    }
    empty_ = false;
}

void TileMask::markRect(const QRect& pixels)
{
    const QRect r = pixels.intersected(QRect(0, 0, width_, height_));
    if (r.isEmpty())
        return;
    for (int t = r.top() / tileSize; t <= r.bottom() / tileSize; ++t)
        markColumns(t, r.left(), r.right());
}

void TileMask::markRun(int y, int left, int right)
{
    if (y >= 0 && y < height_)
        markColumns(y / tileSize, left, right);
}

namespace
{

// Pixel columns whose centres lie in [from, to]; widened by one on each side so that
// rounding in the painter never reaches past them.
int firstColumn(double from)
{
    return int(std::floor(from - 0.5)) - 1;
}
int lastColumn(double to)
{
    return int(std::ceil(to - 0.5)) + 1;
}

// Large enough to hold any canvas coordinate, small enough to stay exact in an int.
bool sane(double v)
{
    return std::isfinite(v) && std::fabs(v) < 1e7;
}

} // namespace

void TileMask::markSegment(double ax, double ay, double bx, double by, double reach)
{
    if (!sane(ax) || !sane(ay) || !sane(bx) || !sane(by) || !sane(reach))
        return;
    reach = std::fabs(reach);
    const int firstRow = std::max(0, int(std::floor(std::min(ay, by) - reach - 0.5)) - 1);
    const int lastRow = std::min(height_ - 1, int(std::ceil(std::max(ay, by) + reach - 0.5)) + 1);
    for (int t = firstRow / tileSize; t <= lastRow / tileSize && t < rows_; ++t) {
        // The part of the segment that lies within reach of the pixel centres of this
        // row of tiles, in y; its x extent, widened by the reach, holds every pixel.
        const double y0 = top(t) + 0.5 - reach, y1 = bottom(t) + 0.5 + reach;
        double xMin = 0, xMax = 0;
        if (ay == by) {
            if (ay < y0 || ay > y1)
                continue;
            xMin = std::min(ax, bx);
            xMax = std::max(ax, bx);
        } else {
            const double t0 = std::clamp((y0 - ay) / (by - ay), 0.0, 1.0);
            const double t1 = std::clamp((y1 - ay) / (by - ay), 0.0, 1.0);
            const double x0 = ax + (bx - ax) * t0, x1 = ax + (bx - ax) * t1;
            const double ya = ay + (by - ay) * t0, yb = ay + (by - ay) * t1;
            if (std::max(ya, yb) < y0 - 1 || std::min(ya, yb) > y1 + 1)
                continue;
            xMin = std::min(x0, x1);
            xMax = std::max(x0, x1);
        }
        markColumns(t, firstColumn(xMin - reach), lastColumn(xMax + reach));
    }
}

void TileMask::markRing(double cx, double cy, double inner, double outer)
{
    if (!sane(cx) || !sane(cy) || !sane(inner) || !sane(outer) || outer < 0)
        return;
    const int firstRow = std::max(0, int(std::floor(cy - outer - 0.5)) - 1);
    const int lastRow = std::min(height_ - 1, int(std::ceil(cy + outer - 0.5)) + 1);
    for (int t = firstRow / tileSize; t <= lastRow / tileSize && t < rows_; ++t) {
        // Distances from the centre to the nearest and farthest pixel centre rows here.
        const double y0 = top(t) + 0.5, y1 = bottom(t) + 0.5;
        const double nearest = cy < y0 ? y0 - cy : cy > y1 ? cy - y1 : 0.0;
        const double farthest = std::max(std::fabs(y0 - cy), std::fabs(y1 - cy));
        if (nearest > outer)
            continue;
        const double outerHalf = std::sqrt(outer * outer - nearest * nearest);
        if (inner > farthest) {
            // The hole spans every row here: the ring shows as two runs.
            const double innerHalf = std::sqrt(inner * inner - farthest * farthest);
            markColumns(t, firstColumn(cx - outerHalf), lastColumn(cx - innerHalf));
            markColumns(t, firstColumn(cx + innerHalf), lastColumn(cx + outerHalf));
        } else {
            markColumns(t, firstColumn(cx - outerHalf), lastColumn(cx + outerHalf));
        }
    }
}

QRegion TileMask::region() const
{
    std::vector<QRect> rects;
    forEachRun([&](const QRect& r) { rects.push_back(r); });
    QRegion region;
    // Runs come row by row, left to right, without overlaps: the banded order a region
    // takes as it is.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

int TileMask::markedTiles() const
{
    int n = 0;
    for (const std::uint64_t w : words_)
        n += __builtin_popcountll(w);
    return n;
}
