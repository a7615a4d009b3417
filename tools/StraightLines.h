#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

// Up to five straight lines dragged over the figure, one per numbered slot.
class StraightLines
{
public:
    struct Context {
        FigureState& state;
        CanvasObjects& objects;
    };
    explicit StraightLines(Context context);

    void selectLineColor(int index);

private:
    Context c_;
};
