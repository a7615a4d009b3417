#pragma once

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

// Which 16 x 16 tiles of an image are marked: where the image may differ from its
// background, or what the widget has yet to repaint. Marking is conservative: the shapes
// are given with a reach, and every tile within reach is marked.
class TileMask
{
public:
    static constexpr int tileSize = 16;

    TileMask(int width, int height);

    bool isEmpty() const;
    void clear();
    void merge(const TileMask& other);     // marks what other marks too
    void intersect(const TileMask& other); // keeps what other marks too
    void subtract(const TileMask& other);  // drops what other marks

    // Each mark is clipped to the image.
    void markRect(const QRect& pixels);
    void markRun(int y, int left, int right); // pixels left to right of row y
    // Every pixel whose centre lies within reach of the segment.
    void markSegment(double ax, double ay, double bx, double by, double reach);
    // Every pixel whose centre lies between inner and outer from (cx, cy).
    void markRing(double cx, double cy, double inner, double outer);

    // Calls visit(QRect) with each run of marked tiles in a row of tiles, top to bottom
    // and left to right, clipped to the image.
    template <class Visit> void forEachRun(Visit&& visit) const;
    // The marked pixels as a region of such runs.
    QRegion region() const;
    int markedTiles() const;

private:
    std::uint64_t* rowWords(int tileRow) { return &words_[size_t(tileRow) * wordsPerRow_]; }
    const std::uint64_t* rowWords(int tileRow) const
    {
        return &words_[size_t(tileRow) * wordsPerRow_];
    }
    void markColumns(int tileRow, int leftPixel, int rightPixel);
    // The pixel rows of tile row t.
    int top(int t) const { return t * tileSize; }
    int bottom(int t) const { return std::min(height_, (t + 1) * tileSize) - 1; }

    int width_, height_;
    int columns_, rows_;
    int wordsPerRow_;
    std::vector<std::uint64_t> words_;
    bool empty_ = true;
};

template <class Visit> void TileMask::forEachRun(Visit&& visit) const
{
    if (empty_)
        return;
    for (int t = 0; t < rows_; ++t) {
        const std::uint64_t* words = rowWords(t);
        // The first column at or after from whose bit is set (or clear), a word at a time.
        const auto next = [&](int from, bool set) {
            for (int w = from >> 6; w < wordsPerRow_; ++w) {
                std::uint64_t bits = set ? words[w] : ~words[w];
                if (w == from >> 6)
                    bits &= ~std::uint64_t{0} << (from & 63);
                if (bits)
                    return std::min(columns_, w * 64 + __builtin_ctzll(bits));
            }
            return columns_;
        };
        for (int first = next(0, true); first < columns_;) {
            const int end = next(first, false);
            visit(QRect(QPoint(first * tileSize, top(t)),
                        QPoint(std::min(width_, end * tileSize) - 1, bottom(t))));
            first = end < columns_ ? next(end, true) : columns_;
        }
    }
}
