#pragma once

// Gestures of the annotation tools driven as the pointer routing drives them: each press
// and move is followed by recording the pointer in lastX, lastY; a release records nothing.

#include "Canvas.h"
#include "Form1.h"
#include "MemoPen.h"
#include "StraightLines.h"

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

inline void recordPointer(FigureState& s, QPointF p)
{
    s.lastX = p.x();
    s.lastY = p.y();
}

// A left press at the first point, moves through the others, a release at the last.
inline void memoStroke(Form1& form, const std::vector<QPointF>& points)
{
    FigureState& s = form.state();
    MemoPen& pen = form.memoPen();
    if (s.memoMode == 1)
        pen.memoPointerDown();
    recordPointer(s, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        if (s.memoMode == 1 && s.penDown == 1)
            pen.memoPointerMove(float(points[i].x()), float(points[i].y()));
        recordPointer(s, points[i]);
    }
    if (s.memoMode == 1 && s.penDown == 1)
        pen.memoPointerUp();
}

// A left press at from, moves through via, a release at to.
inline void lineGesture(Form1& form, QPointF from, QPointF to, const std::vector<QPointF>& via = {})
{
    FigureState& s = form.state();
    StraightLines& lines = form.straightLines();
    if (s.lineMode == 1)
        lines.linePointerDown(float(from.x()), float(from.y()));
    recordPointer(s, from);
    for (QPointF p : via) {
        if (s.lineMode == 1 && s.lineDrawing == 1)
            lines.linePointerMove(float(p.x()), float(p.y()));
        recordPointer(s, p);
    }
    if (s.lineMode == 1 && s.lineDrawing == 1)
        lines.linePointerUp(float(to.x()), float(to.y()));
}
