#pragma once

class QString;

// The window's controls as the figure logic sees them: the two ticks it reads and the two
// read-outs it fills. The window owns the controls and answers for them, so nothing below
// the window holds a widget, and a test can stand in for them.
class FigureWindow
{
public:
    // Check3, "nonClear": a point drag keeps the marks of its earlier steps.
    virtual bool nonClearTicked() const = 0;
    // Check5: the arc band is painted with the marks.
    virtual bool arcBandTicked() const = 0;
    // Sets the caption of Label5(index): 0 the central read-out, 1 the inscribed one.
    virtual void setLabel5(int index, const QString& caption) = 0;

protected:
    ~FigureWindow() = default;
};
