#pragma once

#include <QImage>
#include <QRect>

// Fills, with fill, the 4-connected area of image that holds the seed and is bounded by
// pixels of exactly the colour border. Paints nothing when the seed lies outside the
// image or already has the border colour. Works on 32-bit images (RGB32 or ARGB32) and
// compares whole pixel values. Returns the bounding rectangle of the painted pixels
// (empty when nothing was painted).
QRect floodFill(QImage& image, QPoint seed, QRgb border, QRgb fill);
