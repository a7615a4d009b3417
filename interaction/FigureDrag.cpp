#include "FigureDrag.h"

#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "FigureLayout.h"
#include "FigurePlacement.h"
#include "Geometry.h"
#include "HitTest.h"
#include "Raster.h"

#include <cmath>

void FigureDrag::beginDrag(float x, float y)
{
    c_.state.dragTarget = hitTest(c_.state, x, y);
}

void FigureDrag::dragTo(float x, float y)
{
    const auto target = DragTarget(c_.state.dragTarget);
    if (target == DragHandle)
        dragHandle(x);
    else if (target != DragNothing)
        dragPointTo(target, pointerAngle(c_.state, x, y));
}

void FigureDrag::dragPointTo(DragTarget target, double theta)
{
    switch (target) {
    case DragP:
        dragP(theta);
        break;
    case DragA:
    case DragB:
        dragAOrB(target, theta);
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
    c_.state.angleP = theta;
    placeP(c_.state, c_.objects);
    repaintAfterPointDrag();
}

void FigureDrag::dragAOrB(DragTarget target, double theta)
{
    FigureState& s = c_.state;
    const bool isA = target == DragA;
    double& angle = isA ? s.angleA : s.angleB;
    Integer& turns = isA ? s.turnsA : s.turnsB;
    // The turn counters follow A and B across the 0-degree direction: A turned clockwise
    // across it counts -1, B turned counter-clockwise across it 1, and the way back 0.
    const Integer across = isA ? -1 : 1;
    if (theta > 315 && angle < 45) // clockwise across 0
        turns = isA ? across : 0;
    if (theta < 45 && angle > 315) // counter-clockwise across 0
        turns = isA ? 0 : across;
    angle = theta;
    // A step that ends with A below B counts 0 too.
    if (turns == across && s.angleA < s.angleB)
        turns = 0;
    if (isA)
        placeA(s, c_.objects);
    else
        placeB(s, c_.objects);
    repaintAfterPointDrag();
}

void FigureDrag::repaintAfterPointDrag()
{
    const AngleReadouts::Step step(c_.readouts);
    if (!c_.window.nonClearTicked())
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
