/*
 * Grows the grid from the first element of Line2 and Line3, then shows or hides all its lines
 * together. createGrid should run once, before any toggle, because each run appends more lines.
 * gridShown, kept in the shared state, decides what the next toggle does.
 */
#include "Grid.h"

#include "Canvas.h"
#include "WindowOps.h"

#include <QPushButton>

Grid::Grid(FigureState& state, Canvas& canvas, CanvasObjects& objects, QPushButton* gridButton)
    : s_(state), canvas_(canvas), o_(objects), gridButton_(gridButton)
{
}

void Grid::createGrid()
{
    LineObject* h0 = o_.Line2.at(0);
    h0->setX1(0);
    h0->setY1(0);
    h0->setX2(875);
    h0->setY2(0);
    h0->setVisible(false);
    // The last row falls at 25 * 25 = 625, where the vertical lines end.
    for (int i = 1; i <= 25; ++i) {
        LineObject* line = canvas_.addObjectAbove(o_.Line2.back(), LineObject::copyOf(*h0));
        o_.Line2.push_back(line);
        line->setX1(0);
        line->setY1(25.0f * i);
        line->setX2(875);
        line->setY2(25.0f * i);
    }
    LineObject* v0 = o_.Line3.at(0);
    v0->setX1(0);
    v0->setY1(0);
    v0->setX2(0);
    v0->setY2(625);
    v0->setVisible(false);
    // The last column falls at 25 * 34 = 850, one step short of the 875 the rows reach.
    for (int i = 1; i <= 34; ++i) {
        LineObject* line = canvas_.addObjectAbove(o_.Line3.back(), LineObject::copyOf(*v0));
        o_.Line3.push_back(line);
        line->setX1(25.0f * i);
        line->setY1(0);
        line->setX2(25.0f * i);
        line->setY2(625);
    }
}

void Grid::setGridVisible(bool visible)
{
    for (LineObject* line : o_.Line2)
        line->setVisible(visible);
    for (LineObject* line : o_.Line3)
        line->setVisible(visible);
}

void Grid::toggleGrid()
{
    if (s_.gridShown == 0) {
        setGridVisible(true);
        setCaptionBold(gridButton_, true);
        s_.gridShown = 1;
    } else {
        setGridVisible(false);
        setCaptionBold(gridButton_, false);
        s_.gridShown = 0;
    }
}

void Grid::hideGrid()
{
    setGridVisible(false);
    s_.gridShown = 0;
}
