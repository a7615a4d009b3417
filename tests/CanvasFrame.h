#pragma once

// Waiting for what the canvas shows: its repaint request runs after the handler, or at
// the end of the screen's frame when the last request was within it.

#include "Canvas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

inline void waitForCanvasRepaint(const Canvas& canvas)
{
    QElapsedTimer waited;
    waited.start();
    while (canvas.repaintPending() && waited.elapsed() < 5000)
        QTest::qWait(2);
    // The request repaints at once; anything it left queued runs here.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}
