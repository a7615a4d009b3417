#pragma once

#include <QPointF>
#include <QString>

class QPainter;

// Bold text that stays bold under a scaled painter. The Japanese faces have no bold face,
// so FreeType makes one up; it computes the extra weight for the font's own pixel size, and
// a glyph drawn from Qt's glyph cache through a scaled painter (a display scale of 2 or 3)
// comes out a half or a third as heavy. Filled as outlines, the glyphs are emboldened at the
// font's size and scaled with the text.

// Whether text in the painter's font would lose its bold as drawn by drawText.
bool boldLostWhenScaled(const QPainter& painter);

// One line of text in the painter's font and pen, its baseline starting at origin, filled
// as outlines.
void fillTextOutline(QPainter& painter, QPointF origin, const QString& line);
