#pragma once

#include <QRect>
#include <QSize>

class Canvas;
class LabelObject;
class QPainter;
class QWidget;

// Paints the window onto a page in the window's own pixels: the controls through their
// own painting, so captions stay text; the canvas's persistent image as one image, and
// its figure objects as lines, shapes and text at their places. The legible label is
// painted black on white. The device's resolution must be the window's: fonts are sized
// by it, and the labels were measured on the screen.
void paintWindowPage(QPainter& painter, QWidget& window, Canvas& gamen, const LabelObject* legible);

// Where a window of size goes on a page of area, in device pixels: centred, as large as
// fits at a whole number of device pixels per window pixel, so that every pixel of the
// image becomes an exact square of them. A page too small for one device pixel per
// window pixel gets the window shrunk to fit instead.
struct PagePlacement {
    QRectF target; // the window on the page
    double scale;  // device pixels per window pixel
    bool whole;    // scale is a whole number
};
PagePlacement placeOnPage(QSize window, QRect area);

// The whole dots inside area.
QRect wholeDots(const QRectF& area);
