/*
 * Builds a fresh dialog for each question, which deletes itself once closed and reports through
 * answered().
 */
#include "TextInput.h"

#include <QInputDialog>
#include <QLabel>

void DialogTextInput::open(const QString& prompt, const QString& title)
{
    QString shown = prompt;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* dialog = new QInputDialog(parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(shown);
    // The prompt is shown as written, never read as markup.
    if (auto* label = dialog->findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // OK on an empty field and a cancel both answer with empty text. With this as context, the
    // connection goes when this object does.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        emit answered(result == QDialog::Accepted ? dialog->textValue() : QString());
    });
    dialog->open(); // window-modal
}
