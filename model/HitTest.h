#pragma once

#include "FigureState.h"

// What a left press at the canvas position (x, y) picks to drag: a box of 50 pixels each
// way around P, A and B, and of 20 around the handle's corner (handleX, handleY), borders
// included. Where boxes overlap the later one wins: the handle over B, B over A, A over P.
DragTarget hitTest(const FigureState& s, double x, double y);
