/*
 * Captions reach a label through a fixed order: the text is set, the spoken name is derived from
 * it, then the geometry is fitted to it. What a label opted into is kept in dynamic properties on
 * the label itself, so a label without them just gets its text.
 */
#include "WindowOps.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>

#include <memory>

namespace
{
constexpr const char* autoSizeProperty = "autoSize";

// The sizes an auto-sized label took for its captions, in its font: a read-out shows a few
// hundred captions over a drag, and measuring a caption costs more than the rest of setting
// it.
struct FittedSizes {
    QFont font;
    int dpi = 0;
    QHash<QString, QSize> sizes;
};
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

void fitToSize(QLabel* label, QSize fitted)
{
    QRect g = label->geometry();
    // QRect's right() is left + width - 1, hence the + 1: left 10 and width 20 give right 29, and
    // a fitted width of 12 moves left to 18 with right still 29.
    if (label->alignment() & Qt::AlignRight)
        g.setLeft(g.right() + 1 - fitted.width());
    else
        g.setWidth(fitted.width());
    g.setHeight(fitted.height());
    label->setGeometry(g);
}

void fitToText(QLabel* label, FittedSizes& fitted)
{
    // Sizes hold for one font and resolution only; the initial dpi of 0 makes the first call
    // record both.
    if (fitted.font != label->font() || fitted.dpi != label->logicalDpiY()) {
        fitted.font = label->font();
        fitted.dpi = label->logicalDpiY();
        fitted.sizes.clear();
    }
    auto known = fitted.sizes.constFind(label->text());
    if (known == fitted.sizes.constEnd())
        known = fitted.sizes.insert(label->text(), label->sizeHint());
    fitToSize(label, *known);
}

std::shared_ptr<FittedSizes> fittedSizesOf(const QLabel* label)
{
    // Null when setAutoSize was never called on the label.
    return label->property(autoSizeProperty).value<std::shared_ptr<FittedSizes>>();
}
} // namespace

void setCaptionBold(QAbstractButton* button, bool bold)
{
    // Runs before the early return, so the checked state is set even when the weight already
    // matches.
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
    if (const auto fitted = fittedSizesOf(label))
        fitToText(label, *fitted);
}

void setAutoSize(QLabel* label)
{
    auto fitted = std::make_shared<FittedSizes>();
    // The property shares this cache, so later captions reuse its sizes.
    label->setProperty(autoSizeProperty, QVariant::fromValue(fitted));
    fitToText(label, *fitted);
}

void setSpokenCaption(QLabel* label, const QString& format)
{
    label->setProperty(spokenCaptionProperty, format);
    nameBySpokenCaption(label);
}
