#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

class AngleMarks;
class AngleReadouts;
class Raster;

// Puts the whole figure in place from the figure record: clears the canvas, computes P,
// A and B, refreshes the read-outs and the marks, and moves every figure object; the
// straight lines and the traces go out of sight.
class FigureLayout
{
public:
    struct Context {
        FigureState& state;
        Raster& raster;
        CanvasObjects& objects;
        AngleReadouts& readouts;
        AngleMarks& marks;
    };
    explicit FigureLayout(Context context) : c_(context) {}

    void layoutFigure();

private:
    Context c_;
};
