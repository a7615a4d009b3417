#include "AngleMarkPlan.h"

#include "Geometry.h"
#include "Palette.h"
#include "Raster.h"
#include "Readouts.h"

#include <cmath>
#include <numbers>
#include <utility>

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

// The sectors are measured on the points' places, not on the figure's angles, so they
// take the true pi. Directions have y upwards: counter-clockwise on the screen is positive.
constexpr double pi = std::numbers::pi;

struct Direction {
    double x;
    double y;
};

Direction towards(double fromX, double fromY, double toX, double toY)
{
    const double dx = toX - fromX, dy = fromY - toY;
    const double n = std::hypot(dx, dy);
    return n > 0 ? Direction{dx / n, dy / n} : Direction{1, 0};
}

double cross(Direction u, Direction v)
{
    return u.x * v.y - u.y * v.x;
}

// A mark's sector: the part of the 30-pixel disc about the apex from the ray `from`
// counter-clockwise to the ray `to`. A full turn is the disc cut only by that one ray.
struct Sector {
    double x, y;
    Direction from, to;
    double turn; // radians, in (0, 2 pi]
};

constexpr double markRadius = 30;

// How far the middle of a pixel must lie from an edge line of direction u so that the
// line misses the whole pixel. The painter puts a line's or circle's pixels only where
// it passes, so such a pixel is no edge pixel and lies on its side of every edge.
double clearance(Direction u)
{
    return (std::fabs(u.x) + std::fabs(u.y)) / 2;
}

// Whether pixel (px, py), which the raster paints over [px, px + 1) x [py, py + 1), lies
// strictly inside the sector: no edge of it touches the pixel.
bool strictlyInside(const Sector& sector, int px, int py)
{
    const Direction v{px + 0.5 - sector.x, sector.y - (py + 0.5)};
    if (std::hypot(v.x, v.y) + std::numbers::sqrt2 / 2 >= markRadius)
        return false;
    const bool leftOfFrom = cross(sector.from, v) > clearance(sector.from);
    const bool rightOfTo = cross(v, sector.to) > clearance(sector.to);
    if (sector.turn <= pi)
        return leftOfFrom && rightOfTo;
    if (sector.turn < 2 * pi)
        return leftOfFrom || rightOfTo;
    // The whole disc but the one ray.
    const bool besideTheRay = std::fabs(cross(sector.from, v)) > clearance(sector.from);
    const bool behindTheApex = v.x * sector.from.x + v.y * sector.from.y < -1;
    return besideTheRay || behindTheApex;
}

// Keeps the rounded seed while it lies strictly inside the sector. A thin sector can
// leave it outside, where the fill would paint the rest of the disc; then the seed is the
// first pixel strictly inside along the bisector, out to the disc's edge, or none.
std::optional<AngleMarkPlan::Seed> seedInside(const Sector& sector, AngleMarkPlan::Seed rounded)
{
    if (strictlyInside(sector, rounded.x, rounded.y))
        return rounded;
    const double middle = std::atan2(sector.from.y, sector.from.x) + sector.turn / 2;
    const double cx = std::cos(middle), cy = std::sin(middle);
    // Quarter-pixel steps visit every pixel the bisector crosses.
    for (double t = 0; t < markRadius; t += 0.25) {
        const int px = int(std::floor(sector.x + t * cx));
        const int py = int(std::floor(sector.y - t * cy));
        if (strictlyInside(sector, px, py))
            return AngleMarkPlan::Seed{px, py};
    }
    return std::nullopt;
}

// The sector at O over the arc the inscribed angle stands on: from A counter-clockwise
// to B when P lies outside that arc, else from B round to A.
Sector sectorAtO(const FigureState& s, bool pOutside)
{
    const Direction toA = towards(s.centerX, s.centerY, s.ax, s.ay);
    const Direction toB = towards(s.centerX, s.centerY, s.bx, s.by);
    Sector sector{s.centerX, s.centerY, pOutside ? toA : toB, pOutside ? toB : toA, 0};
    double turn = std::atan2(cross(sector.from, sector.to),
                             sector.from.x * sector.to.x + sector.from.y * sector.to.y);
    if (turn <= 0)
        turn += 2 * pi; // A on B: the whole disc
    sector.turn = turn;
    return sector;
}

// The sector at P: the angle APB, always less than half a turn. With A on B the two lines
// through P are one and the read-outs give 180: the half of the disc on the seed's side.
Sector sectorAtP(const FigureState& s, Direction seedSide)
{
    Direction toA = towards(s.px, s.py, s.ax, s.ay);
    Direction toB = towards(s.px, s.py, s.bx, s.by);
    if (s.ax == s.bx && s.ay == s.by) {
        const Direction back{-toA.x, -toA.y};
        return cross(toA, seedSide) > 0 ? Sector{s.px, s.py, toA, back, pi}
                                        : Sector{s.px, s.py, back, toA, pi};
    }
    if (cross(toA, toB) < 0)
        std::swap(toA, toB);
    const double turn = std::atan2(cross(toA, toB), toA.x * toB.x + toA.y * toB.y);
    return {s.px, s.py, toA, toB, turn};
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
    plan.seedAtO =
        seedInside(sectorAtO(s, plan.pOutside),
                   seedAt(s.centerX, s.centerY, 10, plan.seedSide, plan.markDirectionAtO));
    plan.markDirectionAtP = directionAtP(s);
    const double d = toRadians(plan.markDirectionAtP);
    const Direction seedSide{plan.seedSide * std::cos(d), plan.seedSide * std::sin(d)};
    plan.seedAtP = seedInside(sectorAtP(s, seedSide),
                              seedAt(s.px, s.py, 20, plan.seedSide, plan.markDirectionAtP));
    plan.markAtP = !(s.px == s.ax && s.py == s.ay) && !(s.px == s.bx && s.py == s.by);
    plan.lineTowardsA = lineThroughP(s, s.ax, s.ay);
    plan.lineTowardsB = lineThroughP(s, s.bx, s.by);
    return plan;
}
