#pragma once

#include "TextInput.h"

#include <string>

// The name dialog in the browser: a text field of the page, which takes what the
// device's input method composes (a Chromebook's Japanese input, an iPad's on-screen
// keyboard) as the browser's own fields do. The answer comes once the whole Gothic face
// is in place as well, so that the page shows the name in its letters.
class PageTextInput final : public TextInput
{
    Q_OBJECT
public:
    ~PageTextInput() override;
    void open(const QString& prompt, const QString& title) override;

    // The page's answer: the typed text, or the empty text when cancelled.
    static void pageAnswered(const std::string& text);

private:
    void answerWhenReady();

    bool asking_ = false;
    bool fontReady_ = false;
    bool textGiven_ = false;
    QString text_;
};
