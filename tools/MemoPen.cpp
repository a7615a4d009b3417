#include "MemoPen.h"

#include "FigureObjects.h"
#include "Palette.h"
#include "Raster.h"
#include "WindowOps.h"

#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace
{

struct Pen {
    Integer color;
    int drawWidth;
    bool eraser;
};

// Option1(0..3) is the thin row, Option1(4..7) the thick one. The thick eraser paints
// wider than its cursor shows.
constexpr std::array<Pen, 8> pens = {{
    {Red, 3, false},
    {Green, 3, false},
    {Blue, 3, false},
    {White, 15, true},
    {Red, 6, false},
    {Green, 6, false},
    {Blue, 6, false},
    {White, 20, true},
}};

constexpr float eraserCursorWidth = 15;

} // namespace

MemoPen::MemoPen(Context context) : c_(context) {}

void MemoPen::toggleMemoMode()
{
    ModeControls& k = c_.controls;
    if (c_.state.memoMode == 0) {
        for (QRadioButton* option : k.Option1)
            option->setEnabled(true);
        for (QRadioButton* option : k.Option2)
            option->setEnabled(false);
        // Raises selectPen(0) only if another option button was selected; otherwise the
        // pen keeps its colour and the canvas its draw width.
        k.Option1[0]->setChecked(true);
        c_.state.memoMode = 1;
        setCaptionBold(k.Command3, true);
        setCaptionBold(k.Command5, false);
    } else {
        for (QRadioButton* option : k.Option1)
            option->setEnabled(false);
        c_.state.memoMode = 0;
        setCaptionBold(k.Command3, false);
        c_.Shape1.setVisible(false);
    }
    // Either way the straight lines are off; their colours stay disabled.
    c_.state.lineMode = 0;
}

void MemoPen::selectPen(int index)
{
    const Pen& pen = pens.at(static_cast<size_t>(index));
    c_.Shape1.setVisible(false);
    c_.state.memoColor = pen.color;
    c_.raster.setDrawWidth(pen.drawWidth);
    if (pen.eraser) {
        c_.Shape1.setVisible(true);
        c_.Shape1.setWidth(eraserCursorWidth);
    }
}

void MemoPen::memoPointerDown()
{
    c_.state.penDown = 1;
}

void MemoPen::memoPointerMove(float x, float y)
{
    // The width is the canvas's one draw width: whatever painted last set it.
    c_.raster.line(static_cast<float>(c_.state.lastX), static_cast<float>(c_.state.lastY), x, y,
                   c_.state.memoColor);
}

void MemoPen::memoPointerUp()
{
    c_.state.penDown = 0;
}
