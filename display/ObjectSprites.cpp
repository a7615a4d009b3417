#include "ObjectSprites.h"

#include "FigureObjects.h"
#include "ImageMemory.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace
{

// Taking sprites costs about a pass over their pixels; a round takes more once it has
// looked at this many, so the first frames after a change share the work.
constexpr qint64 lookBudget = 200'000;
constexpr QRgb black = 0xff000000u;
constexpr QRgb white = 0xffffffffu;

const QImage* deviceImage(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(device);
}

} // namespace

bool ObjectSprites::settingOf(QPainter& painter, Setting& setting)
{
    const QImage* image = deviceImage(painter);
    if (!image)
        return false;
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) ||
        t.dy() != std::round(t.dy()) || std::fabs(t.dx()) > 1e6 || std::fabs(t.dy()) > 1e6)
        return false;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.backgroundMode() != Qt::TransparentMode || image->devicePixelRatio() != 1.0 ||
        !painter.device() || painter.device()->devicePixelRatio() != 1.0)
        return false;
    setting.deviceSize = image->size();
    setting.deviceFormat = int(format);
    setting.dx = int(t.dx());
    setting.dy = int(t.dy());
    setting.renderHints = int(painter.renderHints());
    setting.dpiX = painter.device()->logicalDpiX();
    setting.dpiY = painter.device()->logicalDpiY();
    setting.layoutDirection = int(painter.layoutDirection());
    return true;
}

void ObjectSprites::begin(QPainter& painter)
{
    usable_ = settingOf(painter, setting_);
    looked_ = 0;
}

void ObjectSprites::paint(QPainter& painter, const FigureObject& object)
{
    if (!usable_) {
        object.paint(painter);
        return;
    }
    Sprite& sprite = sprites_[&object];
    if (sprite.revision != object.revision() || !(sprite.setting == setting_)) {
        sprite = Sprite{};
        sprite.revision = object.revision();
        sprite.setting = setting_;
    }
    if (sprite.kind == Kind::Rects) {
        if (sprite.color != batchColor_)
            finish(painter);
        batchColor_ = sprite.color;
        batch_.insert(batch_.end(), sprite.rects.begin(), sprite.rects.end());
        return;
    }
    finish(painter);
    switch (sprite.kind) {
    case Kind::Picture:
        painter.drawImage(sprite.origin, sprite.picture);
        return;
    case Kind::Rects:
    case Kind::Painted:
        object.paint(painter);
        return;
    case Kind::Unknown:
        object.paint(painter);
        // Taken only for an object painted twice unchanged: one that moves at every step
        // of a drag never is.
        if (++sprite.paints >= 2 && looked_ < lookBudget)
            looked_ += take(painter, object, sprite);
        return;
    }
}

qint64 ObjectSprites::take(QPainter& painter, const FigureObject& object, Sprite& sprite)
{
    sprite.kind = Kind::Painted;
    const Setting& s = sprite.setting;
    const QRect device(QPoint(0, 0), s.deviceSize);
    const QRectF bounds = object.bounds();
    if (!std::isfinite(bounds.x()) || !std::isfinite(bounds.y()) ||
        !std::isfinite(bounds.width()) || !std::isfinite(bounds.height()) ||
        std::fabs(bounds.x()) > 1e6 || std::fabs(bounds.y()) > 1e6 || bounds.width() > 1e6 ||
        bounds.height() > 1e6)
        return 0;
    // The object's bounds on the device, with a margin whose outer ring must stay
    // untouched: an object that reaches it may paint farther than its bounds say.
    const QRect reach = bounds.translated(s.dx, s.dy).toAlignedRect().adjusted(-3, -3, 3, 3);
    const QRect box = reach.intersected(device);
    if (box.isEmpty()) {
        sprite.kind = Kind::Rects; // paints nothing on this device
        return 0;
    }
    const qint64 looked = qint64(box.width()) * box.height();

    const auto format = QImage::Format(s.deviceFormat);
    QImage onBlack = imageOnOwnPages(device.width(), device.height(), format);
    QImage onWhite = imageOnOwnPages(device.width(), device.height(), format);
    if (onBlack.isNull() || onWhite.isNull())
        return looked;
    for (QImage* scratch : {&onBlack, &onWhite}) {
        // The device's resolution, for the fonts a label resolves against it.
        scratch->setDotsPerMeterX(int(std::lround(s.dpiX / 0.0254)));
        scratch->setDotsPerMeterY(int(std::lround(s.dpiY / 0.0254)));
        const QRgb under = scratch == &onBlack ? black : white;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(scratch->scanLine(y));
            std::fill(line + box.left(), line + box.right() + 1, under);
        }
        QPainter p(scratch);
        p.setRenderHints(QPainter::RenderHints(~0), false);
        p.setRenderHints(painter.renderHints(), true);
        p.setLayoutDirection(painter.layoutDirection());
        p.setTransform(QTransform::fromTranslate(s.dx, s.dy));
        object.paint(p);
    }

    // Sort the box's pixels: the object's own (the same on both), untouched (black on
    // one, white on the other), or blended with what lay under them.
    std::vector<QRgb> colors;
    QRect painted;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        const bool ringRow = (y == box.top() && box.top() > device.top()) ||
                             (y == box.bottom() && box.bottom() < device.bottom());
        for (int x = box.left(); x <= box.right(); ++x) {
            if (a[x] == black && b[x] == white)
                continue;
            const bool ring = ringRow || (x == box.left() && box.left() > device.left()) ||
                              (x == box.right() && box.right() < device.right());
            if (a[x] != b[x] || ring)
                return looked;
            painted |= QRect(x, y, 1, 1);
            if (colors.size() < 2 && (colors.empty() || colors.front() != a[x]))
                colors.push_back(a[x]);
        }
    }
    if (painted.isEmpty()) {
        sprite.kind = Kind::Rects;
        return looked;
    }

    // Canvas pixels are device pixels moved back by the device transform.
    const QPoint toCanvas(-s.dx, -s.dy);
    if (colors.size() == 1) {
        // One colour: rectangles of rows, each carried down while its row repeats.
        sprite.color = colors.front();
        std::vector<size_t> open; // rectangles that reach the row above
        for (int y = painted.top(); y <= painted.bottom(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
            std::vector<size_t> next;
            for (int x = painted.left(); x <= painted.right(); ++x) {
                if (a[x] != b[x])
                    continue;
                const int left = x;
                while (x + 1 <= painted.right() && a[x + 1] == b[x + 1])
                    ++x;
                const QRect run = QRect(left, y, x - left + 1, 1).translated(toCanvas);
                size_t found = sprite.rects.size();
                for (const size_t i : open) {
                    if (sprite.rects[i].left() == run.left() && sprite.rects[i].right() == run.right())
                        found = i;
                }
                if (found < sprite.rects.size()) {
                    sprite.rects[found].setBottom(run.bottom());
                } else {
                    sprite.rects.push_back(run);
                    found = sprite.rects.size() - 1;
                }
                next.push_back(found);
            }
            open = std::move(next);
        }
        sprite.kind = Kind::Rects;
        return looked;
    }

    // Several colours, a caption on its ground: a picture, opaque where it paints.
    QImage picture(painted.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(0);
    for (int y = painted.top(); y <= painted.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y - painted.top()));
        for (int x = painted.left(); x <= painted.right(); ++x) {
            if (a[x] == b[x])
                to[x - painted.left()] = a[x] | 0xff000000u;
        }
    }
    sprite.picture = std::move(picture);
    sprite.origin = painted.topLeft() + toCanvas;
    sprite.kind = Kind::Picture;
    return looked;
}

void ObjectSprites::finish(QPainter& painter)
{
    if (batch_.empty())
        return;
    if (!fillOnDevice(painter)) {
        // Filled without an outline, a whole-pixel rectangle covers exactly its pixels.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(batchColor_));
        painter.drawRects(batch_.data(), int(batch_.size()));
    }
    batch_.clear();
}

bool ObjectSprites::fillOnDevice(QPainter& painter) const
{
    // The painter sets opaque pixels of one colour straight in the device's rows, so
    // setting them here, within the same clip, gives the same picture; the painter
    // spends most of its time per row on a rectangle one pixel wide, as the grid's are.
    if (!usable_)
        return false;
    const Setting& setting = setting_;
    auto* device = static_cast<QImage*>(painter.paintEngine()->paintDevice());
    if (!device->isDetached())
        return false; // writing would detach it from the painter's copy
    const QPoint toDevice(setting.dx, setting.dy);
    QRegion clip(device->rect());
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        clip &= system;
    if (painter.hasClipping())
        clip &= painter.clipRegion().translated(toDevice);
    if (clip.isEmpty())
        return true;
    uchar* bits = device->bits();
    const qsizetype stride = device->bytesPerLine();
    const QRgb color = batchColor_;
    const auto fill = [&](int left, int top, int right, int bottom) {
        if (left > right || top > bottom)
            return;
        uchar* row = bits + top * stride + left * 4;
        const int width = right - left + 1;
        for (int y = top; y <= bottom; ++y, row += stride) {
            if (width == 1)
                *reinterpret_cast<QRgb*>(row) = color;
            else
                std::fill_n(reinterpret_cast<QRgb*>(row), width, color);
        }
    };
    for (const QRect& c : clip) {
        const int cl = c.left() - toDevice.x(), cr = c.right() - toDevice.x();
        const int ct = c.top() - toDevice.y(), cb = c.bottom() - toDevice.y();
        for (const QRect& r : batch_)
            fill(std::max(r.left(), cl) + toDevice.x(), std::max(r.top(), ct) + toDevice.y(),
                 std::min(r.right(), cr) + toDevice.x(), std::min(r.bottom(), cb) + toDevice.y());
    }
    return true;
}
