#include "StraightLines.h"

#include "FigurePlacement.h"
#include "Palette.h"
#include "WindowOps.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

StraightLines::StraightLines(Context context) : c_(context) {}

void StraightLines::findFreeLineSlot()
{
    // The lowest free slot always wins.
    c_.state.lineSlot = 0;
    for (int i = 0; i < 5; ++i) {
        if (!c_.Check1[static_cast<size_t>(i)]->isChecked()) {
            c_.state.lineSlot = static_cast<Integer>(i + 1);
            return;
        }
    }
}

void StraightLines::toggleLineMode()
{
    ModeControls& k = c_.controls;
    if (c_.state.lineMode == 0) {
        findFreeLineSlot();
        if (c_.state.lineSlot == 0)
            return; // all five boxes ticked: nothing changes, memo mode included
        for (QRadioButton* option : k.Option2)
            option->setEnabled(true);
        for (QRadioButton* option : k.Option1)
            option->setEnabled(false);
        // Raises selectLineColor(0) only if another option button was selected.
        k.Option2[0]->setChecked(true);
        c_.state.lineMode = 1;
        setCaptionBold(k.Command5, true);
        setCaptionBold(k.Command3, false);
        c_.objects.Shape1->setVisible(false);
        c_.state.memoMode = 0;
    } else {
        // lineSlot and lineDrawing stay; the pens stay disabled too.
        for (QRadioButton* option : k.Option2)
            option->setEnabled(false);
        c_.state.lineMode = 0;
        setCaptionBold(k.Command5, false);
    }
}

void StraightLines::selectLineColor(int index)
{
    static constexpr std::array<Integer, 4> colors = {Red, Green, Blue, White};
    c_.objects.Shape1->setVisible(false);
    c_.state.lineColor = colors.at(static_cast<size_t>(index));
}

void StraightLines::lineSlotToggled(int index)
{
    if (c_.Check1.at(static_cast<size_t>(index))->isChecked())
        return;
    LineObject* line = c_.objects.Line4.at(static_cast<size_t>(index));
    line->setX1(parkedLineX);
    line->setX2(parkedLineX);
}

LineObject* StraightLines::slotLine() const
{
    // Line mode is only ever on with a slot found, but a slot number out of range must not
    // reach the line array.
    const int slot = c_.state.lineSlot;
    if (slot < 1 || slot > 5)
        return nullptr;
    return c_.objects.Line4[static_cast<size_t>(slot - 1)];
}

void StraightLines::linePointerDown(float x, float y)
{
    c_.state.lineDrawing = 1;
    LineObject* line = slotLine();
    if (!line)
        return;
    line->setBorderColor(QColor::fromRgb(paletteRgb(c_.state.lineColor)));
    line->setX1(x);
    line->setY1(y);
    line->setX2(x);
    line->setY2(y);
}

void StraightLines::linePointerMove(float x, float y)
{
    // The start stays: the line follows the pointer like a rubber band.
    LineObject* line = slotLine();
    if (!line)
        return;
    line->setX2(x);
    line->setY2(y);
}

void StraightLines::linePointerUp(float x, float y)
{
    LineObject* line = slotLine();
    if (line) {
        line->setX2(x);
        line->setY2(y);
        // Raises lineSlotToggled, which leaves a ticked box's line alone.
        c_.Check1[static_cast<size_t>(c_.state.lineSlot - 1)]->setChecked(true);
    }
    c_.state.lineDrawing = 0;
    findFreeLineSlot();
    if (c_.state.lineSlot == 0)
        toggleLineMode(); // the last free slot is filled: line mode ends
}
