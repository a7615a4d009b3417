#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

class FigureDrag;

// The figure from the keyboard, while the canvas has the focus in figure mode: P, A and B
// choose that point and R the radius handle; the arrow keys then move the choice through
// the drag code the pointer uses, so the turn counters, nonClear, the read-outs and the
// marks behave as for a drag. A mark shows the choice until the next pointer press or until
// the canvas loses the focus; a pointer user never sees it.
class FigureKeys
{
public:
    struct Context {
        FigureState& state;
        FigureDrag& drag;
        ShapeObject* mark; // a ring around the chosen point; hidden while nothing is chosen
    };
    explicit FigureKeys(Context context) : c_(context) {}

    // A key pressed on the canvas, with Shift held or not. Returns whether the figure used it.
    bool keyDown(int key, bool shift);
    // The next pointer press, or the canvas losing the focus: the choice and its mark go.
    void dropChoice();

    DragTarget chosen() const { return chosen_; }

    // Right and Up: counter-clockwise, or a larger radius; Left and Down the other way.
    static constexpr int step = 1;
    static constexpr int shiftStep = 10;
    // The mark's diameter in pixels.
    static constexpr float markSize = 24;

private:
    void choose(DragTarget target);
    void move(int steps);
    void placeMark();

    Context c_;
    DragTarget chosen_ = DragNothing;
};
