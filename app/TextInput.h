#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The modal text-input dialog: open() asks with a prompt and a title and returns at once;
// answered() follows with the typed text, or the empty text when cancelled. Nothing waits
// for the answer, so no event loop of its own runs while the dialog is open.
class TextInput : public QObject
{
    Q_OBJECT
public:
    virtual void open(const QString& prompt, const QString& title) = 0;

signals:
    void answered(const QString& text);
};

// The dialog on the screen, window-modal over parent. A carriage return in the prompt
// starts a new line, as the prompts are written with them.
class DialogTextInput final : public TextInput
{
    Q_OBJECT
public:
    explicit DialogTextInput(QWidget* parent) : parent_(parent) {}
    void open(const QString& prompt, const QString& title) override;

private:
    QWidget* parent_;
};
