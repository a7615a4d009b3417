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
    label->setText(caption);
    nameBySpokenCaption(label);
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

void setSpokenCaption(QLabel* label, const QString& format)
{
    label->setProperty(spokenCaptionProperty, format);
    nameBySpokenCaption(label);
}
