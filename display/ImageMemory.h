#pragma once

#include <QImage>

// An image of the given size and format, filled with nothing in particular, whose pixels
// lie on the system's large memory pages where it offers them (an ordinary image where it
// does not). The raster copies and paints its images in short pieces of many rows; on
// ordinary pages nearly every row is a page of its own, and a clear of a few hundred tiles
// spends most of its time translating addresses.
QImage imageOnLargePages(int width, int height, QImage::Format format);

// An image of the given size and format, filled with nothing in particular, on memory of
// its own: a page becomes resident only when first touched, and all of it goes back to
// the system with the image. For large scratch images of which little is used.
QImage imageOnOwnPages(int width, int height, QImage::Format format);
