#pragma once

#include "FigureState.h"

#include <optional>

// What the angle marks of the current figure are to look like: which arc the inscribed
// angle stands on, the colours, the seed directions and points, and the two lines
// through P. A pure function of the figure, so the decisions can be checked without
// pixels; AngleMarks carries the plan out on the raster.
struct AngleMarkPlan {
    struct Seed {
        int x;
        int y;
    };
    struct Segment {
        double x1, y1, x2, y2;
    };

    bool pOutside = false; // the arc-side test: the arc from A counter-clockwise to B
    int centralColor = 0;
    int bandColor = 0;
    int inscribedColor = 0;
    int seedSide = 1;            // +1 along the mark direction, -1 opposite
    double markDirectionAtO = 0; // degrees
    double markDirectionAtP = 0; // degrees
    // The pixels the fills start from: the rounded seed along the mark direction while it
    // lies strictly inside its sector, else the first pixel strictly inside along the
    // sector's bisector; none when the sector is too thin to hold a whole pixel, and then
    // that mark is not filled.
    std::optional<Seed> seedAtO;
    std::optional<Seed> seedAtP;
    Segment lineTowardsA{}; // the line through P and A, cut around P
    Segment lineTowardsB{};
    bool markAtP = true; // false when P sits on A or B: no angle APB exists
};

AngleMarkPlan planAngleMarks(const FigureState& s);

// Nearest whole number, halves to the even neighbour.
int roundHalfEven(double v);
