#include "PointerRouting.h"

#include "AngleMarks.h"
#include "Canvas.h"
#include "FigureDrag.h"
#include "Raster.h"

void PointerRouting::pointerDown(int button, float x, float y)
{
    FigureState& s = c_.state;
    if (button == Canvas::LeftButton) {
        if (figureMode())
            c_.drag.beginDrag(x, y);
    }
    if (button == Canvas::RightButton) {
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
    if (figureMode())
        c_.drag.dragTo(x, y);
    s.lastX = x;
    s.lastY = y;
}

void PointerRouting::pointerUp(float x, float y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (figureMode()) {
        c_.drag.endDrag();
        return;
    }
}
