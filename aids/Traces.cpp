/*
 * Keeps the traces as a stack in canvas objects that already exist, so nothing is created or
 * deleted here. traceCount is both the number of traces in use and the next free slot; a click on
 * a full or empty stack does nothing.
 */
#include "Traces.h"

#include "FigurePlacement.h"

void Traces::traceButtonClicked(int index)
{
    if (index == 0)
        leaveTrace();
    else
        eraseTrace();
}

void Traces::leaveTrace()
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    if (s.traceCount == 5)
        return;
    // Slot k owns two lines and two labels: with two traces left, k = 2 takes Line5[4] and [5],
    // Label3[2] and [7].
    const auto k = static_cast<size_t>(s.traceCount);
    LineObject* toA = o.Line5[2 * k];
    toA->setX1(float(s.px));
    toA->setY1(float(s.py));
    toA->setX2(float(s.ax));
    toA->setY2(float(s.ay));
    LineObject* toB = o.Line5[2 * k + 1];
    toB->setX1(float(s.px));
    toB->setY1(float(s.py));
    toB->setX2(float(s.bx));
    toB->setY2(float(s.by));
    LabelObject* mark = o.Label3[k];
    placeTraceMark(s, mark);
    // The number sits 16 pixels right of and below the mark's corner.
    LabelObject* number = o.Label3[k + 5];
    // Reads the mark's position, so the mark must be placed first.
    number->setLeft(mark->left() + 16);
    number->setTop(mark->top() + 16);
    s.traceCount = Integer(k + 1);
}

void Traces::eraseTrace()
{
    FigureState& s = c_.state;
    CanvasObjects& o = c_.objects;
    if (s.traceCount == 0)
        return;
    const auto n = static_cast<size_t>(s.traceCount);
    for (LineObject* line : {o.Line5[2 * n - 2], o.Line5[2 * n - 1]}) {
        line->setX1(parkedTraceX);
        line->setX2(parkedTraceX);
    }
    o.Label3[n - 1]->setLeft(parkedTraceX);
    o.Label3[n + 4]->setLeft(parkedTraceX);
    s.traceCount = Integer(n - 1);
}
