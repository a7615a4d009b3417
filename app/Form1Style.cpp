#include "Form1Style.h"

#include "OutlineText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

// One line of a caption with its baseline at origin.
void drawLine(QPainter& painter, QPointF origin, const QString& line, bool asOutline)
{
    if (asOutline)
        fillTextOutline(painter, origin, line);
    else
        painter.drawText(origin, line);
}

} // namespace

int Form1Style::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const
{
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
        return 3;
    // Windows' theme sizes its indicators by the display's DPI, while the window stays at
    // 100 % there (the scale is rounded down): the designed boxes hold a 13-pixel indicator,
    // and a larger one would push their captions out of place.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight ||
        metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight) {
        if (baseStyle()->name() == QLatin1String("windowsvista"))
            return 13;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void Form1Style::drawItemText(QPainter* painter, const QRect& rect, int flags,
                              const QPalette& palette, bool enabled, const QString& text,
                              QPalette::ColorRole textRole) const
{
    const bool wrapped = text.contains(QLatin1Char('\n'));
    const bool outline = boldLostWhenScaled(*painter);
    // Mnemonics need Qt's own layout; no caption of the window has one.
    if ((!wrapped && !outline) || text.contains(QLatin1Char('&'))) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    painter->save();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), painter->pen().widthF()));
    const QFontMetricsF metrics(painter->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Wrapped lines an em apart, or the face's own line height when that is smaller; a
    // single line where Qt would put it.
    const qreal em = QFontInfo(painter->font()).pixelSize();
    const qreal advance = wrapped && em > 0 ? std::min(metrics.height(), em) : metrics.height();
    const qreal block = advance * qreal(lines.size());
    qreal top = rect.top();
    if (flags & Qt::AlignVCenter)
        top += (rect.height() - block) / 2;
    else if (flags & Qt::AlignBottom)
        top += rect.height() - block;
    // Wrapped lines on whole pixels, so that their strokes stay sharp.
    if (wrapped)
        top = std::ceil(top);
    const qreal baseline = metrics.ascent();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qreal width = metrics.horizontalAdvance(lines[i]);
        qreal left = rect.left();
        if (flags & Qt::AlignHCenter)
            left += (rect.width() - width) / 2;
        else if (flags & Qt::AlignRight)
            left += rect.width() - width;
        drawLine(*painter, QPointF(left, top + advance * qreal(i) + baseline), lines[i], outline);
    }
    painter->restore();
}
