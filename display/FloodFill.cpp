#include "FloodFill.h"

#include <algorithm>

QRect floodFill(QImage& image, QPoint seed, QRgb border, QRgb fill)
{
    FloodFiller filler;
    return filler.fill(image, seed, border, fill);
}

namespace
{

// Sets or clears the bits left to right of one row of marks, a word at a time.
void markRun(std::uint64_t* marks, int left, int right, bool set)
{
    for (int word = left >> 6; word <= right >> 6; ++word) {
        const int from = std::max(left, word * 64) & 63;
        const int to = std::min(right, word * 64 + 63) & 63;
        const std::uint64_t mask = (~std::uint64_t{0} >> (63 - to)) & (~std::uint64_t{0} << from);
        if (set)
            marks[word] |= mask;
        else
            marks[word] &= ~mask;
    }
}

} // namespace

// A scan-line seed fill: each popped segment explores one row next to a painted run,
// paints the open runs it finds there and pushes their own neighbours; the parts of a
// run that stick out beyond its parent are explored back towards the parent's row too.
// Every pixel is read a small, fixed number of times and written once.
QRect FloodFiller::fill(QImage& image, QPoint seed, QRgb border, QRgb fill)
{
    spans_.clear();
    if (image.depth() != 32 || !image.rect().contains(seed))
        return {};
    const int width = image.width();
    const int height = image.height();
    uchar* const bits = image.bits(); // detaches once, before any row is read
    const qsizetype stride = image.bytesPerLine();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };

    // When the fill colour is the border colour, painted pixels bound the fill by
    // themselves; otherwise painted pixels are told from earlier ones of the fill colour.
    const bool tracksPainted = fill != border;
    if (tracksPainted) {
        const int words = (width + 63) / 64;
        if (words != wordsPerRow_ || painted_.size() != size_t(words) * size_t(height)) {
            wordsPerRow_ = words;
            painted_.assign(size_t(words) * size_t(height), 0);
        }
    }
    const auto paintedBits = [&](int y) { return painted_.data() + size_t(y) * wordsPerRow_; };
    const auto open = [&](const QRgb* line, const std::uint64_t* marks, int x) {
        const QRgb p = line[x];
        if (p == border)
            return false;
        return p != fill || !tracksPainted || !((marks[x >> 6] >> (x & 63)) & 1u);
    };
    const auto paint = [&](int y, int left, int right) {
        QRgb* line = row(y);
        std::fill(line + left, line + right + 1, fill);
        if (tracksPainted)
            markRun(paintedBits(y), left, right, true);
        spans_.push_back({y, left, right});
    };
    const auto push = [&](int y, int left, int right, int dy) {
        if (y + dy >= 0 && y + dy < height)
            stack_.push_back({y, left, right, dy});
    };

    if (!open(row(seed.y()), tracksPainted ? paintedBits(seed.y()) : nullptr, seed.x()))
        return {};
    stack_.clear();
    // The seed's row is explored from the row below it, and the row below from the seed.
    push(seed.y(), seed.x(), seed.x(), 1);
    push(seed.y() + 1, seed.x(), seed.x(), -1);
    while (!stack_.empty()) {
        const Segment s = stack_.back();
        stack_.pop_back();
        const int y = s.y + s.dy;
        const int dy = s.dy;
        const QRgb* line = row(y);
        const std::uint64_t* marks = tracksPainted ? paintedBits(y) : nullptr;
        int x = s.left;
        int left = 0;
        if (open(line, marks, x)) {
            // The run through the parent's left end may reach beyond it to the left.
            left = x;
            while (left > 0 && open(line, marks, left - 1))
                --left;
            if (left < s.left)
                push(y, left, s.left - 1, -dy);
            ++x;
        } else {
            ++x;
            while (x <= s.right && !open(line, marks, x))
                ++x;
            if (x > s.right)
                continue;
            left = x++;
        }
        for (;;) {
            while (x < width && open(line, marks, x))
                ++x;
            const int right = x - 1;
            paint(y, left, right);
            push(y, left, right, dy);
            if (right > s.right)
                push(y, s.right + 1, right, -dy);
            // x is closed (or past the edge); look for the next open run above the parent.
            ++x;
            while (x <= s.right && !open(line, marks, x))
                ++x;
            if (x > s.right)
                break;
            left = x++;
        }
    }

    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (const Span& span : spans_) {
        minX = std::min(minX, span.left);
        maxX = std::max(maxX, span.right);
        minY = std::min(minY, span.y);
        maxY = std::max(maxY, span.y);
        if (tracksPainted)
            markRun(paintedBits(span.y), span.left, span.right, false);
    }
    if (maxX < 0)
        return {};
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}
