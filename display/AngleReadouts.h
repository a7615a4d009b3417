#pragma once

#include "FigureState.h"

#include <QString>

#include <functional>

// Fills the two read-outs, Label5(0) the central angle and Label5(1) the inscribed one,
// whether they are shown or not.
class AngleReadouts
{
public:
    struct Context {
        const FigureState& state;
        // Sets the caption of Label5(index): 0 the central read-out, 1 the inscribed one.
        std::function<void(int index, const QString& caption)> setLabel5;
    };
    explicit AngleReadouts(Context context) : c_(std::move(context)) {}

    // From the counter-clockwise angle from A to B.
    void showAngles();
    // From 360 minus that angle: the inscribed angle stands on the arc from B to A.
    void showAnglesReflex();

private:
    void show(int central);
    Context c_;
};
