#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"

class Canvas;
class QPushButton;

// The 25-pixel grid of line objects over the canvas, shown and hidden by 方眼.
class Grid
{
public:
    Grid(FigureState& state, Canvas& canvas, CanvasObjects& objects, QPushButton* gridButton);

    void createGrid();
    void toggleGrid();
    // Hides every grid line, as toggleGrid does when it hides the grid.
    void hideGrid();

private:
    void setGridVisible(bool visible);

    FigureState& s_;
    Canvas& canvas_;
    CanvasObjects& o_;
    QPushButton* gridButton_;
};
