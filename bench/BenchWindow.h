#pragma once

#include "Form1.h"

#include <QPointF>

#include <memory>
#include <vector>

// A real window on the offscreen platform, driven the way the pointer drives it: through
// the routing, the controls and the event loop.
class BenchWindow
{
public:
    BenchWindow();
    ~BenchWindow();

    Form1& form() { return *form_; }

    // Runs the event loop until the canvas has painted a frame.
    void waitForFrame();
    long frames() const; // frames the canvas has painted so far
    // Press, moves and release through the routing, with a frame after each move.
    void press(QPointF at);
    void move(QPointF to);
    void release();

    void setArcBand(bool on);
    void setRadius(float radius); // through an accepted step of the radius handle

private:
    std::unique_ptr<Form1> form_;
    class FrameWatch;
    std::unique_ptr<FrameWatch> watch_;
};

// A pointer position that reads as the angle theta about O at the given distance, away
// from the vertical through O where the conversion is special.
QPointF pointerAt(const FigureState& s, double theta, double distance = 200);

// Pointer positions for one turn of P around O in steps of one degree.
std::vector<QPointF> oneTurn(const FigureState& s);

// The resident set size of this process in kilobytes.
long residentKilobytes();
