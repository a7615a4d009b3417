#include "WindowOps.h"

#include <QAbstractButton>
#include <QLabel>

namespace
{
constexpr const char* autoSizeProperty = "autoSize";
}

void setCaptionBold(QAbstractButton* button, bool bold)
{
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
    label->setText(caption);
    if (!label->property(autoSizeProperty).toBool())
        return;
    const QSize fitted = label->sizeHint();
    QRect g = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        g.setLeft(g.right() + 1 - fitted.width());
    else
        g.setWidth(fitted.width());
    g.setHeight(fitted.height());
    label->setGeometry(g);
}

void setAutoSize(QLabel* label)
{
    label->setProperty(autoSizeProperty, true);
    setCaption(label, label->text());
}
