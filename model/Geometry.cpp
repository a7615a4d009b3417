/*
 * Converts between angles about O and canvas positions: pointAt turns an angle and a distance into
 * x and y, and pointerAngle turns a position back into degrees, both negating the y offset.
 */
#include "Geometry.h"

#include <cmath>

double toRadians(double degrees)
{
    return figurePi * degrees / 180.0;
}

Point pointAt(const FigureState& s, double theta, double d)
{
    const double t = toRadians(theta);
    return {s.centerX + d * std::cos(t), s.centerY - d * std::sin(t)};
}

Point pointOnCircle(const FigureState& s, double theta)
{
    return pointAt(s, theta, static_cast<double>(s.radius));
}

Point labelPlace(const FigureState& s, double theta, double d)
{
    const Point p = pointAt(s, theta, d);
    return {p.x - 12.0, p.y - 15.0};
}

double pointerAngle(const FigureState& s, double x, double y)
{
    const double dx = x - s.centerX;
    // A zero dx can't be divided by; the centre itself also lands here and gives 90.
    if (dx == 0)
        return y > s.centerY ? 270.0 : 90.0;
    const double t = -(y - s.centerY) / dx;
    const double degrees = std::atan(t) * 180.0 / figurePi;
    if (dx > 0) {
        if (y == s.centerY)
            return 0.0;
        return y < s.centerY ? degrees : degrees + 360.0;
    }
    if (y == s.centerY)
        return 180.0;
    return degrees + 180.0;
}
