#pragma once

#include <QPushButton>
#include <QRadioButton>

#include <array>

class Canvas;
class QButtonGroup;
class QCheckBox;
class QLabel;

// An option button that stays a Tab stop of its own. Qt keeps one Tab stop per button
// group, on the member that last had the focus; once the mode buttons disable that member,
// Tab would never reach the group's enabled buttons again.
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A push button whose bold caption shows that its mode is on. It is checkable, so that
// assistive technology reads the on/off state, but only its handler sets the state (through
// setCaptionBold); a click does not toggle it, and it looks as the design draws it.
class ModeButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
};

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
