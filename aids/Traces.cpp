#include "Traces.h"

#include "Geometry.h"

#include <cmath>

namespace
{
constexpr float parkedX = 1100;
}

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
    // The mark stands 17 pixels outside the circle in the direction of P.
    const double d = double(s.radius) + 17;
    const double theta = s.angleP * figurePi / 180;
    LabelObject* mark = o.Label3[k];
    mark->setLeft(float(s.centerX + d * std::cos(theta) - 12));
    mark->setTop(float(s.centerY - d * std::sin(theta) - 15));
    // The number sits 16 pixels right of and below the mark's corner.
    LabelObject* number = o.Label3[k + 5];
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
        line->setX1(parkedX);
        line->setX2(parkedX);
    }
    o.Label3[n - 1]->setLeft(parkedX);
    o.Label3[n + 4]->setLeft(parkedX);
    s.traceCount = Integer(n - 1);
}
