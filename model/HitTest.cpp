/*
 * Tests the four boxes in turn without returning early, so a later match overwrites an earlier one
 * and DragNothing remains when none matches.
 */
#include "HitTest.h"

#include <cmath>

namespace
{

bool within(double distance, double reach)
{
    return std::fabs(distance) <= reach;
}

} // namespace

DragTarget hitTest(const FigureState& s, double x, double y)
{
    DragTarget target = DragNothing;
    if (within(x - s.px, 50) && within(y - s.py, 50))
        target = DragP;
    if (within(x - s.ax, 50) && within(y - s.ay, 50))
        target = DragA;
    if (within(x - s.bx, 50) && within(y - s.by, 50))
        target = DragB;
    if (within(x - s.handleX, 20) && within(y - s.handleY, 20))
        target = DragHandle;
    return target;
}
