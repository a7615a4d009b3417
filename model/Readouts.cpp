#include "Readouts.h"

#include "Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

bool pOutsideArcAB(const FigureState& s)
{
    const double a = s.angleA;
    const double b = s.angleB;
    const double p = s.angleP;
    if (a < b)
        return (0 <= p && p < a) || (b < p && p < 360);
    if (a > b)
        return b < p && p < a;
    return false;
}

int counterClockwiseDegreesAB(const FigureState& s)
{
    const double a = std::floor(unwrappedA(s));
    const double b = std::floor(unwrappedB(s));
    const double t = b - a + 360.0;
    const double m = std::fmod(t, 360.0); // truncated remainder: takes the sign of t
    return static_cast<int>(std::fabs(m));
}

std::string readoutText(double value)
{
    // The fewest significant digits that read back as the same value, as the shortest
    // round-trip form writes it, but never fewer than the whole part has, which %g would
    // turn into an exponent. Written with printf, since the browser's standard library
    // has no floating-point to_chars.
    std::array<char, 64> buffer{};
    const double magnitude = std::fabs(value);
    const int whole = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    for (int digits = std::min(whole, 17); digits <= 17; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, value);
        if (std::strtod(buffer.data(), nullptr) == value)
            break;
    }
    return std::string(buffer.data());
}
