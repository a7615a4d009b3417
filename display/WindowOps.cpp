#include "WindowOps.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>

#include <memory>
#include <optional>

namespace
{
constexpr const char* autoSizeProperty = "autoSize";

// What an auto-sized label took for a caption: its size, in the label's own font or, where
// that is too wide for the room it may take, in a condensed form of it.
struct Fit {
    QFont font;
    QSize size;
};

// The fits of an auto-sized label's captions: a read-out shows a few hundred captions over a
// drag, and measuring a caption costs more than the rest of setting it.
struct FittedSizes {
    QFont font;  // the label's own font
    QFont shown; // the font it shows now: its own, or a condensed form of it
    int dpi = 0;
    std::optional<int> leftmost; // how far a right-aligned label may grow leftwards
    QHash<QString, Fit> fits;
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

void showIn(QLabel* label, FittedSizes& fitted, const QFont& font)
{
    if (label->font() != font)
        label->setFont(font);
    fitted.shown = label->font();
}

Fit measure(QLabel* label, FittedSizes& fitted)
{
    showIn(label, fitted, fitted.font);
    Fit fit{fitted.font, label->sizeHint()};
    if (!fitted.leftmost || !(label->alignment() & Qt::AlignRight))
        return fit;
    const int room = label->geometry().right() + 1 - *fitted.leftmost;
    const int designed = fit.size.width();
    if (room <= 0 || designed <= room)
        return fit;
    // Narrowed just enough, in the same face and height; Qt stretches a face that has no
    // condensed form of its own.
    for (int stretch = 100 * room / designed;
         fit.size.width() > room && stretch >= QFont::UltraCondensed; --stretch) {
        fit.font.setStretch(stretch);
        showIn(label, fitted, fit.font);
        fit.size = label->sizeHint();
    }
    return fit;
}

void fitToText(QLabel* label, FittedSizes& fitted)
{
    // A font set from outside becomes the label's own.
    if (label->font() != fitted.shown) {
        fitted.font = fitted.shown = label->font();
        fitted.fits.clear();
    }
    if (fitted.dpi != label->logicalDpiY()) {
        fitted.dpi = label->logicalDpiY();
        fitted.fits.clear();
    }
    auto known = fitted.fits.constFind(label->text());
    if (known == fitted.fits.constEnd())
        known = fitted.fits.insert(label->text(), measure(label, fitted));
    showIn(label, fitted, known->font);
    fitToSize(label, known->size);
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

void limitGrowthLeftwards(QLabel* label, int leftmost)
{
    const auto fitted = fittedSizesOf(label);
    if (!fitted || fitted->leftmost == leftmost)
        return;
    fitted->leftmost = leftmost;
    fitted->fits.clear();
    fitToText(label, *fitted);
}

void setSpokenCaption(QLabel* label, const QString& format)
{
    label->setProperty(spokenCaptionProperty, format);
    nameBySpokenCaption(label);
}
