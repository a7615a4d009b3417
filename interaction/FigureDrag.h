#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"
#include "FigureWindow.h"

class AngleMarks;
class AngleReadouts;
class FigureLayout;
class Raster;

// Dragging in figure mode: P, A and B slide along the circle, the handle changes the
// radius. A press picks the target, each move is one step, a release drops it.
class FigureDrag
{
public:
    struct Context {
        FigureState& state;
        const FigureWindow& window; // nonClear: keep the marks of earlier steps
        CanvasObjects& objects;
        Raster& raster;
        AngleReadouts& readouts;
        AngleMarks& marks;
        FigureLayout& layout;
    };
    explicit FigureDrag(Context context) : c_(context) {}

    void beginDrag(float x, float y);
    void dragTo(float x, float y);
    void endDrag();

    // The steps of dragTo once the target is known, whatever dragTarget holds, so that the
    // keyboard moves its own choice: P, A or B with the pointer at theta degrees (in
    // [0, 360)) about O, and the handle with the pointer's x at x.
    void dragPointTo(DragTarget target, double theta);
    void dragHandle(float x);

private:
    void dragP(double theta);
    void dragAOrB(DragTarget target, double theta);
    void repaintAfterPointDrag();

    Context c_;
};
