#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

#include <functional>

class AngleMarks;
class FigureDrag;
class Raster;

// The canvas's three pointer handlers: they hand each press, move and release to the
// active mode, repaint the marks on a right press, keep the eraser cursor on the pointer
// and record the last pointer position.
class PointerRouting
{
public:
    // The memo pen's and the straight lines' handlers. The tools sit beside this layer,
    // not below it, so the window hands their operations in.
    struct ToolHandlers {
        std::function<void()> memoPointerDown;
        std::function<void(float x, float y)> memoPointerMove;
        std::function<void()> memoPointerUp;
        std::function<void(float x, float y)> linePointerDown;
        std::function<void(float x, float y)> linePointerMove;
        std::function<void(float x, float y)> linePointerUp;
    };
    struct Context {
        FigureState& state;
        Raster& raster;
        ShapeObject* Shape1; // the eraser cursor
        AngleMarks& marks;
        FigureDrag& drag;
        ToolHandlers tools;
    };
    explicit PointerRouting(Context context) : c_(std::move(context)) {}

    void pointerDown(int button, float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);

private:
    bool figureMode() const { return c_.state.memoMode == 0 && c_.state.lineMode == 0; }

    Context c_;
};
