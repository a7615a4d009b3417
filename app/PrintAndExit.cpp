#include "PrintAndExit.h"

#include "Canvas.h"
#include "ProgramEnd.h"
#include "TextInput.h"
#include "WindowPrinterPage.h"

#include <QMessageBox>
#include <QPainter>

PrintAndExit::PrintAndExit(Context context) : c_(context)
{
    connect(&c_.input, &TextInput::answered, this, &PrintAndExit::nameGiven);
    connect(&c_.printer, &WindowPrinter::destinationChosen, this, &PrintAndExit::destinationChosen);
    connect(&c_.printer, &WindowPrinter::documentEnded, this, &PrintAndExit::documentEnded);
}

void PrintAndExit::printWithName()
{
    if (step_ != Step::None)
        return;
    step_ = Step::Name;
    // The name is asked for; the two carriage returns leave an empty line between the
    // request and the rule.
    c_.input.open(QStringLiteral("名前を入力してください。\r\r"
                                 "名前を入力しないと印刷できません。"),
                  QStringLiteral("印刷"));
}

void PrintAndExit::nameGiven(const QString& name)
{
    if (step_ != Step::Name)
        return;
    // A cancelled dialog gives the empty text too, and stops here; spaces alone are a name.
    if (name.isEmpty()) {
        step_ = Step::None;
        return;
    }
    // Where the page goes is settled first: a print dialog cancelled here, too, leaves the
    // name line and the background as they were.
    name_ = name;
    step_ = Step::Destination;
    c_.printer.chooseDestination(jobTitle(name));
}

void PrintAndExit::destinationChosen(bool chosen)
{
    if (step_ != Step::Destination)
        return;
    if (!chosen) {
        step_ = Step::None;
        return;
    }
    // The name line: plain text, exactly as typed; the label's colours stay as they are.
    c_.Label7.setCaption(QStringLiteral("名前：") + name_);
    // From now on every clear restores the canvas as it is now.
    c_.gamen.raster().imageToBackground();
    // One landscape page of the whole window, sent when the document ends.
    c_.printer.setLandscape();
    c_.printer.printWindow(page());
    step_ = Step::Fate;
    c_.printer.endDocument();
    // A fate that is not known at once takes a few seconds at most.
    if (step_ == Step::Fate)
        awaitFate(true);
}

void PrintAndExit::documentEnded(const WindowPrinter::Result& result)
{
    if (step_ != Step::Fate)
        return;
    step_ = Step::None;
    awaitFate(false);
    const QString message = failureMessage(result);
    if (message.isEmpty())
        return;
    // A page that never arrives must not look like a print; window-modal, with no event
    // loop of its own.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("印刷"), message,
                                QMessageBox::Ok, &c_.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText); // the server's words are shown as they are
    box->open();
}

void PrintAndExit::awaitFate(bool awaiting)
{
    // Disabled, the button hands the keyboard focus on to the next control; it gets it
    // back unless the learner has moved it since.
    if (awaiting) {
        giveFocusBack_ = c_.window.focusWidget() == &c_.Command6;
        c_.Command6.setEnabled(false);
        focusMovedTo_ = c_.window.focusWidget();
        return;
    }
    c_.Command6.setEnabled(true);
    if (giveFocusBack_ && c_.window.focusWidget() == focusMovedTo_.data())
        c_.Command6.setFocus(Qt::OtherFocusReason);
    giveFocusBack_ = false;
}

void PrintAndExit::exitProgram()
{
    // Nothing is kept, so there is nothing to save or ask about.
    endProgram();
}

WindowPage PrintAndExit::page()
{
    return {c_.window.size(), c_.window.logicalDpiY(), [this](QPainter& painter) {
                paintWindowPage(painter, c_.window, c_.gamen, &c_.Label7);
            }};
}

QString PrintAndExit::jobTitle(const QString& name)
{
    // A line break or other control character would split the title in the queue's
    // lists and logs; each becomes a space.
    QString line = name;
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return QStringLiteral("円周角の定理　") + line;
}

QString PrintAndExit::failureMessage(const WindowPrinter::Result& result)
{
    using Outcome = WindowPrinter::Outcome;
    if (result.outcome == Outcome::Sent || result.outcome == Outcome::Cancelled)
        return {};
    if (result.outcome == Outcome::Stopped)
        return QStringLiteral("まだ印刷されていません。\n"
                              "プリンター「%1」が止まっています。"
                              "プリンターが動き出すと印刷されます。")
                   .arg(result.printer) +
               (result.reason.isEmpty() ? QString() : QStringLiteral("\n理由：") + result.reason);
    if (result.printer.isEmpty())
        return QStringLiteral("印刷できませんでした。\n"
                              "プリンターの電源、接続と設定を確かめてください。");
    if (result.reason.isEmpty())
        return QStringLiteral("印刷できませんでした。\n"
                              "プリンター「%1」の電源、接続と設定を確かめてください。")
            .arg(result.printer);
    return QStringLiteral("印刷できませんでした。\nプリンター「%1」からの知らせ：")
               .arg(result.printer) +
           result.reason;
}
