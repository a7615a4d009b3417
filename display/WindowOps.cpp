#include "WindowOps.h"

#include <QAbstractButton>
#include <QLabel>

namespace
{
constexpr const char* autoSizeProperty = "autoSize";
constexpr const char* spokenCaptionProperty = "spokenCaption";

void nameBySpokenCaption(QLabel* label)
{
    const QString format = label->property(spokenCaptionProperty).toString();
    if (format.isEmpty())
        return;
    const QString name = format.arg(label->text());
    if (label->accessibleName() != name)
        label->setAccessibleName(name);
}

void fitToText(QLabel* label)
{
    const QSize fitted = label->sizeHint();
    QRect g = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        g.setLeft(g.right() + 1 - fitted.width());
    else
        g.setWidth(fitted.width());
    g.setHeight(fitted.height());
    label->setGeometry(g);
}
} // namespace

void setCaptionBold(QAbstractButton* button, bool bold)
{
    if (button->isCheckable())
        button->setChecked(bold);
    QFont font = button->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    button->setFont(font);
}

bool captionBold(const QAbstractButton* button)
{
    return button->font().bold();
}

void setCaption(QLabel* label, const QString& caption)
{
    // The read-outs are set again at every step of a drag, mostly to what they show.
    if (label->text() == caption)
        return;
    label->setText(caption);
    nameBySpokenCaption(label);
    if (label->property(autoSizeProperty).toBool())
        fitToText(label);
}

void setAutoSize(QLabel* label)
{
    label->setProperty(autoSizeProperty, true);
    fitToText(label);
}

void setSpokenCaption(QLabel* label, const QString& format)
{
    label->setProperty(spokenCaptionProperty, format);
    nameBySpokenCaption(label);
}
