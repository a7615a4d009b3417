#pragma once

#include "FigureState.h"

// The figure takes pi as 3.14 everywhere, in both directions of the conversion. This is
// what the read-outs and the marks are measured with, so it must not be "corrected".
constexpr double figurePi = 3.14;

struct Point {
    double x;
    double y;
};

// Degrees (counter-clockwise on screen) to radians with the figure's pi.
double toRadians(double degrees);

// The point at angle theta and distance d from O. Screen y grows downwards.
Point pointAt(const FigureState& s, double theta, double d);

// The point of the circle at angle theta.
Point pointOnCircle(const FigureState& s, double theta);

// Top-left corner of a point label centred near the point at angle theta, distance d.
Point labelPlace(const FigureState& s, double theta, double d);

// The angle of the canvas position (x, y) about O, in [0, 360), with the figure's pi.
double pointerAngle(const FigureState& s, double x, double y);

// The angles of A and B counted with their turn counters.
inline double unwrappedA(const FigureState& s)
{
    return s.angleA + 360.0 * s.turnsA;
}
inline double unwrappedB(const FigureState& s)
{
    return s.angleB + 360.0 * s.turnsB;
}
