#pragma once

#include "FigureState.h"
#include "ModeControls.h"
#include "PointerTool.h"

class Raster;
class ShapeObject;

// Free-hand strokes painted into the canvas's persistent image in three colours and two
// widths, and a white eraser with its cursor circle.
class MemoPen final : public PointerTool
{
public:
    struct Context {
        FigureState& state;
        Raster& raster;
        ShapeObject& Shape1; // eraser cursor
        ModeControls controls;
    };
    explicit MemoPen(Context context);

    void toggleMemoMode();
    void selectPen(int index);

    // Called by the pointer routing, which records lastX, lastY after each press and move.
    void memoPointerDown();
    void memoPointerMove(float x, float y);
    void memoPointerUp();

private:
    void pointerDown(float, float) override { memoPointerDown(); }
    void pointerMove(float x, float y) override { memoPointerMove(x, y); }
    void pointerUp(float, float) override { memoPointerUp(); }

    Context c_;
};
