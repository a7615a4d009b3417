#pragma once

#include "FigureState.h"

#include <array>

class QLabel;

// Fills the two read-outs, Label5(0) the central angle and Label5(1) the inscribed one,
// whether they are shown or not.
class AngleReadouts
{
public:
    struct Context {
        const FigureState& state;
        std::array<QLabel*, 2> Label5;
    };
    explicit AngleReadouts(Context context) : c_(context) {}

    // From the counter-clockwise angle from A to B.
    void showAngles();
    // From 360 minus that angle: the inscribed angle stands on the arc from B to A.
    void showAnglesReflex();

private:
    void show(int central);
    Context c_;
};
