#include "InitialScreenReset.h"

#include "Canvas.h"
#include "FigureLayout.h"
#include "Grid.h"
#include "WindowOps.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

void InitialScreenReset::resetFigure()
{
    FigureState& s = c_.state;
    Controls& c = c_.controls;

    // The marks set their own width; memo pens start from this one.
    c.gamen->raster().setDrawWidth(3);
    // The eraser's cursor goes.
    c_.objects.Shape1->setVisible(false);
    // Pens, then line colours, disabled with their modes.
    for (QRadioButton* option : c.Option1)
        option->setEnabled(false);
    for (QRadioButton* option : c.Option2)
        option->setEnabled(false);
    // Each box that changes parks its straight line through its own handler.
    for (QCheckBox* box : c.Check1)
        box->setChecked(false);
    // The memo, grid and line buttons show their modes off.
    setCaptionBold(c.Command3, false);
    setCaptionBold(c.Command4, false);
    setCaptionBold(c.Command5, false);
    // Figure mode, with no line slot chosen and no drag under way.
    s.memoMode = 0;
    s.lineMode = 0;
    s.lineSlot = 0;
    s.dragTarget = DragNothing;
    c_.grid.hideGrid();
    // The trace objects stay; the layout moves them out of sight.
    s.traceCount = 0;
    // The default figure.
    s.centerX = 425;
    s.centerY = 325;
    s.radius = 250;
    s.handleX = s.centerX + s.radius;
    s.handleY = float(s.centerY - s.radius);
    s.angleP = 110;
    s.angleA = 220;
    s.angleB = 320;
    s.turnsA = 0;
    s.turnsB = 0;
    // Laid out and painted afresh.
    c_.layout.layoutFigure();
}
