#pragma once

#include <array>

class Canvas;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The window's controls by their design names; control arrays are indexed from 0.
struct Controls {
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;        // 初期画面
    QPushButton* Command2 = nullptr;        // 終了
    QPushButton* Command3 = nullptr;        // メモ
    QPushButton* Command4 = nullptr;        // 方眼
    QPushButton* Command5 = nullptr;        // 直線
    QPushButton* Command6 = nullptr;        // 印刷
    std::array<QPushButton*, 2> Command7{}; // 跡を残す, 跡を消す
    std::array<QRadioButton*, 8> Option1{}; // memo pens
    std::array<QRadioButton*, 4> Option2{}; // line colours
    QButtonGroup* options = nullptr;        // all twelve option buttons
    std::array<QCheckBox*, 5> Check1{};     // straight-line slots
    std::array<QCheckBox*, 2> Check2{};     // central, inscribed read-out
    QCheckBox* Check3 = nullptr;            // nonClear
    QCheckBox* Check4 = nullptr;            // auxiliary line
    QCheckBox* Check5 = nullptr;            // arc band
    std::array<QLabel*, 2> Label4{};
    std::array<QLabel*, 2> Label5{}; // read-outs: central, inscribed
    std::array<QLabel*, 2> Label6{}; // degree signs
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    Canvas* gamen = nullptr;
};
