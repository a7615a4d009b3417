#pragma once

#include <QProxyStyle>

// How the window's controls draw their captions, on top of the platform's style.
// - The gap between a check box's or option button's indicator and its caption is as small
//   as the designed boxes need ("1" sits in a 25-pixel check box), and on Windows the
//   indicator keeps its 100 % size at any DPI.
// - A caption wrapped onto several lines sets them an em apart, so that the designed box
//   holds them: three lines of 12-point text in the 49-pixel arc box. The faces that stand
//   in for the designed ones add a pixel or more of line gap.
// - A bold caption stays bold at every display scale: under a scaled painter it is filled as
//   outlines (OutlineText.h says why).
class Form1Style : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
};
