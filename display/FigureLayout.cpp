/*
 * Places the figure's lines, labels, circle and radius handle from the angles, centre and radius
 * in the figure state. The points P, A and B are computed first and written back to that state,
 * and the chords and radii are then drawn between the stored values. The persistent image is
 * cleared and re-marked in the same pass, while the objects above it only move through their
 * setters, so each reports itself to the canvas.
 */
#include "FigureLayout.h"

#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "Geometry.h"
#include "Raster.h"

namespace
{

void placeLine(LineObject* line, double x1, double y1, double x2, double y2)
{
    line->setX1(float(x1));
    line->setY1(float(y1));
    line->setX2(float(x2));
    line->setY2(float(y2));
}

void placeLabel(LabelObject* label, Point place)
{
    label->setLeft(float(place.x));
    label->setTop(float(place.y));
}

} // namespace

void FigureLayout::layoutFigure()
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    const double r = s.radius;
    const AngleReadouts::Step step(c_.readouts);

    // 1.
    c_.raster.clear();
    // 2. P, then A, then B.
    const Point p = pointOnCircle(s, s.angleP);
    s.px = p.x;
    s.py = p.y;
    const Point a = pointOnCircle(s, s.angleA);
    s.ax = a.x;
    s.ay = a.y;
    const Point b = pointOnCircle(s, s.angleB);
    s.bx = b.x;
    s.by = b.y;
    // 3, 4.
    c_.readouts.showAngles();
    // The marks go into the persistent image, so this has to follow the clear, which would wipe
    // them.
    c_.marks.drawAngleMarks();
    // 5. Radii and chords.
    placeLine(o.Line1[0], s.centerX, s.centerY, s.ax, s.ay);
    placeLine(o.Line1[1], s.centerX, s.centerY, s.bx, s.by);
    placeLine(o.Line1[3], s.px, s.py, s.ax, s.ay);
    placeLine(o.Line1[4], s.px, s.py, s.bx, s.by);
    // 6. The auxiliary line, the diameter through P; placed even while hidden.
    const Point c = pointOnCircle(s, s.angleP + 180);
    placeLine(o.Line1[2], s.px, s.py, c.x, c.y);
    // 7. Point labels.
    placeLabel(o.Label2[0], labelPlace(s, s.angleP, r + 40));
    placeLabel(o.Label2[1], labelPlace(s, s.angleA, r + 30));
    placeLabel(o.Label2[2], labelPlace(s, s.angleB, r + 30));
    placeLabel(o.Label2[3], {s.centerX - 53, s.centerY - 20});
    placeLabel(o.Label2[4], labelPlace(s, s.angleP + 180, r + 30));
    // 8. The circle: top, left, width, height.
    o.Shape2->setTop(float(s.centerY - r));
    o.Shape2->setLeft(float(s.centerX - r));
    // With centre (300, 300) and r = 100 the box starts at (200, 200) and is 200 wide, so it ends
    // at 400 on both axes.
    o.Shape2->setWidth(float(2 * r));
    o.Shape2->setHeight(float(2 * r));
    // 9. The radius handle.
    o.Shape3->setLeft(float(s.handleX));
    o.Shape3->setTop(s.handleY);
    // 10, 11. Straight lines and traces out of sight; their y coordinates stay.
    for (LineObject* line : o.Line4) {
        line->setX1(parkedLineX);
        line->setX2(parkedLineX);
    }
    for (size_t i = 0; i < o.Line5.size(); ++i) {
        // One index serves both arrays, so Line5 and Label3 must keep the same length.
        o.Line5[i]->setX1(parkedTraceX);
        o.Line5[i]->setX2(parkedTraceX);
        o.Label3[i]->setLeft(parkedTraceLabelX);
    }
}
