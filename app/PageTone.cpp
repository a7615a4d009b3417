#include "PageTone.h"

#include "Canvas.h"
#include "Form1.h"

#include <QLabel>

#include <emscripten.h>

#include <array>
#include <memory>

namespace
{

EM_JS(void, pageFigureMoved, (double inscribed, bool dragging),
      { Module.inscribedPage.figureMoved(inscribed, dragging); });

// Where the figure stands: a key that moved nothing is no step.
std::array<double, 4> placeOf(const FigureState& s)
{
    return {s.angleP, s.angleA, s.angleB, s.radius};
}

} // namespace

void soundFigureOnPage(Form1& window)
{
    Canvas* canvas = window.controls().gamen;
    QLabel* inscribed = window.controls().Label5[1];
    const FigureState& state = window.state();
    // Connected after the window's own handlers, so that the step is done when these run.
    const auto tell = [inscribed](bool dragging) {
        bool ok = false;
        const double degrees = inscribed->text().toDouble(&ok);
        if (ok)
            pageFigureMoved(degrees, dragging);
    };
    auto dragged = std::make_shared<bool>(false);
    QObject::connect(canvas, &Canvas::pointerMove, canvas, [&state, tell, dragged] {
        *dragged = state.dragTarget != DragNothing;
        if (*dragged)
            tell(true);
    });
    QObject::connect(canvas, &Canvas::pointerUp, canvas, [tell, dragged] {
        if (*dragged)
            tell(false);
        *dragged = false;
    });
    auto before = std::make_shared<std::array<double, 4>>(placeOf(state));
    QObject::connect(canvas, &Canvas::keyDown, canvas, [&state, tell, before] {
        const auto now = placeOf(state);
        if (now != *before)
            tell(false);
        *before = now;
    });
    // A pointer's drag moves the figure too: the next key compares with where it ends.
    QObject::connect(canvas, &Canvas::pointerUp, canvas,
                     [&state, before] { *before = placeOf(state); });
}
