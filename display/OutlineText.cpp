#include "OutlineText.h"

#include <QPainter>
#include <QPainterPath>

bool boldLostWhenScaled(const QPainter& painter)
{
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
