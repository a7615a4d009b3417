#include "FigurePlacement.h"

#include "Geometry.h"

namespace
{

// How far outside the circle the point labels stand: P's a little further than the rest.
constexpr double labelOutsideP = 40;
constexpr double labelOutside = 30;
constexpr double traceMarkOutside = 17;

void placeLabel(LabelObject* label, Point place)
{
    label->setLeft(float(place.x));
    label->setTop(float(place.y));
}

void placeFirstEnd(LineObject* line, Point at)
{
    line->setX1(float(at.x));
    line->setY1(float(at.y));
}

void placeSecondEnd(LineObject* line, Point at)
{
    line->setX2(float(at.x));
    line->setY2(float(at.y));
}

// A or B at angle on the circle: the far ends of its radius and of its chord from P go
// there, and its label beside it.
Point placeArcEnd(const FigureState& s, double angle, LineObject* radius, LineObject* chord,
                  LabelObject* label)
{
    const Point at = pointOnCircle(s, angle);
    placeSecondEnd(radius, at);
    placeSecondEnd(chord, at);
    placeLabel(label, labelPlace(s, angle, double(s.radius) + labelOutside));
    return at;
}

} // namespace

void placeP(FigureState& s, CanvasObjects& o)
{
    const Point p = pointOnCircle(s, s.angleP);
    s.px = p.x;
    s.py = p.y;
    for (LineObject* line : {o.Line1[3], o.Line1[4], o.Line1[2]})
        placeFirstEnd(line, p);
    placeSecondEnd(o.Line1[2], pointOnCircle(s, s.angleP + 180));
    const double r = s.radius;
    placeLabel(o.Label2[0], labelPlace(s, s.angleP, r + labelOutsideP));
    placeLabel(o.Label2[4], labelPlace(s, s.angleP + 180, r + labelOutside));
}

void placeA(FigureState& s, CanvasObjects& o)
{
    const Point a = placeArcEnd(s, s.angleA, o.Line1[0], o.Line1[3], o.Label2[1]);
    s.ax = a.x;
    s.ay = a.y;
}

void placeB(FigureState& s, CanvasObjects& o)
{
    const Point b = placeArcEnd(s, s.angleB, o.Line1[1], o.Line1[4], o.Label2[2]);
    s.bx = b.x;
    s.by = b.y;
}

void placeTraceMark(const FigureState& s, LabelObject* mark)
{
    placeLabel(mark, labelPlace(s, s.angleP, double(s.radius) + traceMarkOutside));
}
