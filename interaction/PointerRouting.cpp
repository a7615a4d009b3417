#include "PointerRouting.h"

#include "AngleMarks.h"
#include "FigureDrag.h"
#include "Raster.h"

void PointerRouting::pointerDown(int button, float x, float y)
{
    FigureState& s = c_.state;
    if (button == LeftButton) {
        if (figureMode(s))
            c_.drag.beginDrag(x, y);
        if (s.memoMode == 1)
            c_.memoPen.pointerDown(x, y);
        if (s.lineMode == 1)
            c_.straightLines.pointerDown(x, y);
    }
    if (button == RightButton) {
        // In every mode: a fresh canvas with the marks of the current figure.
        c_.raster.clear();
        c_.marks.drawAngleMarks();
    }
    s.lastX = x;
    s.lastY = y;
}

void PointerRouting::pointerMove(float x, float y)
{
    FigureState& s = c_.state;
    ShapeObject* cursor = c_.Shape1;
    cursor->setTop(y - cursor->height() / 2);
    cursor->setLeft(x - cursor->width() / 2);
    if (figureMode(s)) {
        c_.drag.dragTo(x, y);
    } else {
        // The memo pen draws from lastX, lastY, so they are recorded only after this.
        if (s.memoMode == 1 && s.penDown == 1)
            c_.memoPen.pointerMove(x, y);
        if (s.lineMode == 1 && s.lineDrawing == 1)
            c_.straightLines.pointerMove(x, y);
    }
    s.lastX = x;
    s.lastY = y;
}

void PointerRouting::pointerUp(float x, float y)
{
    // Whichever button it was, the release ends the gesture of the current mode.
    const FigureState& s = c_.state;
    if (figureMode(s)) {
        c_.drag.endDrag();
        return;
    }
    if (s.memoMode == 1 && s.penDown == 1)
        c_.memoPen.pointerUp(x, y);
    if (s.lineMode == 1 && s.lineDrawing == 1)
        c_.straightLines.pointerUp(x, y);
}
