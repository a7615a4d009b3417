#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

// Up to five snapshots of the inscribed angle at earlier positions of P: the chords PA
// and PB as they stood, a mark "Ｐ" outside the circle and the trace's number.
class Traces
{
public:
    struct Context {
        FigureState& state;
        CanvasObjects& objects;
    };
    explicit Traces(Context context) : c_(context) {}

    // The one click handler of Command7: 0 leaves a trace, 1 removes the newest.
    void traceButtonClicked(int index);
    void leaveTrace();
    void eraseTrace();

private:
    Context c_;
};
