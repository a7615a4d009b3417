#pragma once

#include <cstdint>

// Kinds of the figure record: a small signed whole number, and a flag that is 0 or 1.
using Integer = std::int16_t;
using Flag = std::int16_t;

// The one record of figure and tool state. Every handler reads and writes these fields
// directly; all of them are 0 until start-up fills them.
struct FigureState {
    double ax = 0;
    double ay = 0;
    double bx = 0;
    double by = 0;
    double px = 0;
    double py = 0;
    double centerX = 0;
    double centerY = 0;
    float radius = 0;
    double angleA = 0;
    double angleB = 0;
    double angleP = 0;
    Integer lineSlot = 0;
    Flag memoMode = 0;
    Flag penDown = 0;
    Flag lineMode = 0;
    Flag lineDrawing = 0;
    Integer dragTarget = 0; // 0 nothing, 1 P, 2 A, 3 B, 4 the radius handle
    Integer memoColor = 0;
    Integer lineColor = 0;
    Flag gridShown = 0;
    Integer turnsA = 0; // 0 or -1
    Integer turnsB = 0; // 0 or 1
    Integer traceCount = 0;
    double lastX = 0;
    double lastY = 0;
    double handleX = 0;
    float handleY = 0;
};

// What dragTarget holds.
enum DragTarget : Integer { DragNothing = 0, DragP = 1, DragA = 2, DragB = 3, DragHandle = 4 };

// The canvas's third mode, besides memo mode and line mode: the figure is dragged.
inline bool figureMode(const FigureState& s)
{
    return s.memoMode == 0 && s.lineMode == 0;
}
