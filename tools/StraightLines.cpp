#include "StraightLines.h"

#include "Palette.h"

#include <array>

StraightLines::StraightLines(Context context) : c_(context) {}

void StraightLines::selectLineColor(int index)
{
    static constexpr std::array<Integer, 4> colors = {Red, Green, Blue, White};
    c_.objects.Shape1->setVisible(false);
    c_.state.lineColor = colors.at(static_cast<size_t>(index));
}
