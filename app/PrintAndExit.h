#pragma once

#include <QImage>

class Canvas;
class LabelObject;
class QWidget;
class TextInput;
class WindowPrinter;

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
    QImage pageImage();

private:
    Context c_;
};
