#pragma once

#include <array>

class QPushButton;
class QRadioButton;

// The controls that the two mode buttons switch between them: the mode buttons, whose bold
// caption shows the mode that is on, and the twelve option buttons of the one group, of
// which only the active tool's row is enabled.
struct ModeControls {
    QPushButton* Command3 = nullptr;        // メモ
    QPushButton* Command5 = nullptr;        // 直線
    std::array<QRadioButton*, 8> Option1{}; // memo pens
    std::array<QRadioButton*, 4> Option2{}; // line colours
};
