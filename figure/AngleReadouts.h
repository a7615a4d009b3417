#pragma once

#include "FigureState.h"
#include "FigureWindow.h"

#include <optional>

// Fills the two read-outs, Label5(0) the central angle and Label5(1) the inscribed one,
// whether they are shown or not.
class AngleReadouts
{
public:
    struct Context {
        const FigureState& state;
        FigureWindow& window; // where Label5's captions go
    };
    explicit AngleReadouts(Context context) : c_(context) {}

    // While one lives, the read-outs keep what they are told and are written once, when
    // the last one ends. A drag step fills them and then, with P on the arc from A to B,
    // fills them again with the reflex value: the labels change, and a screen reader hears
    // them change, once per step instead of twice.
    class Step
    {
    public:
        explicit Step(AngleReadouts& readouts) : readouts_(readouts) { ++readouts_.openSteps_; }
        ~Step()
        {
            if (--readouts_.openSteps_ == 0)
                readouts_.writeHeld();
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        AngleReadouts& readouts_;
    };

    // From the counter-clockwise angle from A to B.
    void showAngles();
    // From 360 minus that angle: the inscribed angle stands on the arc from B to A.
    void showAnglesReflex();

private:
    void show(int central);
    void write(int central);
    void writeHeld();
    Context c_;
    int openSteps_ = 0;
    std::optional<int> held_;    // the central value told while a step was open
    std::optional<int> written_; // the central value the labels show
};
