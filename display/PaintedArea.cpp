/*
 * Each row of the area is a 64-bit word with one bit per column of columnWidth pixels, so marks
 * are coarse and rounded outwards: they may cover more than was painted. Segments, rings and rows
 * are marked through markColumns, which also widens top_ and bottom_, the span of rows that clear,
 * add and region walk. The marks then limit which pixels copyArea copies and differingArea
 * compares, and region turns them into rectangles. segmentRegion keeps no marks and builds its
 * rectangles straight from the segment.
 */
#include "PaintedArea.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr int rowsPerBand = 8;
// The longest side of one box of a chain: each box is one more rectangle to repaint, and
// a diagonal's boxes hold little beside it even so.
constexpr double boxLength = 64;

// Turns away NaN, infinities and magnitudes of 1e7 or more, so the later roundings to int stay in
// range.
bool sane(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::fabs(v) < 1e7; });
}

// Cuts the segment to the part within near; false when nothing of it is.
bool clipToRect(double& ax, double& ay, double& bx, double& by, const QRectF& near)
{
    const double dx = bx - ax, dy = by - ay;
    // The kept part runs from t = from to t = to, with 0 at a and 1 at b; each edge can only
    // narrow it. With ax = -10, bx = 10 and the left edge at 0, p is -20 and q is -10, so from
    // becomes 0.5 and the segment starts at x = 0.
    double from = 0, to = 1;
    const auto keep = [&](double p, double q) { // the t with p * t <= q
        // Parallel to this edge: the segment is wholly inside or wholly outside it, and dividing
        // by p would fail.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        return from <= to;
    };
    if (!keep(-dx, ax - near.left()) || !keep(dx, near.right() - ax) ||
        !keep(-dy, ay - near.top()) || !keep(dy, near.bottom() - ay))
        return false;
    // The new start waits in x0 and y0 because the new end is still worked out from the old ax and
    // ay.
    const double x0 = ax + dx * from, y0 = ay + dy * from;
    bx = ax + dx * to;
    by = ay + dy * to;
    ax = x0;
    ay = y0;
    return true;
}

} // namespace

// An empty area has top_ at height_ and bottom_ at -1, so the first mark sets both through plain
// min and max.
PaintedArea::PaintedArea(int width, int height)
    : width_(width), height_(height), rows_(size_t(std::max(0, height)), 0), top_(height_),
      bottom_(-1)
{
}

void PaintedArea::clear()
{
    if (isEmpty())
        return;
    // Rows outside top_ to bottom_ hold no marks, so clearing costs only the rows in use.
    std::fill(rows_.begin() + top_, rows_.begin() + bottom_ + 1, 0);
    top_ = height_;
    bottom_ = -1;
}

void PaintedArea::add(const PaintedArea& other)
{
    // Rows below this area's height are dropped; an empty other gives -1 here and stops at the
    // next test.
    const int last = std::min(other.bottom_, height_ - 1);
    if (other.top_ > last)
        return;
    for (int y = other.top_; y <= last; ++y)
        rows_[size_t(y)] |= other.rows_[size_t(y)];
    top_ = std::min(top_, other.top_);
    bottom_ = std::max(bottom_, last);
}

void PaintedArea::markColumns(int y, double left, double right)
{
    if (y < 0 || y >= height_ || right < 0 || left > width_ - 1 || left > right)
        return;
    // Clamping happens while the values are still doubles. The two masks then meet in the bits
    // first to last: for 2 and 5, upTo is 63 and the result is 60, bits 2 to 5.
    const int first = int(std::max(0.0, left)) / columnWidth;
    const int last = int(std::min(double(width_ - 1), right)) / columnWidth;
    const std::uint64_t upTo = last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
    rows_[size_t(y)] |= upTo & (~std::uint64_t{0} << first);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
}

void PaintedArea::addRow(int y, int left, int right)
{
    markColumns(y, left, right);
}

void PaintedArea::addSegment(double ax, double ay, double bx, double by, double reach)
{
    if (!sane({ax, ay, bx, by, reach}) || reach < 0)
        return;
    // An end cut off at this margin is more than reach away from every pixel, so clipping loses no
    // marks.
    const QRectF near(-reach - 1, -reach - 1, width_ + 2 * reach + 2, height_ + 2 * reach + 2);
    if (!clipToRect(ax, ay, bx, by, near))
        return;
    // With ay the smaller, ay and by can serve as the bounds of clamp below, which must be in
    // order.
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    // Row y holds the pixels within reach of the part of the segment between y - reach
    // and y + reach, which lies between that part's ends.
    const double slope = by > ay ? (bx - ax) / (by - ay) : 0;
    const int top = int(std::floor(ay - reach));
    const int bottom = int(std::ceil(by + reach));
    for (int y = std::max(0, top); y <= std::min(height_ - 1, bottom); ++y) {
        const double from = std::clamp(y - reach, ay, by);
        const double to = std::clamp(y + reach, ay, by);
        // A level segment has no slope to follow, so its full width counts in every row.
        // Otherwise, from (0, 0) to (10, 10) with reach 1, row 5 takes the part from 4 to 6 and
        // marks pixels 3 to 7.
        const double x0 = by > ay ? ax + (from - ay) * slope : std::min(ax, bx);
        const double x1 = by > ay ? ax + (to - ay) * slope : std::max(ax, bx);
        markColumns(y, std::floor(std::min(x0, x1) - reach), std::ceil(std::max(x0, x1) + reach));
    }
}

void PaintedArea::addRing(double cx, double cy, double r, double reach)
{
    if (!sane({cx, cy, r, reach}) || r < 0 || reach < 0)
        return;
    const double outer = r + reach;
    const double inner = std::max(0.0, r - reach);
    const int top = int(std::floor(cy - outer));
    const int bottom = int(std::ceil(cy + outer));
    for (int y = std::max(0, top); y <= std::min(height_ - 1, bottom); ++y) {
        // The nearest and farthest distance from the centre row within the pixel's row.
        const double dy = std::max(0.0, std::fabs(y - cy) - 0.5);
        // The rounded top and bottom can lie just outside the ring, where the square root would be
        // of a negative number.
        if (dy > outer)
            continue;
        const double half = std::sqrt(outer * outer - dy * dy) + 1;
        const double farDy = std::fabs(y - cy) + 0.5;
        // The row is not wholly within the hole's height, so it gets one unbroken run.
        if (farDy >= inner) {
            markColumns(y, std::floor(cx - half), std::ceil(cx + half));
            continue;
        }
        // Two runs, left and right of the hole.
        const double hole = std::sqrt(inner * inner - farDy * farDy) - 1;
        // The hole is narrowed by a pixel and the outside widened by one. For cx = 100, r = 50,
        // reach = 2 and the centre row, the runs are 47 to 54 and 146 to 153.
        markColumns(y, std::floor(cx - half), std::ceil(cx - hole));
        markColumns(y, std::floor(cx + hole), std::ceil(cx + half));
    }
}

QRegion PaintedArea::region() const
{
    QRegion area;
    if (isEmpty())
        return area;
    for (int band = top_ / rowsPerBand; band * rowsPerBand <= bottom_; ++band) {
        const int firstRow = band * rowsPerBand;
        const int lastRow = std::min(height_, firstRow + rowsPerBand) - 1;
        // The band's rows are merged into one set of columns, giving fewer, larger rectangles that
        // may include unmarked pixels; top and bottom trim the band to its marked rows.
        std::uint64_t bits = 0;
        int top = -1, bottom = -1;
        for (int y = firstRow; y <= lastRow; ++y) {
            if (!rows_[size_t(y)])
                continue;
            bits |= rows_[size_t(y)];
            if (top < 0)
                top = y;
            bottom = y;
        }
        while (bits) {
            const int first = __builtin_ctzll(bits);
            // The lowest zero of the shifted bits ends the run: bits 1100 give first 2 and end 4.
            // run is 0 only when all 64 bits are set, and counting the zeros of 0 is undefined.
            const std::uint64_t run = ~(bits >> first);
            const int end = run == 0 ? 64 : first + __builtin_ctzll(run);
            area += QRect(QPoint(first * columnWidth, top),
                          QPoint(std::min(width_, end * columnWidth) - 1, bottom));
            bits = end >= 64 ? 0 : bits & (~std::uint64_t{0} << end);
        }
    }
    return area;
}

void copyArea(const QImage& from, QImage& to, const PaintedArea& area)
{
    // This stride serves both images, so they must share size and layout, with four bytes a pixel.
    const qsizetype stride = from.bytesPerLine();
    const uchar* source = from.constBits();
    uchar* target = to.bits();
    area.forEachRun([&](int y, int left, int right) {
        const qsizetype offset = y * stride + qsizetype(left) * 4;
        std::memcpy(target + offset, source + offset, size_t(right - left + 1) * 4);
    });
}

PaintedArea differingArea(const QImage& a, const QImage& b, const PaintedArea& area)
{
    PaintedArea differing(a.width(), a.height());
    const qsizetype stride = a.bytesPerLine();
    const uchar* pa = a.constBits();
    const uchar* pb = b.constBits();
    constexpr size_t columnBytes = PaintedArea::columnWidth * 4;
    area.forEachRun([&](int y, int left, int right) {
        const qsizetype start = y * stride + qsizetype(left) * 4;
        // Most of what a clear and a repainting touch comes out the same.
        if (std::memcmp(pa + start, pb + start, size_t(right - left + 1) * 4) == 0)
            return;
        for (int x = left; x <= right; x += PaintedArea::columnWidth) {
            const qsizetype offset = y * stride + qsizetype(x) * 4;
            const size_t bytes = std::min(columnBytes, size_t(right - x + 1) * 4);
            // One differing pixel marks its whole column, so x alone is enough to name it.
            if (std::memcmp(pa + offset, pb + offset, bytes) != 0)
                differing.addRow(y, x, x);
        }
    });
    return differing;
}

QRegion segmentRegion(double ax, double ay, double bx, double by, double reach, const QRect& view)
{
    if (!sane({ax, ay, bx, by, reach}))
        return {};
    // Only the part near the view is worth boxes; the caller's segment may be far longer.
    if (!clipToRect(ax, ay, bx, by,
                    QRectF(view).adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1)))
        return {};
    // The longer axis sets the number of boxes: 150 pixels give 3 boxes of 50, and a single point
    // still gives one.
    const double length = std::max(std::fabs(bx - ax), std::fabs(by - ay));
    const int boxes = std::max(1, int(std::ceil(length / boxLength)));
    QRegion area;
    for (int i = 0; i < boxes; ++i) {
        const double x0 = ax + (bx - ax) * i / boxes, y0 = ay + (by - ay) * i / boxes;
        const double x1 = ax + (bx - ax) * (i + 1) / boxes, y1 = ay + (by - ay) * (i + 1) / boxes;
        const QRect box(QPoint(int(std::floor(std::min(x0, x1) - reach)),
                               int(std::floor(std::min(y0, y1) - reach))),
                        QPoint(int(std::ceil(std::max(x0, x1) + reach)),
                               int(std::ceil(std::max(y0, y1) + reach))));
        area += box.intersected(view);
    }
    return area;
}
