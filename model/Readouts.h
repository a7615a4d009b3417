#pragma once

#include "FigureState.h"

#include <string>

// True when P lies outside the counter-clockwise arc from A to B, so that the inscribed
// angle stands on that arc. Both ends count as on the arc.
bool pOutsideArcAB(const FigureState& s);

// The counter-clockwise angle from A to B in whole degrees, 0..359, from the floored
// unwrapped angles (steps 1 to 3 of the read-out).
int counterClockwiseDegreesAB(const FigureState& s);

// The shortest decimal text of a read-out value: "100", "0", "50.5", "0.5".
std::string readoutText(double value);
