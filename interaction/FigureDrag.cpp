#include "FigureDrag.h"

#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "FigureLayout.h"
#include "Geometry.h"
#include "HitTest.h"
#include "Raster.h"

#include <QCheckBox>

#include <cmath>

namespace
{

void placeLabel(LabelObject* label, Point place)
{
    label->setLeft(float(place.x));
    label->setTop(float(place.y));
}

} // namespace

void FigureDrag::beginDrag(float x, float y)
{
    c_.state.dragTarget = hitTest(c_.state, x, y);
}

void FigureDrag::dragTo(float x, float y)
{
    switch (c_.state.dragTarget) {
    case DragP:
    case DragA:
    case DragB:
        dragToAngle(pointerAngle(c_.state, x, y));
        break;
    case DragHandle:
        dragHandle(x);
        break;
    default:
        break;
    }
}

void FigureDrag::dragToAngle(double theta)
{
    switch (c_.state.dragTarget) {
    case DragP:
        dragP(theta);
        break;
    case DragA:
        dragA(theta);
        break;
    case DragB:
        dragB(theta);
        break;
    default:
        break;
    }
}

void FigureDrag::endDrag()
{
    c_.state.dragTarget = DragNothing;
}

void FigureDrag::dragP(double theta)
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    const double r = s.radius;
    s.angleP = theta;
    const Point p = pointOnCircle(s, s.angleP);
    s.px = p.x;
    s.py = p.y;
    // The chords and the auxiliary line start at P; the auxiliary line moves while
    // hidden too, so showing it later shows it in place.
    for (LineObject* line : {o.Line1[3], o.Line1[4], o.Line1[2]}) {
        line->setX1(float(s.px));
        line->setY1(float(s.py));
    }
    const Point c = pointOnCircle(s, s.angleP + 180);
    o.Line1[2]->setX2(float(c.x));
    o.Line1[2]->setY2(float(c.y));
    placeLabel(o.Label2[0], labelPlace(s, s.angleP, r + 40));
    placeLabel(o.Label2[4], labelPlace(s, s.angleP + 180, r + 30));
    repaintAfterPointDrag();
}

void FigureDrag::dragA(double theta)
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    // The turn counter follows A across the 0-degree direction.
    if (theta > 315 && s.angleA < 45)
        s.turnsA = -1;
    if (theta < 45 && s.angleA > 315)
        s.turnsA = 0;
    s.angleA = theta;
    if (s.turnsA == -1 && s.angleA < s.angleB)
        s.turnsA = 0;
    const Point a = pointOnCircle(s, s.angleA);
    s.ax = a.x;
    s.ay = a.y;
    for (LineObject* line : {o.Line1[0], o.Line1[3]}) {
        line->setX2(float(s.ax));
        line->setY2(float(s.ay));
    }
    placeLabel(o.Label2[1], labelPlace(s, s.angleA, double(s.radius) + 30));
    repaintAfterPointDrag();
}

void FigureDrag::dragB(double theta)
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    if (theta > 315 && s.angleB < 45)
        s.turnsB = 0;
    if (theta < 45 && s.angleB > 315)
        s.turnsB = 1;
    s.angleB = theta;
    if (s.turnsB == 1 && s.angleB > s.angleA)
        s.turnsB = 0;
    const Point b = pointOnCircle(s, s.angleB);
    s.bx = b.x;
    s.by = b.y;
    for (LineObject* line : {o.Line1[1], o.Line1[4]}) {
        line->setX2(float(s.bx));
        line->setY2(float(s.by));
    }
    placeLabel(o.Label2[2], labelPlace(s, s.angleB, double(s.radius) + 30));
    repaintAfterPointDrag();
}

void FigureDrag::repaintAfterPointDrag()
{
    const AngleReadouts::Step step(c_.readouts);
    if (!c_.Check3->isChecked())
        c_.raster.clear();
    c_.readouts.showAngles();
    c_.marks.drawAngleMarks();
}

void FigureDrag::dragHandle(float x)
{
    FigureState& s = c_.state;
    // Outside the band the handle stays where the last accepted move put it.
    if (!(75 < x - s.centerX && x - s.centerX < 275))
        return;
    s.handleX = x;
    s.radius = float(std::fabs(s.centerX - s.handleX));
    s.handleY = float(s.centerY - s.radius);
    c_.layout.layoutFigure();
}
