#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

// Where the figure's points and the objects that touch them stand. The layout, the drags
// and the keys all place the figure through these, so each rule is written once.

// P on the circle at angleP, then the first ends of the chords PA and PB and of the
// auxiliary line, that line's far end C opposite P, and the labels P and C. The auxiliary
// line and C move while hidden too, so that showing them later shows them in place.
void placeP(FigureState& s, CanvasObjects& o);
// A on the circle at angleA, then the far ends of the radius OA and of the chord PA, and
// the label A.
void placeA(FigureState& s, CanvasObjects& o);
// B likewise, with OB, PB and the label B.
void placeB(FigureState& s, CanvasObjects& o);

// The mark of a trace: a label "Ｐ" 17 pixels outside the circle in the direction of P.
void placeTraceMark(const FigureState& s, LabelObject* mark);

// Parking places right of the canvas (878 pixels wide, clipping its objects) for objects
// not in use; their visible flag stays as it is.
constexpr float parkedLineX = 1000;       // straight lines
constexpr float parkedTraceX = 1100;      // trace lines, and the labels of an erased trace
constexpr float parkedTraceLabelX = 1200; // the labels of every trace at a layout
