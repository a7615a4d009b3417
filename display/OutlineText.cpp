#include "OutlineText.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

bool boldLostWhenScaled(const QPainter& painter)
{
    // Only the screen's raster engine draws from the glyph cache; a page keeps its text as
    // text, emboldened by its own engine, so that a reader still finds the captions there.
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter.deviceTransform();
    return painter.font().bold() && (t.m11() != 1 || t.m22() != 1);
}

void fillTextOutline(QPainter& painter, QPointF origin, const QString& line)
{
    QPainterPath path;
    path.addText(origin, painter.font(), line);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, painter.pen().brush());
    painter.restore();
}
