#pragma once

#include "FigureState.h"

#include <functional>

class AngleReadouts;
class Raster;

// Paints the coloured marks of the central and the inscribed angle, and the arc band,
// into the canvas's persistent image by outline, flood fill and white over-drawing.
class AngleMarks
{
public:
    struct Context {
        const FigureState& state;
        Raster& raster;
        AngleReadouts& readouts;
        // The value of Check5, read at every call: the arc band is painted while ticked.
        std::function<bool()> bandTicked;
    };
    explicit AngleMarks(Context context) : c_(std::move(context)) {}

    void drawAngleMarks();

private:
    Context c_;
};
