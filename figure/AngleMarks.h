#pragma once

#include "FigureState.h"
#include "FigureWindow.h"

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
        const FigureWindow& window; // the arc band is painted while Check5 is ticked
    };
    explicit AngleMarks(Context context) : c_(context) {}

    void drawAngleMarks();

private:
    Context c_;
};
