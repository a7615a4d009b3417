#pragma once

#include "CanvasObjects.h"
#include "Controls.h"
#include "FigureState.h"

class FigureLayout;
class Grid;

// Brings the window back to its initial screen: every tool mode off, no straight lines
// or traces, the grid hidden, the default figure laid out afresh.
class InitialScreenReset
{
public:
    struct Context {
        FigureState& state;
        Controls& controls;
        CanvasObjects& objects;
        Grid& grid;
        FigureLayout& layout;
    };
    explicit InitialScreenReset(Context context) : c_(context) {}

    void resetFigure();

private:
    Context c_;
};
