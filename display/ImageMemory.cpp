#include "ImageMemory.h"

#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>
#endif

namespace
{

#if defined(__linux__)

constexpr size_t largePage = size_t{2} << 20;
constexpr size_t smallPage = 4096;

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

#endif

QImage mappedImage(int width, int height, QImage::Format format, bool largePages)
{
#if defined(__linux__)
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || bits <= 0 || width > (1 << 20) || height > (1 << 20))
        return QImage(width, height, format);
    // Rows of whole 32-bit words, as QImage lays them out.
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    const size_t length = (size_t(stride) * size_t(height) + smallPage - 1) / smallPage * smallPage;
    // Map a large page more than needed, then keep just the part from the first large
    // page boundary: the system backs a region with large pages only where it covers them.
    void* mapped = mmap(nullptr, length + largePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return QImage(width, height, format);
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (base + largePage - 1) / largePage * largePage;
    if (aligned > base)
        munmap(mapped, aligned - base);
    const std::uintptr_t end = base + length + largePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* start = reinterpret_cast<void*>(aligned);
    if (largePages)
        madvise(start, length, MADV_HUGEPAGE); // advice only: the image works without it
    auto* mapping = new Mapping{start, length};
    QImage image(static_cast<uchar*>(start), width, height, stride, format, &unmap, mapping);
    if (image.isNull()) {
        unmap(mapping);
        return QImage(width, height, format);
    }
    return image;
#else
    Q_UNUSED(largePages);
    return QImage(width, height, format);
#endif
}

} // namespace

QImage imageOnLargePages(int width, int height, QImage::Format format)
{
    return mappedImage(width, height, format, true);
}

QImage imageOnOwnPages(int width, int height, QImage::Format format)
{
    return mappedImage(width, height, format, false);
}
