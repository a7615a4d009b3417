#include "PageTextInput.h"

#include "PageFonts.h"

#include <QPointer>

#include <emscripten.h>
#include <emscripten/bind.h>

namespace
{

EM_JS(void, pageAskText, (const char* title, const char* prompt),
      { Module.inscribedPage.askText(UTF8ToString(title), UTF8ToString(prompt)); });

// The one dialog of the page, and who asked.
QPointer<PageTextInput>& asker()
{
    static QPointer<PageTextInput> input;
    return input;
}

} // namespace

EMSCRIPTEN_BINDINGS(page_text_input)
{
    emscripten::function("pageTextAnswered", &PageTextInput::pageAnswered);
}

PageTextInput::~PageTextInput() = default;

void PageTextInput::open(const QString& prompt, const QString& title)
{
    asking_ = true;
    fontReady_ = false;
    textGiven_ = false;
    text_.clear();
    asker() = this;
    // A carriage return starts a new line, as the prompts are written with them.
    QString shown = prompt;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    pageAskText(title.toUtf8().constData(), shown.toUtf8().constData());
    // The page answers with a name only once the whole face is in place.
    QPointer<PageTextInput> self(this);
    needWholeGothic([self] {
        if (!self)
            return;
        self->fontReady_ = true;
        self->answerWhenReady();
    });
}

void PageTextInput::pageAnswered(const std::string& text)
{
    PageTextInput* input = asker().data();
    if (!input || !input->asking_ || input->textGiven_)
        return;
    input->text_ = QString::fromStdString(text);
    input->textGiven_ = true;
    input->answerWhenReady();
}

void PageTextInput::answerWhenReady()
{
    // A cancel needs no face; a name waits for the whole one.
    if (!asking_ || !textGiven_ || (!fontReady_ && !text_.isEmpty()))
        return;
    asking_ = false;
    emit answered(text_);
}
