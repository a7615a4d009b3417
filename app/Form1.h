#pragma once

#include "CanvasObjects.h"
#include "Controls.h"
#include "FigureState.h"
#include "ModeControls.h"
#include "PrintDevices.h"

#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

class AngleMarks;
class AngleReadouts;
class DisplayToggles;
class FigureDrag;
class FigureKeys;
class FigureLayout;
class Grid;
class InitialScreenReset;
class MemoPen;
class PointerRouting;
class PrintAndExit;
class StraightLines;
class Traces;
class TextInput;
class WindowPrinter;

// The one window: builds its controls and canvas objects from the design tables,
// connects every handler and runs start-up. The logic lives in the subsystems.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    explicit Form1(PrintDevices devices, QWidget* parent = nullptr);
    ~Form1() override;

    FigureState& state() { return state_; }
    Controls& controls() { return c_; }
    CanvasObjects& objects() { return o_; }

    // The handlers, for the routing and for tests that drive them directly.
    AngleReadouts& readouts() { return *readouts_; }
    AngleMarks& angleMarks() { return *marks_; }
    FigureLayout& layout() { return *layout_; }
    InitialScreenReset& initialScreenReset() { return *reset_; }
    Grid& grid() { return *grid_; }
    MemoPen& memoPen() { return *memo_; }
    StraightLines& straightLines() { return *lines_; }
    FigureDrag& figureDrag() { return *drag_; }
    FigureKeys& figureKeys() { return *keys_; }
    // The ring around the point chosen from the keyboard.
    ShapeObject* keyMark() { return keyMark_; }
    PointerRouting& pointerRouting() { return *routing_; }
    Traces& traces() { return *traces_; }
    DisplayToggles& displayToggles() { return *toggles_; }

private:
    // The ticks and read-outs the figure reaches through FigureWindow.
    class FigureControls;

    void buildControls();
    void buildCanvasObjects();
    void buildKeyMark();
    void setTabOrder();
    void connectHandlers();
    ModeControls modeControls() const;
    void formLoad();
    void nameForAssistiveTechnology(const std::map<QString, QWidget*>& built);
    void describeFigure();

    FigureState state_;
    // While a pointer drag goes on the figure is described a few times a second: a screen
    // reader has no use for a new description at every move.
    QTimer describeDuringDrag_;
    Controls c_;
    CanvasObjects o_;
    std::unique_ptr<FigureControls> figureControls_;
    std::unique_ptr<AngleReadouts> readouts_;
    std::unique_ptr<AngleMarks> marks_;
    std::unique_ptr<FigureLayout> layout_;
    std::unique_ptr<Grid> grid_;
    std::unique_ptr<MemoPen> memo_;
    std::unique_ptr<StraightLines> lines_;
    std::unique_ptr<InitialScreenReset> reset_;
    std::unique_ptr<FigureDrag> drag_;
    std::unique_ptr<FigureKeys> keys_;
    ShapeObject* keyMark_ = nullptr;
    std::unique_ptr<PointerRouting> routing_;
    std::unique_ptr<Traces> traces_;
    std::unique_ptr<DisplayToggles> toggles_;
    PrintDevices devices_;
    std::unique_ptr<PrintAndExit> printAndExit_;
};
