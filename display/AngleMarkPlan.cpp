#include "AngleMarkPlan.h"

#include "Geometry.h"
#include "Palette.h"
#include "Raster.h"
#include "Readouts.h"

#include <cmath>

int roundHalfEven(double v)
{
    // nearbyint follows the rounding mode, which is to-nearest-even unless changed.
    return static_cast<int>(std::nearbyint(v));
}

namespace
{

// Direction from O to the midpoint of the arc whose size the read-outs give: the
// difference is taken into [0, 360) first, so turn counters that leave it at 360 or
// more still point at the arc from A counter-clockwise to B.
double directionAtO(const FigureState& s)
{
    double u = std::fmod(unwrappedB(s) - unwrappedA(s), 360.0);
    if (u < 0)
        u += 360.0;
    return s.angleA + u / 2;
}

// Direction from P along the bisector of the angle APB, towards its inside when taken
// with the seed side of the arc-side test.
double directionAtP(const FigureState& s)
{
    const double a = s.angleA, b = s.angleB, p = s.angleP;
    const double h = p / 2 + (a + b) / 4;
    if (a < b) {
        if (p < a)
            return h + 90;
        if (p < b)
            return h;
        return h - 90;
    }
    if (p < b)
        return h - 90;
    if (p >= a)
        return h + 90;
    // B <= P < A with A above B: the chord towards the midpoint of the arc from A
    // counter-clockwise to B runs in direction h + 180 here.
    return h + 180;
}

AngleMarkPlan::Seed seedAt(double x, double y, double distance, int side, double direction)
{
    const double d = toRadians(direction);
    return {roundHalfEven(x + side * distance * std::cos(d)),
            roundHalfEven(y - side * distance * std::sin(d))};
}

// The line through P and the point (qx, qy), from 100 pixels above P to 100 below. When
// both have the same height the line is horizontal and spans the whole canvas.
AngleMarkPlan::Segment lineThroughP(const FigureState& s, double qx, double qy)
{
    const AngleMarkPlan::Segment horizontal{0, s.py, double(Raster::width), s.py};
    if (qy == s.py)
        return horizontal;
    const double k = 100 * (qx - s.px) / (qy - s.py);
    if (!std::isfinite(k) || std::fabs(k) > 1e30)
        return horizontal;
    return {s.px - k, s.py - 100, s.px + k, s.py + 100};
}

} // namespace

AngleMarkPlan planAngleMarks(const FigureState& s)
{
    AngleMarkPlan plan;
    plan.pOutside = pOutsideArcAB(s);
    plan.centralColor = plan.pOutside ? Blue : Grey;
    plan.bandColor = plan.pOutside ? Red : Black;
    plan.inscribedColor = plan.pOutside ? Red : Black;
    plan.seedSide = plan.pOutside ? 1 : -1;
    plan.markDirectionAtO = directionAtO(s);
    plan.seedAtO = seedAt(s.centerX, s.centerY, 10, plan.seedSide, plan.markDirectionAtO);
    plan.markDirectionAtP = directionAtP(s);
    plan.seedAtP = seedAt(s.px, s.py, 20, plan.seedSide, plan.markDirectionAtP);
    plan.markAtP = !(s.px == s.ax && s.py == s.ay) && !(s.px == s.bx && s.py == s.by);
    plan.lineTowardsA = lineThroughP(s, s.ax, s.ay);
    plan.lineTowardsB = lineThroughP(s, s.bx, s.by);
    return plan;
}
