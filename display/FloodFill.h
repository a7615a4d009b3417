#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

// Fills, with fill, the 4-connected area of image that holds the seed and is bounded by
// pixels of exactly the colour border. Paints nothing when the seed lies outside the
// image or already has the border colour. Works on 32-bit images (RGB32 or ARGB32) and
// compares whole pixel values. Returns the bounding rectangle of the painted pixels
// (empty when nothing was painted).
QRect floodFill(QImage& image, QPoint seed, QRgb border, QRgb fill);

// The same fill with its working memory kept from one fill to the next, so a warm filler
// allocates nothing. It also tells which pixels the last fill painted.
class FloodFiller
{
public:
    // One run of painted pixels in row y, from left to right inclusive.
    struct Span {
        int y;
        int left;
        int right;
    };

    QRect fill(QImage& image, QPoint seed, QRgb border, QRgb fill);
    // The runs the last fill painted, in the order it painted them.
    const std::vector<Span>& spans() const { return spans_; }

private:
    // A run of row y that is painted (or the seed), with the row y + dy still to explore
    // below or above it.
    struct Segment {
        int y;
        int left;
        int right;
        int dy;
    };

    std::vector<Segment> stack_;
    std::vector<Span> spans_;
    // Pixels painted by the current fill, one bit each; needed only because the area may
    // hold pixels of the fill colour before the fill starts. All clear between fills.
    std::vector<std::uint64_t> painted_;
    int wordsPerRow_ = 0;
};
