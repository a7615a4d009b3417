#include "FloodFill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

// Pixels already painted by this fill. Needed because the area may hold pixels of the
// fill colour before the fill starts; they must not be visited twice.
class VisitedRows
{
public:
    VisitedRows(int width, int height)
        : wordsPerRow_((width + 63) / 64), bits_(static_cast<size_t>(wordsPerRow_) * height, 0)
    {
    }
    bool test(int x, int y) const { return (word(x, y) >> (x & 63)) & 1u; }
    void setSpan(int y, int x0, int x1)
    {
        for (int x = x0; x <= x1; ++x)
            word(x, y) |= std::uint64_t{1} << (x & 63);
    }

private:
    std::uint64_t& word(int x, int y)
    {
        return bits_[static_cast<size_t>(y) * wordsPerRow_ + (x >> 6)];
    }
    std::uint64_t word(int x, int y) const
    {
        return bits_[static_cast<size_t>(y) * wordsPerRow_ + (x >> 6)];
    }
    int wordsPerRow_;
    std::vector<std::uint64_t> bits_;
};

} // namespace

QRect floodFill(QImage& image, QPoint seed, QRgb border, QRgb fill)
{
    if (image.depth() != 32 || !image.rect().contains(seed))
        return {};
    const int width = image.width();
    const int height = image.height();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); };
    if (row(seed.y())[seed.x()] == border)
        return {};

    // When the fill colour is the border colour, painted pixels bound the fill by
    // themselves; otherwise remember them.
    const bool needVisited = fill != border;
    VisitedRows visited(needVisited ? width : 0, needVisited ? height : 0);
    const auto open = [&](const QRgb* line, int x, int y) {
        return line[x] != border && !(needVisited && visited.test(x, y));
    };

    int minX = width, maxX = -1, minY = height, maxY = -1;
    std::vector<QPoint> stack;
    stack.reserve(256);
    stack.push_back(seed);
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb* line = row(p.y());
        if (!open(line, p.x(), p.y()))
            continue;
        int left = p.x();
        while (left > 0 && open(line, left - 1, p.y()))
            --left;
        int right = p.x();
        while (right + 1 < width && open(line, right + 1, p.y()))
            ++right;
        std::fill(line + left, line + right + 1, fill);
        if (needVisited)
            visited.setSpan(p.y(), left, right);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());

        // Seed each run of open pixels directly above and below the span.
        for (const int ny : {p.y() - 1, p.y() + 1}) {
            if (ny < 0 || ny >= height)
                continue;
            const QRgb* next = row(ny);
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool o = open(next, x, ny);
                if (o && !inRun)
                    stack.emplace_back(x, ny);
                inRun = o;
            }
        }
    }
    if (maxX < 0)
        return {};
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}
