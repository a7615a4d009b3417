#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

// Which pixels of an image a painting may have touched: for every row, which of its
// 16-pixel columns. Shapes are marked row by row with a reach, the pixels the pen or the
// painter's rounding may reach beyond the shape's own geometry, so a long thin line marks
// a thin band along itself, never its bounding box.
class PaintedArea
{
public:
    static constexpr int columnWidth = 16;

    PaintedArea(int width, int height);

    bool isEmpty() const { return bottom_ < top_; }
    void clear();
    void add(const PaintedArea& other);

    // Each mark is clipped to the image.
    void addRow(int y, int left, int right); // pixels left to right of row y
    // Pixels within reach of the segment from (ax, ay) to (bx, by).
    void addSegment(double ax, double ay, double bx, double by, double reach);
    // Pixels between r - reach and r + reach from (cx, cy).
    void addRing(double cx, double cy, double r, double reach);

    // Calls visit(y, left, right) for each run of marked columns of a row, clipped to the
    // image, top to bottom.
    template <class Visit> void forEachRun(Visit&& visit) const;
    // The marked pixels as rectangles of up to 8 rows.
    QRegion region() const;

private:
    void markColumns(int y, double left, double right);

    int width_, height_;
    std::vector<std::uint64_t> rows_; // bit c: pixels c * 16 to c * 16 + 15 of the row
    // The rows that may have marks: most areas are a few rows of the image, and every
    // operation on an area visits only these.
    int top_, bottom_;
};

// Copies the pixels of area from one image to another of the same size and 32-bit format.
void copyArea(const QImage& from, QImage& to, const PaintedArea& area);
// The columns of area where two such images differ.
PaintedArea differingArea(const QImage& a, const QImage& b, const PaintedArea& area);

// Pixels of view within reach of the segment, as a chain of small boxes along it.
QRegion segmentRegion(double ax, double ay, double bx, double by, double reach, const QRect& view);

template <class Visit> void PaintedArea::forEachRun(Visit&& visit) const
{
    for (int y = top_; y <= bottom_; ++y) {
        std::uint64_t bits = rows_[size_t(y)];
        while (bits) {
            const int first = __builtin_ctzll(bits);
            const std::uint64_t run = ~(bits >> first); // zero over the run's columns
            const int end = run == 0 ? 64 : first + __builtin_ctzll(run);
            visit(y, first * columnWidth, std::min(width_, end * columnWidth) - 1);
            bits = end >= 64 ? 0 : bits & (~std::uint64_t{0} << end);
        }
    }
}
