#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

class AngleMarks;
class AngleReadouts;
class FigureLayout;
class QCheckBox;
class Raster;

// Dragging in figure mode: P, A and B slide along the circle, the handle changes the
// radius. A press picks the target, each move is one step, a release drops it.
class FigureDrag
{
public:
    struct Context {
        FigureState& state;
        Raster& raster;
        CanvasObjects& objects;
        AngleReadouts& readouts;
        AngleMarks& marks;
        FigureLayout& layout;
        const QCheckBox* Check3; // nonClear: keep the marks of earlier steps
    };
    explicit FigureDrag(Context context) : c_(context) {}

    void beginDrag(float x, float y);
    void dragTo(float x, float y);
    void endDrag();
    // The step of a point drag once the pointer's angle is known: what dragTo does for P, A
    // or B with the pointer at theta degrees (in [0, 360)) about O.
    void dragToAngle(double theta);

private:
    void dragP(double theta);
    void dragA(double theta);
    void dragB(double theta);
    void dragHandle(float x);
    void repaintAfterPointDrag();

    Context c_;
};
