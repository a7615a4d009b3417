#include "WindowPrinterPage.h"

#include "Canvas.h"
#include "WindowPrinter.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

void paintWindowPage(QPainter& painter, QWidget& window, Canvas& gamen, const LabelObject* legible)
{
    // The window's ground, then its children back to front, as the screen stacks them.
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* object : window.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisibleTo(&window))
            continue;
        if (child != &gamen) {
            child->render(&painter, child->pos(), QRegion(), QWidget::DrawChildren);
            continue;
        }
        painter.save();
        painter.translate(gamen.pos());
        // The image goes onto the page as it is: no JPEG, and no smoothing when scaled.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        gamen.render(painter, gamen.rect(), legible);
        painter.restore();
    }
}

PagePlacement placeOnPage(QSize window, QRect area)
{
    if (window.isEmpty() || area.isEmpty())
        return {QRectF(area), 1.0, false};
    const double fit =
        std::min(double(area.width()) / window.width(), double(area.height()) / window.height());
    const bool whole = fit >= 1.0;
    const double scale = whole ? std::floor(fit) : fit;
    const double width = window.width() * scale, height = window.height() * scale;
    // Whole device pixels from the page's edge, so the squares fall on the device's grid.
    const double left = area.left() + std::floor((area.width() - width) / 2);
    const double top = area.top() + std::floor((area.height() - height) / 2);
    return {QRectF(left, top, width, height), scale, whole};
}

QRect wholeDots(const QRectF& area)
{
    const QPoint topLeft(int(std::ceil(area.left())), int(std::ceil(area.top())));
    const QPoint bottomRight(int(std::floor(area.right())), int(std::floor(area.bottom())));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void paintPlaced(QPainter& painter, const WindowPage& page, const QRectF& area, int dotsPerInch)
{
    const double dotsPerUnit = double(dotsPerInch) / page.dpi;
    const PagePlacement place = placeOnPage(page.size, wholeDots(area));
    // Otherwise the page gets a JPEG of the canvas, and its colours are only close.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.save();
    painter.translate(place.target.topLeft() / dotsPerUnit);
    painter.scale(place.scale / dotsPerUnit, place.scale / dotsPerUnit);
    page.paint(painter);
    painter.restore();
}
