#pragma once

#include "WindowPrinter.h"

#include <QString>

class Canvas;
class LabelObject;
class QWidget;
class TextInput;

// 印刷 prints the whole window on one landscape page with the learner's name on it;
// 終了 ends the program.
class PrintAndExit
{
public:
    struct Context {
        QWidget& window;
        Canvas& gamen;
        LabelObject& Label7;
        TextInput& input;
        WindowPrinter& printer;
    };
    explicit PrintAndExit(Context context);

    void printWithName();
    void exitProgram();

    // The window as it goes onto the page: as on the screen, except that the name line,
    // white on white there, is black on white.
    WindowPage page();

    // The print job's title: the program's title and the name, on one line.
    static QString jobTitle(const QString& name);
    // What the learner is told when the page did not print; empty when it did, or when
    // the user cancelled.
    static QString failureMessage(const WindowPrinter::Result& result);

private:
    Context c_;
};
