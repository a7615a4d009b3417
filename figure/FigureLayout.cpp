#include "FigureLayout.h"

#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "FigurePlacement.h"
#include "Raster.h"

void FigureLayout::layoutFigure()
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    const double r = s.radius;
    const AngleReadouts::Step step(c_.readouts);

    c_.raster.clear();
    // P, then A, then B, each with the chords, the auxiliary line and the label it carries.
    placeP(s, o);
    placeA(s, o);
    placeB(s, o);
    c_.readouts.showAngles();
    c_.marks.drawAngleMarks();
    // The radii start at O, where the label O stands.
    for (LineObject* radius : {o.Line1[0], o.Line1[1]}) {
        radius->setX1(float(s.centerX));
        radius->setY1(float(s.centerY));
    }
    o.Label2[3]->setLeft(float(s.centerX - 53));
    o.Label2[3]->setTop(float(s.centerY - 20));
    // The circle: top, left, width, height.
    o.Shape2->setTop(float(s.centerY - r));
    o.Shape2->setLeft(float(s.centerX - r));
    o.Shape2->setWidth(float(2 * r));
    o.Shape2->setHeight(float(2 * r));
    o.Shape3->setLeft(float(s.handleX));
    o.Shape3->setTop(s.handleY);
    // Straight lines and traces out of sight; their y coordinates stay.
    for (LineObject* line : o.Line4) {
        line->setX1(parkedLineX);
        line->setX2(parkedLineX);
    }
    for (size_t i = 0; i < o.Line5.size(); ++i) {
        o.Line5[i]->setX1(parkedTraceX);
        o.Line5[i]->setX2(parkedTraceX);
        o.Label3[i]->setLeft(parkedTraceLabelX);
    }
}
