#include "TextInput.h"

#include <QInputDialog>

QString DialogTextInput::ask(const QString& prompt, const QString& title)
{
    QString shown = prompt;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent_, title, shown, QLineEdit::Normal, QString(), &accepted);
    return accepted ? text : QString();
}
