#pragma once

#include "CanvasObjects.h"
#include "FigureState.h"
#include "ModeControls.h"
#include "PointerTool.h"

#include <array>

class QCheckBox;

// Up to five straight lines dragged over the figure, one per numbered slot. The boxes
// Check1 are the only record of which slots hold a line.
class StraightLines final : public PointerTool
{
public:
    struct Context {
        FigureState& state;
        CanvasObjects& objects;
        ModeControls controls;
        std::array<QCheckBox*, 5> Check1; // slots 1 to 5
    };
    explicit StraightLines(Context context);

    void toggleLineMode();
    void findFreeLineSlot();
    void selectLineColor(int index);
    // Runs after Check1(index) has changed, by the user or by code.
    void lineSlotToggled(int index);

    // Called by the pointer routing.
    void linePointerDown(float x, float y);
    void linePointerMove(float x, float y);
    void linePointerUp(float x, float y);

private:
    void pointerDown(float x, float y) override { linePointerDown(x, y); }
    void pointerMove(float x, float y) override { linePointerMove(x, y); }
    void pointerUp(float x, float y) override { linePointerUp(x, y); }
    LineObject* slotLine() const;

    Context c_;
};
