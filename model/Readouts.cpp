#include "Readouts.h"

#include "Geometry.h"

#include <array>
#include <charconv>
#include <cmath>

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
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}
