#include "PrintAndExit.h"

#include "Canvas.h"
#include "TextInput.h"
#include "WindowPrinter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>

PrintAndExit::PrintAndExit(Context context) : c_(context) {}

void PrintAndExit::printWithName()
{
    // 1. The two carriage returns leave an empty line between the request and the rule.
    const QString name = c_.input.ask(QStringLiteral("名前を入力してください。\r\r"
                                                     "名前を入力しないと印刷できません。"),
                                      QStringLiteral("印刷"));
    // 2. A cancelled dialog gives the empty text too; spaces alone are a name.
    if (name.isEmpty())
        return;
    // 3. Plain text, exactly as typed; the label's colours stay as they are.
    c_.Label7.setCaption(QStringLiteral("名前：") + name);
    // 4. From now on every clear restores the canvas as it is now.
    c_.gamen.raster().imageToBackground();
    // 5.-7.
    c_.printer.setLandscape();
    c_.printer.printImage(pageImage());
    if (c_.printer.endDocument() != WindowPrinter::Outcome::Failed)
        return;
    // A page that never arrives must not look like a print; window-modal, with no event
    // loop of its own.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("印刷"),
                                QStringLiteral("印刷できませんでした。\n"
                                               "プリンターの電源、接続と設定を確かめてください。"),
                                QMessageBox::Ok, &c_.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void PrintAndExit::exitProgram()
{
    // Nothing is kept, so there is nothing to save or ask about.
    QCoreApplication::exit(0);
}

QImage PrintAndExit::pageImage()
{
    QImage image = c_.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.translate(c_.gamen.mapTo(&c_.window, QPoint(0, 0)));
    c_.gamen.render(painter, c_.gamen.rect(), &c_.Label7);
    return image;
}
