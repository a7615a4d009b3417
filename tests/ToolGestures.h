#pragma once

// Gestures of the annotation tools driven through the canvas's pointer routing, as the
// canvas hands them over: a left press, moves, a release.

#include "Canvas.h"
#include "Form1.h"
#include "PointerRouting.h"

#include <QImage>
#include <QPainter>
#include <QPointF>

#include <vector>

// The canvas as it shows: the persistent image with the figure objects above it.
inline QImage renderCanvas(Form1& form)
{
    Canvas& canvas = *form.controls().gamen;
    QImage shot(canvas.size(), QImage::Format_RGB32);
    QPainter painter(&shot);
    canvas.render(painter, canvas.rect());
    return shot;
}

// A left press at the first point, moves through the others, a release at the last.
inline void memoStroke(Form1& form, const std::vector<QPointF>& points)
{
    PointerRouting& r = form.pointerRouting();
    r.pointerDown(Canvas::LeftButton, float(points.front().x()), float(points.front().y()));
    for (size_t i = 1; i < points.size(); ++i)
        r.pointerMove(float(points[i].x()), float(points[i].y()));
    r.pointerUp(float(points.back().x()), float(points.back().y()));
}

// A left press at from, moves through via, a release at to.
inline void lineGesture(Form1& form, QPointF from, QPointF to, const std::vector<QPointF>& via = {})
{
    PointerRouting& r = form.pointerRouting();
    r.pointerDown(Canvas::LeftButton, float(from.x()), float(from.y()));
    for (QPointF p : via)
        r.pointerMove(float(p.x()), float(p.y()));
    r.pointerUp(float(to.x()), float(to.y()));
}
