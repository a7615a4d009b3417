#pragma once

#include <QString>

class QWidget;

// The modal text-input dialog: asks with a prompt and a title and gives the typed text,
// or the empty text when cancelled.
class TextInput
{
public:
    virtual ~TextInput() = default;
    virtual QString ask(const QString& prompt, const QString& title) = 0;
};

// The dialog on the screen. A carriage return in the prompt starts a new line, as the
// prompts are written with them.
class DialogTextInput final : public TextInput
{
public:
    explicit DialogTextInput(QWidget* parent) : parent_(parent) {}
    QString ask(const QString& prompt, const QString& title) override;

private:
    QWidget* parent_;
};
