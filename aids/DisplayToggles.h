#pragma once

#include "CanvasObjects.h"

#include <array>

class AngleMarks;
class QCheckBox;
class QLabel;
class Raster;

// Check boxes that show and hide parts of the display without changing the figure: the
// read-outs, the auxiliary line with its end label C, and the arc band.
class DisplayToggles
{
public:
    struct Context {
        Raster& raster;
        CanvasObjects& objects;
        AngleMarks& marks;
        std::array<QCheckBox*, 2> Check2; // read-outs: central, inscribed
        std::array<QLabel*, 2> Label5;    // their values
        std::array<QLabel*, 2> Label6;    // their degree signs
        QCheckBox* Check4;                // auxiliary line
    };
    explicit DisplayToggles(Context context) : c_(context) {}

    void readoutToggled(int index);
    void auxiliaryLineToggled();
    // Also erases the memo strokes, since it clears the canvas before painting again.
    void arcBandToggled();

private:
    Context c_;
};
