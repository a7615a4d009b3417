#pragma once

// Pointer buttons as the figure logic numbers them; the canvas turns Qt's into these.
enum PointerButton { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// A tool that takes the canvas's pointer gestures while its mode is on: the press, each
// move and the release, at canvas pixels. The memo pen and the straight lines are the two.
class PointerTool
{
public:
    virtual void pointerDown(float x, float y) = 0;
    virtual void pointerMove(float x, float y) = 0;
    virtual void pointerUp(float x, float y) = 0;

protected:
    ~PointerTool() = default;
};
