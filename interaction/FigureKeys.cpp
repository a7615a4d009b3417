#include "FigureKeys.h"

#include "FigureDrag.h"

#include <Qt>

#include <cmath>

bool FigureKeys::keyDown(int key, bool shift)
{
    if (!figureMode(c_.state))
        return false;
    const int size = shift ? shiftStep : step;
    switch (key) {
    case Qt::Key_P:
        choose(DragP);
        return true;
    case Qt::Key_A:
        choose(DragA);
        return true;
    case Qt::Key_B:
        choose(DragB);
        return true;
    case Qt::Key_R:
        choose(DragHandle);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Up:
        move(size);
        return chosen_ != DragNothing;
    case Qt::Key_Left:
    case Qt::Key_Down:
        move(-size);
        return chosen_ != DragNothing;
    default:
        return false;
    }
}

void FigureKeys::dropChoice()
{
    chosen_ = DragNothing;
    c_.mark->setVisible(false);
}

void FigureKeys::choose(DragTarget target)
{
    chosen_ = target;
    placeMark();
    c_.mark->setVisible(true);
}

void FigureKeys::move(int steps)
{
    FigureState& s = c_.state;
    if (chosen_ == DragNothing)
        return;
    // One step of a drag of the chosen target; a pointer drag under way keeps its own.
    if (chosen_ == DragHandle) {
        // As a pointer move that many pixels to the side: the drag keeps the radius inside
        // its band.
        c_.drag.dragHandle(float(s.handleX + steps));
    } else {
        const double angle = chosen_ == DragP ? s.angleP : chosen_ == DragA ? s.angleA : s.angleB;
        // In [0, 360), as every angle the pointer gives.
        c_.drag.dragPointTo(chosen_, std::fmod(angle + steps + 360.0, 360.0));
    }
    placeMark();
}

void FigureKeys::placeMark()
{
    const FigureState& s = c_.state;
    double x = 0, y = 0;
    switch (chosen_) {
    case DragP:
        x = s.px, y = s.py;
        break;
    case DragA:
        x = s.ax, y = s.ay;
        break;
    case DragB:
        x = s.bx, y = s.by;
        break;
    case DragHandle:
        // Around the middle of the 8-pixel handle square, whose top-left corner is the handle.
        x = s.handleX + 4, y = s.handleY + 4;
        break;
    default:
        return;
    }
    c_.mark->setLeft(float(x - markSize / 2));
    c_.mark->setTop(float(y - markSize / 2));
}
