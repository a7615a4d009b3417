#pragma once

#include "WindowPrinter.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Canvas;
class LabelObject;
class QWidget;
class TextInput;

// 印刷 prints the whole window on one landscape page with the learner's name on it;
// 終了 ends the program. The name dialog, the choice of destination and the page's fate
// answer by signal, each step going on from the last one's answer.
class PrintAndExit : public QObject
{
    Q_OBJECT
public:
    struct Context {
        QWidget& window;
        Canvas& gamen;
        LabelObject& Label7;
        QWidget& Command6;
        TextInput& input;
        WindowPrinter& printer;
    };
    explicit PrintAndExit(Context context);

    // One print at a time: while one is under way, from the name dialog to the page's
    // fate, a new one does not start. While the fate is awaited 印刷 is unavailable.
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
    enum class Step { None, Name, Destination, Fate };

    void nameGiven(const QString& name);
    void destinationChosen(bool chosen);
    void documentEnded(const WindowPrinter::Result& result);
    void awaitFate(bool awaiting);

    Context c_;
    Step step_ = Step::None;
    QString name_;
    // Whether 印刷 gave up the keyboard focus while the fate was awaited, and to whom.
    bool giveFocusBack_ = false;
    QPointer<QWidget> focusMovedTo_;
};
