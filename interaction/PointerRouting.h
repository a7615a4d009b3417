#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"
#include "PointerTool.h"

class AngleMarks;
class FigureDrag;
class Raster;

// The canvas's three pointer handlers: they hand each press, move and release to the
// active mode, repaint the marks on a right press, keep the eraser cursor on the pointer
// and record the last pointer position.
class PointerRouting
{
public:
    struct Context {
        FigureState& state;
        Raster& raster;
        ShapeObject* Shape1; // the eraser cursor
        AngleMarks& marks;
        FigureDrag& drag;
        // The tools sit beside this layer, not below it; the window hands them in.
        PointerTool& memoPen;
        PointerTool& straightLines;
    };
    explicit PointerRouting(Context context) : c_(context) {}

    void pointerDown(int button, float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);

private:
    Context c_;
};
