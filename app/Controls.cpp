#include "Controls.h"

#include <QButtonGroup>
#include <QStyleOptionButton>
#include <QStylePainter>

void OptionButton::focusInEvent(QFocusEvent* event)
{
    // Qt takes the Tab stop from every other member here; give it back to all of them.
    QRadioButton::focusInEvent(event);
    if (QButtonGroup* options = group()) {
        for (QAbstractButton* option : options->buttons())
            option->setFocusPolicy(focusPolicy());
    }
}

void ModeButton::paintEvent(QPaintEvent*)
{
    // A checked push button would be drawn pressed in; the design shows the mode by the
    // bold caption alone.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButton, option);
}
