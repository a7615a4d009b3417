#include "Canvas.h"
#include "Form1.h"
#include "Palette.h"
#include "PointerRouting.h"
#include "PrintAndExit.h"
#include "TextInput.h"
#include "WindowPrinter.h"
#include "WindowPrinterPage.h"
#include "WindowPrinterQueue.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <optional>

// Test columns and QSignalSpy carry values in a QVariant, so both types are made known to the
// metatype system.
Q_DECLARE_METATYPE(WindowPrinter::Result)
Q_DECLARE_METATYPE(PrintQueue::Fate)

namespace
{

// Three characters long, the last being the full-width colon. Expected captions are this prefix
// followed by the answer exactly as typed.
const QString prefix = QStringLiteral("名前：");

// Emits through emitAnswer at once, or from the event loop when later is set, as a dialog
// that the user closes would.
template <typename Emit> void answerNowOrLater(QObject* from, bool later, Emit emitAnswer)
{
    // With from as its context, the timer is dropped if from is destroyed first, so a late answer
    // cannot reach a dead object. Without later, the receivers have already run when the asking
    // call returns.
    if (later)
        QTimer::singleShot(0, from, emitAnswer);
    else
        emitAnswer();
}

// Answers the name dialog from a script and remembers what it was asked.
class ScriptedInput final : public TextInput
{
public:
    explicit ScriptedInput(QString answer) : answer_(std::move(answer)) {}
    void open(const QString& prompt, const QString& title) override
    {
        prompt_ = prompt;
        title_ = title;
        // Counted before the answer goes out, because an immediate answer can run the rest of the
        // print before open returns. The lambda reads answer_ when it fires, so the value at that
        // moment is the one sent.
        ++asked_;
        answerNowOrLater(this, later_, [this] { emit answered(answer_); });
    }
    QString answer_, prompt_, title_;
    int asked_ = 0;
    bool later_ = false;
};

// Records what the printer is told, paints each page into an image at the window's own
// pixels, and ends each document with a chosen result.
class RecordingPrinter final : public WindowPrinter
{
public:
    void chooseDestination(const QString& title) override
    {
        // Recorded before answering: an immediate answer can lead to the next printer calls before
        // this one returns, and calls_ would then be out of order.
        calls_ << QStringLiteral("destination");
        title_ = title;
        answerNowOrLater(this, chosenLater_, [this] { emit destinationChosen(chosen_); });
    }
    void setLandscape() override { calls_ << QStringLiteral("landscape"); }
    void printWindow(const WindowPage& page) override
    {
        calls_ << QStringLiteral("window");
        // One image pixel for each window pixel, so that the page can be compared directly with a
        // grab of the form.
        image_ = QImage(page.size, QImage::Format_RGB32);
        image_.fill(Qt::magenta); // whatever the page leaves unpainted shows
        QPainter painter(&image_);
        page.paint(painter);
    }
    // With holdFate, the fate comes only when the test calls tellFate.
    void endDocument() override
    {
        calls_ << QStringLiteral("end");
        if (!holdFate_)
            answerNowOrLater(this, fateLater_, [this] { emit documentEnded(result_); });
    }
    // Ends a document held back by holdFate_. The test must call it itself; until then the print
    // stays pending.
    void tellFate() { emit documentEnded(result_); }
    QStringList calls_;
    QString title_;
    QImage image_;
    bool chosen_ = true;
    Result result_;
    bool chosenLater_ = false, fateLater_ = false, holdFate_ = false;
};

// Stands in for the print server's queue: keeps what it was handed and answers with a
// chosen fate.
class RecordingQueue final : public PrintQueue
{
public:
    // Tests may change this number before printing to see that the document is laid out for the
    // queue's own dots.
    int resolution(const QString&) override { return resolution_; }
    void submit(const QString& queue, const QString& pdfFile, const QString& title,
                int copies) override
    {
        queue_ = queue;
        title_ = title;
        copies_ = copies;
        pdfFile_ = pdfFile;
        {
            // Closed before the fate is told: Windows removes no file that is still open.
            QFile file(pdfFile);
            // The contents are read now because the printer removes its file once the fate is
            // told; tests look at document_ afterwards.
            if (file.open(QIODevice::ReadOnly))
                document_ = file.readAll();
        }
        ++submitted_;
        answerNowOrLater(this, later_, [this] {
            // The document is kept until its fate is told.
            fileKeptToTheEnd_ = QFile::exists(pdfFile_);
            // Sent last, since a receiver may delete the document as soon as it hears the fate,
            // and the check for the file would then come too late.
            emit fateKnown(result_);
        });
    }
    QString queue_, title_, pdfFile_;
    int copies_ = 0, submitted_ = 0, resolution_ = 300;
    QByteArray document_;
    Result result_;
    bool later_ = false, fileKeptToTheEnd_ = false;
};

// A form together with its scripted devices. The unique_ptrs pass ownership on towards the form,
// while input and printer remain plain pointers for the test to use as long as the form lives.
// Members are initialised in the order of their declaration, so both pointers must stay declared
// before form, whose initialiser reads them.
struct Fixture {
    explicit Fixture(const QString& answer)
        : input(new ScriptedInput(answer)), printer(new RecordingPrinter),
          form(PrintDevices{std::unique_ptr<TextInput>(input),
                            std::unique_ptr<WindowPrinter>(printer)})
    {
    }
    // click() does nothing on a disabled button, just as for a user, so calling this during a
    // pending print is no way past the disabled state.
    void print() { form.controls().Command6->click(); }
    Raster& raster() { return form.controls().gamen->raster(); }
    // Where the name line stands in the window.
    QRect labelInWindow()
    {
        const LabelObject* label = form.objects().Label7;
        // The label's bounds are relative to the canvas, so the canvas's position is added to
        // match the page image and the grab. toAlignedRect rounds outwards, which keeps every
        // pixel the label touches inside.
        return label->bounds().toAlignedRect().translated(form.controls().gamen->pos());
    }

    ScriptedInput* input;
    RecordingPrinter* printer;
    Form1 form;
};

// Counts pixels with a grey value below 128, so that smoothed edges of letters count only where
// they are closer to black than to white.
int darkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    // Clipped to the image, because reading a pixel outside it is invalid; an area wholly outside
    // gives 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// The right-most column of area holding a dark pixel, or -1.
int lastDarkColumn(const QImage& image, const QRect& area)
{
    // Searches from the right one column at a time, so the first column with ink is the answer.
    for (int x = area.right(); x >= area.left(); --x)
        if (darkPixels(image, QRect(x, area.top(), 1, area.height())) > 0)
            return x;
    return -1;
}

// A pointer position that reads as the angle theta about O (0 < theta < 90).
QPointF pointerAt(double theta)
{
    // Uses 3.14 for the half turn, and subtracts the sine because y grows downwards. For theta 60
    // the pointer lands at about (525, 152), 200 pixels from the centre (425, 325).
    const double a = theta * 3.14 / 180;
    return {425 + 200 * std::cos(a), 325 - 200 * std::sin(a)};
}

// A pixel inside the mark at P: 15 pixels from P along the bisector of the angle APB.
QPoint insideAngleAtP(const FigureState& s)
{
    // The vectors from P to A and to B are brought to length 1 before they are added; without that
    // the sum would lean towards the farther point instead of halving the angle. P must not
    // coincide with A or B, nor lie exactly between them, or a length here would be zero.
    const double toAx = s.ax - s.px, toAy = s.ay - s.py, toBx = s.bx - s.px, toBy = s.by - s.py;
    const double na = std::hypot(toAx, toAy), nb = std::hypot(toBx, toBy);
    const double bx = toAx / na + toBx / nb, by = toAy / na + toBy / nb;
    const double n = std::hypot(bx, by);
    return {int(std::lround(s.px + 15 * bx / n)), int(std::lround(s.py + 15 * by / n))};
}

void dragP(Form1& form, QPointF to)
{
    // A reference to the live state: the press starts wherever P stands now, so drags can follow
    // one another without the caller knowing the last position.
    const FigureState& s = form.state();
    PointerRouting& r = form.pointerRouting();
    r.pointerDown(Canvas::LeftButton, float(s.px), float(s.py));
    r.pointerMove(float(to.x()), float(to.y()));
    r.pointerUp(float(to.x()), float(to.y()));
}

QString tool(const char* name)
{
    // Gives an empty string when the program is not found; callers check for that before running
    // it.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The program's output, or nothing when it fails.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program never started, so a missing program, a
    // crash, an exit code other than 0 and a run longer than 30 seconds all give nothing.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Writes each document into one PDF file, as a printer would send it.
QtWindowPrinter::Destination pdfFile(const QString& path)
{
    // The path is captured by value because the printer calls this long after pdfFile has
    // returned. The empty second argument to chosen names no print queue.
    return [path](QPrinter& printer, const QtWindowPrinter::Chosen& chosen) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        chosen(true, {});
    };
}

// The printer named name, by Qt's own print path; not chosen where there is no such
// printer.
QtWindowPrinter::Destination toPrinter(const QString& name)
{
    return [name](QPrinter& printer, const QtWindowPrinter::Chosen& chosen) {
        printer.setPrinterName(name);
        // Reading the name and format back is what detects a missing printer: the choice counts
        // only if the QPrinter really took the name and is set to a native printer, not to PDF
        // output.
        chosen(printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == name,
               {});
    };
}

// The queue named queue, chosen at once.
QtWindowPrinter::Destination toQueue(const QString& queue, int copies = 1)
{
    return [queue, copies](QPrinter& printer, const QtWindowPrinter::Chosen& chosen) {
        // The number of copies travels on the QPrinter, as a print dialog would leave it, and must
        // reach the queue from there.
        printer.setCopyCount(copies);
        chosen(true, queue);
    };
}

// A page that paints one white rectangle of size.
WindowPage blankPage(QSize size)
{
    return {size, 96,
            [size](QPainter& painter) { painter.fillRect(QRect(QPoint(), size), Qt::white); }};
}

// Goes through one document on printer, as PrintAndExit does, and gives its result once
// it is known; the destination must be chosen.
std::optional<WindowPrinter::Result> printOneDocument(WindowPrinter& printer, QSize page)
{
    // Both spies exist before the first call, since a destination or a fate may be signalled
    // before the call that asks for it returns.
    QSignalSpy chosen(&printer, &WindowPrinter::destinationChosen);
    QSignalSpy ended(&printer, &WindowPrinter::documentEnded);
    printer.chooseDestination(QStringLiteral("円周角の定理　A"));
    // wait() only sees signals that come after it starts, so it is skipped when the answer is
    // already there; otherwise an immediate answer would cost 5 seconds and count as a failure.
    if ((chosen.isEmpty() && !chosen.wait(5000)) || !chosen.front().front().toBool())
        return std::nullopt;
    // From here the order is fixed: landscape, the page, then the end, which brings the result.
    // The same order is expected of the form's own print.
    printer.setLandscape();
    printer.printWindow(blankPage(page));
    printer.endDocument();
    if (ended.isEmpty() && !ended.wait(5000))
        return std::nullopt;
    return ended.front().front().value<WindowPrinter::Result>();
}

} // namespace

class tst_print : public QObject
{
    Q_OBJECT
private slots:
    void emptyAnswerChangesNothing()
    {
        // The braces matter: with QString() in their place the line would declare a function
        // called f instead of a fixture.
        Fixture f(QString{});
        f.raster().setDrawWidth(3);
        // Puts a stroke into the image but not into the background. If the print went ahead by
        // mistake, the stroke would join the background and survive the clear below.
        f.raster().line(100, 100, 300, 100, Blue);
        const QImage background = f.raster().background();
        f.print();
        QCOMPARE(f.input->asked_, 1);
        QCOMPARE(f.form.objects().Label7->caption(), QString());
        QVERIFY(f.printer->calls_.isEmpty());
        QCOMPARE(f.raster().background(), background);
        f.raster().clear();
        QCOMPARE(f.raster().image().pixel(200, 100), paletteRgb(White));
    }

    void captionIsPrefixAndAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("single letter") << QStringLiteral("A");
        // Only an empty answer stops a print. Spaces count as a name and are kept, not trimmed.
        QTest::newRow("spaces alone") << QStringLiteral("   ");
        QTest::newRow("japanese") << QStringLiteral("山田 花子");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>");
        QTest::newRow("image tag") << QStringLiteral("<img src=\"a.png\">");
    }
    void captionIsPrefixAndAnswer()
    {
        QFETCH(QString, answer);
        Fixture f(answer);
        f.print();
        const LabelObject* label = f.form.objects().Label7;
        QCOMPARE(label->caption(), prefix + answer);
        QCOMPARE(label->caption().size(), 3 + answer.size()); // "A" gives four characters
        // White on white hides the name on the screen, so the page has to be painted with another
        // text colour.
        QCOMPARE(label->textColor(), QColor(Qt::white));
        QCOMPARE(label->backColor(), QColor(Qt::white));
        // Destination, landscape, window and end: four calls make one complete print.
        QCOMPARE(f.printer->calls_.size(), 4);
    }

    void printsTheWindowInOrder()
    {
        Fixture f(QStringLiteral("A"));
        f.raster().setDrawWidth(3);
        f.raster().line(100, 100, 300, 100, Red);
        f.print();
        QCOMPARE(f.input->title_, QStringLiteral("印刷"));
        QCOMPARE(f.input->prompt_,
                 QStringLiteral("名前を入力してください。\r\r名前を入力しないと印刷できません。"));
        QCOMPARE(f.printer->calls_,
                 (QStringList{QStringLiteral("destination"), QStringLiteral("landscape"),
                              QStringLiteral("window"), QStringLiteral("end")}));
        QCOMPARE(f.printer->title_, QStringLiteral("円周角の定理　A"));
        QCOMPARE(f.printer->image_.size(), f.form.size());
        // Printing turns the current image into the background that later clears go back to. The
        // next check makes sure the stroke is in it, since two images without the stroke would
        // also be equal.
        QCOMPARE(f.raster().background(), f.raster().image());
        QCOMPARE(f.raster().background().pixel(200, 100), paletteRgb(Red));
        QVERIFY(f.form.findChildren<QMessageBox*>().isEmpty());
    }

    void nameShowsOnThePageOnly()
    {
        Fixture f(QStringLiteral("山田"));
        f.print();
        // Page and grab are brought to one pixel format, so that comparing them compares colours
        // only.
        const QImage page = f.printer->image_.convertToFormat(QImage::Format_RGB32);
        const QImage screen = f.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect label = f.labelInWindow();
        const int nameLeft =
            QFontMetrics(f.form.objects().Label7->font()).horizontalAdvance(prefix);
        // Leaves out the prefix, so the dark pixels counted next must belong to the name itself.
        const QRect name = label.adjusted(nameLeft, 0, 0, 0);
        QVERIFY2(darkPixels(page, name) > 20, "the name is legible on the page");
        // Black on white: the line's white ground is most of it, and its ink is black.
        int ground = 0, ink = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                ground += page.pixel(x, y) == qRgb(255, 255, 255);
                ink += page.pixel(x, y) == qRgb(0, 0, 0);
            }
        }
        // Letters cover far less than half of the line, so a white share of half or less would
        // mean a dark or coloured ground. Counting exact black separately rules out text that is
        // merely grey.
        const int area = label.width() * label.height();
        QVERIFY2(ground > area / 2, qPrintable(QStringLiteral("%1 of %2 pixels of the name line "
                                                              "are white")
                                                   .arg(ground)
                                                   .arg(area)));
        QVERIFY2(ink > 20, qPrintable(QStringLiteral("%1 pixels of the name are black").arg(ink)));
        QCOMPARE(darkPixels(screen, label), 0); // white on white on the screen
        // Everywhere else the page is the screen.
        QImage pageElsewhere = page;
        // Page and screen may differ only where the name stands. Blanking that rectangle in both
        // copies lets one comparison cover all the rest of the window.
        QImage screenElsewhere = screen;
        QPainter(&pageElsewhere).fillRect(label, Qt::white);
        QPainter(&screenElsewhere).fillRect(label, Qt::white);
        QCOMPARE(pageElsewhere, screenElsewhere);
        // The controls are on the page too: the dark green title label.
        const QRect title = f.form.controls().Label1->geometry();
        QCOMPARE(page.pixel(title.topLeft() + QPoint(1, 1)), qRgb(0, 128, 0));
    }

    void markupPrintedAsTyped_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("bold tag") << QStringLiteral("<b>x</b>");
        QTest::newRow("image tag") << QStringLiteral("<img src=\"a.png\">");
    }
    void markupPrintedAsTyped()
    {
        QFETCH(QString, answer);
        Fixture f(answer);
        f.print();
        const QImage page = f.printer->image_.convertToFormat(QImage::Format_RGB32);
        const QRect label = f.labelInWindow();
        const QFontMetrics metrics(f.form.objects().Label7->font());
        // The ink reaches the closing ">", which interpreted markup would never print.
        const int closing = label.left() + metrics.horizontalAdvance(prefix + answer.chopped(1));
        QVERIFY2(
            lastDarkColumn(page, label) > closing,
            qPrintable(QStringLiteral("%1 <= %2").arg(lastDarkColumn(page, label)).arg(closing)));
    }

    void failedPrintIsSaid_data()
    {
        using O = WindowPrinter::Outcome;
        // Sent and Cancelled stay silent. Failed and Stopped bring one message, which names the
        // queue where there is one and adds the server's reason where one is given.
        QTest::addColumn<WindowPrinter::Result>("result");
        QTest::addColumn<QString>("message"); // empty: no message at all
        QTest::newRow("sent") << WindowPrinter::Result{O::Sent, {}, {}} << QString();
        QTest::newRow("sent to a queue")
            << WindowPrinter::Result{O::Sent, QStringLiteral("room-2"), {}} << QString();
        QTest::newRow("cancelled in the print dialog")
            << WindowPrinter::Result{O::Cancelled, {}, {}} << QString();
        QTest::newRow("failed, nothing said")
            << WindowPrinter::Result{O::Failed, {}, {}}
            << QStringLiteral("印刷できませんでした。\n"
                              "プリンターの電源、接続と設定を確かめてください。");
        QTest::newRow("queue failed without a reason")
            << WindowPrinter::Result{O::Failed, QStringLiteral("room-2"), {}}
            << QStringLiteral("印刷できませんでした。\n"
                              "プリンター「room-2」の電源、接続と設定を確かめてください。");
        // The reason holds quotation marks and a tag on purpose: they must appear in the message
        // as they are, not be read as formatting.
        QTest::newRow("queue refused, with its reason")
            << WindowPrinter::Result{O::Failed, QStringLiteral("room-2"),
                                     QStringLiteral("Destination \"room-2\" is not accepting "
                                                    "jobs. (<b>out of paper</b>)")}
            << QStringLiteral("印刷できませんでした。\nプリンター「room-2」からの知らせ："
                              "Destination \"room-2\" is not accepting jobs. "
                              "(<b>out of paper</b>)");
        QTest::newRow("queue stopped")
            << WindowPrinter::Result{O::Stopped, QStringLiteral("room-2"), QStringLiteral("Paused")}
            << QStringLiteral("まだ印刷されていません。\nプリンター「room-2」が止まっています。"
                              "プリンターが動き出すと印刷されます。\n理由：Paused");
        QTest::newRow("queue stopped, nothing said")
            << WindowPrinter::Result{O::Stopped, QStringLiteral("room-2"), {}}
            << QStringLiteral("まだ印刷されていません。\nプリンター「room-2」が止まっています。"
                              "プリンターが動き出すと印刷されます。");
    }
    void failedPrintIsSaid()
    {
        QFETCH(WindowPrinter::Result, result);
        QFETCH(QString, message);
        Fixture f(QStringLiteral("A"));
        f.printer->result_ = result;
        f.print();
        // print() has already returned, so the message is open without blocking its caller. It is
        // found as a child of the form.
        const auto boxes = f.form.findChildren<QMessageBox*>();
        QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY(boxes.front()->isVisible());
            QCOMPARE(boxes.front()->text(), message);
            QCOMPARE(boxes.front()->textFormat(), Qt::PlainText); // the server's words as said
            QCOMPARE(boxes.front()->windowTitle(), QStringLiteral("印刷"));
            boxes.front()->close();
        }
    }

    void cancelledPrintDialogChangesNothing_data()
    {
        QTest::addColumn<bool>("printedBefore");
        QTest::newRow("first print") << false;
        QTest::newRow("after an earlier print") << true;
    }
    void cancelledPrintDialogChangesNothing()
    {
        QFETCH(bool, printedBefore);
        Fixture f(QStringLiteral("A"));
        Raster& raster = f.raster();
        // The state to be preserved is either a form that has never printed or one that still
        // carries the caption and background of an earlier print.
        if (printedBefore)
            f.print();
        const QString caption = f.form.objects().Label7->caption();
        QCOMPARE(caption, printedBefore ? prefix + QStringLiteral("A") : QString());
        raster.setDrawWidth(3);
        raster.line(100, 600, 300, 600, Blue); // a stroke made after it
        const QImage background = raster.background();
        // Forgets the calls of the earlier print, so that the cancelled one is seen alone.
        f.printer->calls_.clear();
        f.printer->chosen_ = false;
        // A name other than the first, so that a caption changed by the cancelled print would be
        // noticed. The job title does use B, because the printer is given it before the
        // destination is known.
        f.input->answer_ = QStringLiteral("B");
        f.print();
        QCOMPARE(f.printer->calls_, QStringList{QStringLiteral("destination")});
        QCOMPARE(f.printer->title_, QStringLiteral("円周角の定理　B"));
        QCOMPARE(f.form.objects().Label7->caption(), caption);
        QCOMPARE(raster.background(), background);
        raster.clear(); // the stroke did not become part of the background
        QCOMPARE(raster.image().pixel(200, 600), paletteRgb(White));
        QVERIFY(f.form.findChildren<QMessageBox*>().isEmpty());
    }

    void answersThatComeLater_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("later"); // which answers come from the event loop
        QTest::addColumn<QStringList>("calls");
        // A chosen destination leads to all four calls. A cancelled one stops after the first, and
        // an empty name comes before any of them.
        const QStringList printed{QStringLiteral("destination"), QStringLiteral("landscape"),
                                  QStringLiteral("window"), QStringLiteral("end")};
        const QStringList cancelled{QStringLiteral("destination")};
        QTest::newRow("name later")
            << QStringLiteral("A") << true << QStringLiteral("name") << printed;
        QTest::newRow("destination later")
            << QStringLiteral("A") << true << QStringLiteral("destination") << printed;
        QTest::newRow("fate later")
            << QStringLiteral("A") << true << QStringLiteral("fate") << printed;
        QTest::newRow("every answer later")
            << QStringLiteral("A") << true << QStringLiteral("name destination fate") << printed;
        QTest::newRow("empty name later")
            << QString() << true << QStringLiteral("name destination fate") << QStringList();
        QTest::newRow("print dialog cancelled later")
            << QStringLiteral("A") << false << QStringLiteral("name destination fate") << cancelled;
    }
    void answersThatComeLater()
    {
        QFETCH(QString, answer);
        QFETCH(bool, chosen);
        QFETCH(QString, later);
        QFETCH(QStringList, calls);
        Fixture f(answer);
        // The row's text is a list of words, so one row can delay several answers: "name
        // destination fate" sets all three flags.
        f.input->later_ = later.contains(QStringLiteral("name"));
        f.printer->chosenLater_ = later.contains(QStringLiteral("destination"));
        f.printer->fateLater_ = later.contains(QStringLiteral("fate"));
        f.printer->chosen_ = chosen;
        // A failure is chosen because its message box marks the end of a print, which gives the
        // test something to wait for when the fate comes late.
        f.printer->result_ = {WindowPrinter::Outcome::Failed, {}, {}};
        f.raster().setDrawWidth(3);
        f.raster().line(100, 100, 300, 100, Blue);
        const QImage background = f.raster().background();
        f.print();
        // Until the name and the destination are given, nothing has changed.
        if (f.input->later_ || f.printer->chosenLater_) {
            // Not checked when only the fate is late: by the time print() returns, the name is on
            // the form and the page is painted.
            QCOMPARE(f.form.objects().Label7->caption(), QString());
            QCOMPARE(f.raster().background(), background);
        }
        const bool prints = calls.size() == 4;
        // Runs the event loop while it waits, which is what lets the delayed answers fire at all.
        QTRY_COMPARE(f.printer->calls_, calls);
        // The failure's message is the end of a print; without one, nothing more comes.
        if (prints)
            QTRY_COMPARE(f.form.findChildren<QMessageBox*>().size(), 1);
        else
            QTest::qWait(20);
        // Checked once more after the end of the print, or after the extra 20 ms, to catch calls
        // that came too many.
        QCOMPARE(f.printer->calls_, calls);
        QCOMPARE(f.form.objects().Label7->caption(), prints ? prefix + answer : QString());
        // The stroke drawn above keeps image and background apart until a print joins them, so
        // these two comparisons have opposite results in every row.
        QCOMPARE(f.raster().background() == f.raster().image(), prints);
        QCOMPARE(f.raster().background() == background, !prints);
        QVERIFY(f.form.controls().Command6->isEnabled());
        QCOMPARE(f.input->asked_, 1);
    }

    void onePrintAtATime_data()
    {
        // The two waits are guarded differently: during the name question the button stays
        // enabled, while during the wait for the fate it is disabled.
        QTest::addColumn<QString>("pending"); // what is awaited at the second press
        QTest::addColumn<bool>("focusMoved"); // the learner moves the focus meanwhile
        QTest::newRow("while the name is asked") << QStringLiteral("name") << false;
        QTest::newRow("while the page's fate is awaited") << QStringLiteral("fate") << false;
        QTest::newRow("while the fate is awaited, the focus moved")
            << QStringLiteral("fate") << true;
    }
    void onePrintAtATime()
    {
        QFETCH(QString, pending);
        QFETCH(bool, focusMoved);
        Fixture f(QStringLiteral("A"));
        QPushButton* button = f.form.controls().Command6;
        f.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        button->setFocus(Qt::TabFocusReason);
        f.input->later_ = pending == QStringLiteral("name");
        f.printer->holdFate_ = pending == QStringLiteral("fate");
        // Stopped brings a message box, so one box at the end shows that exactly one print ran to
        // its end.
        f.printer->result_ = {WindowPrinter::Outcome::Stopped, QStringLiteral("room-2"), {}};
        f.print();
        // While the fate is awaited 印刷 cannot be pressed, and says so.
        QCOMPARE(button->isEnabled(), !f.printer->holdFate_);
        f.print();
        // Emitting the signal directly skips the button's own enabled check. That asked_ stays at
        // 1 shows that the print code itself refuses a second start and does not rely on the
        // button.
        emit button->clicked(); // as if pressed, past a disabled button
        QCOMPARE(f.input->asked_, 1);
        if (f.input->later_)
            QTRY_COMPARE(f.printer->calls_.size(), 4);
        if (focusMoved)
            f.form.controls().gamen->setFocus(Qt::MouseFocusReason);
        if (f.printer->holdFate_) {
            QCOMPARE(f.printer->calls_.size(), 4);
            QVERIFY(f.form.findChildren<QMessageBox*>().isEmpty());
            // Releases the first page's fate. The button must be enabled again and the message
            // shown before this call returns or soon after.
            f.printer->tellFate();
        }
        QTRY_COMPARE(f.form.findChildren<QMessageBox*>().size(), 1); // the one page's fate
        QCOMPARE(f.printer->calls_.size(), 4);
        QVERIFY(button->isEnabled());
        // Qt moves the focus away from a widget that is disabled, so the button has to be given it
        // back after the print. If the user has meanwhile gone to the canvas, the focus must stay
        // there.
        QWidget* const focus = focusMoved ? static_cast<QWidget*>(f.form.controls().gamen) : button;
        QCOMPARE(f.form.focusWidget(), focus);
        f.form.findChild<QMessageBox*>()->close();
        // Once it is over, 印刷 asks again.
        f.input->later_ = false;
        f.printer->holdFate_ = false;
        f.print();
        QCOMPARE(f.input->asked_, 2);
        // Two complete prints of four calls each; the refused presses in between added none.
        QCOMPARE(f.printer->calls_.size(), 8);
    }

    void jobTitleIsOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << QStringLiteral("山田 花子")
                               << QStringLiteral("円周角の定理　山田 花子");
        QTest::newRow("spaces alone") << QStringLiteral("  ") << QStringLiteral("円周角の定理　  ");
        QTest::newRow("line feed and tab")
            << QStringLiteral("A\nB\tC") << QStringLiteral("円周角の定理　A B C");
        // Every control character becomes one space of its own: the carriage return and the escape
        // give the two spaces after A, the delete gives the last one, and the visible "[2J" stays.
        QTest::newRow("carriage return, escape, delete")
            << QStringLiteral("A\r\x1b[2J\x7f") << QStringLiteral("円周角の定理　A  [2J ");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("A\u2028B\u2029C") << QStringLiteral("円周角の定理　A B C");
        // Only control characters and line breaks are replaced. Characters with a meaning for a
        // shell or a path stay as typed, so code that receives the title must treat it as plain
        // text.
        QTest::newRow("shell and path characters")
            << QStringLiteral("../x; rm -rf $HOME | `id`")
            << QStringLiteral("円周角の定理　../x; rm -rf $HOME | `id`");
    }
    void jobTitleIsOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(PrintAndExit::jobTitle(name), title);
        // The caption keeps the name exactly as typed.
        Fixture f(name);
        f.print();
        QCOMPARE(f.form.objects().Label7->caption(), prefix + name);
        QCOMPARE(f.printer->title_, title);
    }

    void everyClearRestoresTheLatestPrint()
    {
        Fixture f(QStringLiteral("A"));
        Raster& raster = f.raster();
        raster.setDrawWidth(3);
        raster.line(100, 100, 300, 100, Blue);
        f.print();
        // A copy of the pixels at this moment, independent of what is drawn later.
        const QImage first = raster.image().copy();
        // Strokes after the print, over the printed ones too, go at the next clear.
        raster.setDrawWidth(20);
        // Covers the whole printed line in white, wider than it was drawn, so the clear has to
        // bring back erased pixels as well as remove added ones.
        raster.line(50, 100, 500, 100, White);
        raster.line(100, 400, 300, 400, Green);
        raster.clear();
        QCOMPARE(raster.image(), first);
        raster.line(100, 400, 300, 400, Green);
        raster.clear();
        QCOMPARE(raster.image(), first);
        // A second print takes the image of that moment, the first print's included.
        raster.line(100, 400, 300, 400, Green);
        f.print();
        raster.line(100, 500, 300, 500, Red);
        raster.clear();
        // Blue comes from the first print, green was drawn before the second, and red at y 500
        // came after it, so only red is gone.
        QCOMPARE(raster.image().pixel(200, 100), paletteRgb(Blue));
        QCOMPARE(raster.image().pixel(200, 400), paletteRgb(Green));
        QCOMPARE(raster.image().pixel(200, 500), paletteRgb(White));
    }

    void figureClearsRestoreThePrint_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("drag P") << QStringLiteral("drag");
        QTest::newRow("drag P with nonClear") << QStringLiteral("drag nonClear");
        QTest::newRow("initial screen") << QStringLiteral("reset");
        QTest::newRow("arc band box on and off") << QStringLiteral("arc band");
        QTest::newRow("right button") << QStringLiteral("right");
        QTest::newRow("rubbed out, then right button") << QStringLiteral("rub right");
    }
    void figureClearsRestoreThePrint()
    {
        QFETCH(QString, after);
        Fixture f(QStringLiteral("A"));
        Raster& raster = f.raster();
        const FigureState& s = f.form.state();
        dragP(f.form, pointerAt(60));
        // Worked out now and kept as a point, because s follows the live state and the mark's
        // place changes with the next drag.
        const QPoint printedMark = insideAngleAtP(s);
        QCOMPARE(raster.image().pixel(printedMark), paletteRgb(Red));
        raster.setDrawWidth(3);
        raster.line(10, 620, 200, 620, Blue); // a stroke on the canvas
        f.print();
        const QImage printed = raster.image().copy();

        PointerRouting& r = f.form.pointerRouting();
        // The row's text steers the test: its first word picks the action, and a trailing nonClear
        // ticks Check3 before the drag.
        if (after.startsWith(QStringLiteral("drag"))) {
            f.form.controls().Check3->setChecked(after.endsWith(QStringLiteral("nonClear")));
            dragP(f.form, pointerAt(30));
            // Calculated again from the moved P, so this is the new mark, while printedMark still
            // points at the old one.
            QCOMPARE(raster.image().pixel(insideAngleAtP(s)), paletteRgb(Red)); // the new mark
        } else if (after == QStringLiteral("reset")) {
            f.form.controls().Command1->click();
            QCOMPARE(s.angleP, 110.0);
            QCOMPARE(raster.image().pixel(343, 110), paletteRgb(Red)); // the start's mark
        } else if (after == QStringLiteral("arc band")) {
            f.form.controls().Check5->setChecked(true);
            f.form.controls().Check5->setChecked(false);
            // Ticking and unticking the box must leave exactly the printed image, with no trace of
            // the band.
            QCOMPARE(raster.image(), printed);
        } else {
            if (after.startsWith(QStringLiteral("rub"))) {
                // Erases the printed stroke in the image only. The right press must bring it back
                // from the background, which the white line never reached.
                raster.setDrawWidth(20);
                raster.line(10, 620, 200, 620, White);
                QCOMPARE(raster.image().pixel(100, 620), paletteRgb(White));
            }
            r.pointerDown(Canvas::RightButton, 10, 10);
            r.pointerUp(10, 10);
            QCOMPARE(raster.image(), printed);
        }
        // What the page showed stays behind the figure: the old mark and the stroke.
        QCOMPARE(raster.image().pixel(printedMark), paletteRgb(Red));
        QCOMPARE(raster.image().pixel(100, 620), paletteRgb(Blue));
        // Whatever was cleared or redrawn, the background itself is still the printed image: only
        // a print replaces it.
        QCOMPARE(raster.background(), printed);
    }

    void pdfHoldsOneLandscapePageWithTheName()
    {
        const QString pdftoppm = tool("pdftoppm");
        const QString pdfinfo = tool("pdfinfo");
        QVERIFY2(!pdftoppm.isEmpty() && !pdfinfo.isEmpty(), "poppler-utils is installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        // The form owns the printer; this pointer is kept to ask it for its orientation after the
        // print.
        auto* printer = new QtWindowPrinter(pdfFile(pdf));
        Form1 form(PrintDevices{std::make_unique<ScriptedInput>(QStringLiteral("山田")),
                                std::unique_ptr<WindowPrinter>(printer)});
        form.controls().Command6->click();
        // The form has been given no late answers, so the file is complete once click() returns
        // and nothing needs waiting for.
        QVERIFY(form.findChildren<QMessageBox*>().isEmpty());
        QVERIFY(printer->landscape()); // stays landscape after the print

        const QString info = QString::fromUtf8(run(pdfinfo, {pdf}).value_or(QByteArray()));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // DCTDecode is the PDF filter name for JPEG data. Its absence is what makes the exact
        // colour comparisons further down possible.
        QVERIFY2(!file.readAll().contains("/DCTDecode"), "the window image is stored losslessly");
        const QString pdftotext = tool("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), "poppler-utils is installed");
        // The "-" sends the text to standard output. Finding the captions there shows that they
        // are stored as text and not only as pixels of an image.
        const QString text =
            QString::fromUtf8(run(pdftotext, {pdf, QStringLiteral("-")}).value_or(QByteArray()));
        for (const char* words : {"名前：山田", "円周角", "初期画面", "跡を残す", "補助線", "終了"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);

        const QString png = dir.filePath(QStringLiteral("page"));
        // With -singlefile, pdftoppm adds only ".png" to the given name and no page number, so the
        // name read back is known beforehand.
        QVERIFY(run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, png}));
        const QImage page =
            QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        QVERIFY2(page.width() > page.height(), "landscape");

        // The window is the one non-white area of the page: its edge is pale green.
        QRect window;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255))
                    window |= QRect(x, y, 1, 1);
        // Page pixels per window pixel, measured from the width alone; the height is then compared
        // with it. The 3 pixels of tolerance allow for rounding at the edges when the page is
        // rendered.
        const double scale = window.width() / double(form.width());
        QVERIFY2(scale > 1.2, "scaled up to fit the page");
        QVERIFY(qAbs(window.height() - scale * form.height()) < 3); // aspect kept
        // With the aspect kept, usually only one direction can fill the page, so it is enough that
        // the spare space in either one is under an eighth.
        const bool fillsWidth = page.width() - window.width() < page.width() / 8;
        const bool fillsHeight = page.height() - window.height() < page.height() / 8;
        QVERIFY2(fillsWidth || fillsHeight, "as large as the page allows");
        // Turns a rectangle in window coordinates into page pixels by scaling it and adding the
        // window's corner as found on the page.
        const auto onPage = [&](const QRectF& r) {
            return QRectF(window.left() + r.left() * scale, window.top() + r.top() * scale,
                          r.width() * scale, r.height() * scale)
                .toRect();
        };
        // Pale green between the canvas and the right-hand controls, exactly.
        const QPoint green = onPage(QRectF(900, 300, 4, 4)).center();
        // The centre of a 4 by 4 area lies away from its edges, where rendering could blend
        // colours, so the exact value can be asked for.
        QCOMPARE(page.pixel(green), qRgb(192, 255, 192));
        // The name after the prefix.
        const LabelObject* label = form.objects().Label7;
        const int nameLeft = QFontMetrics(label->font()).horizontalAdvance(prefix);
        const QRectF name =
            label->bounds().translated(form.controls().gamen->pos()).adjusted(nameLeft, 0, 0, 0);
        // The rectangle begins after the prefix, so the ink counted belongs to the name and not to
        // the words in front of it.
        QVERIFY2(darkPixels(page, onPage(name)) > 40, "the name is legible on the page");
    }

    void placedOnWholeDots_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("whole");
        const QSize window(1014, 700);
        // A4 landscape at 300 dpi: 3508 / 1014 = 3.46 and 2479 / 700 = 3.54 give 3.
        QTest::newRow("A4 at 300 dpi")
            << window << QRect(0, 0, 3508, 2479) << QRectF(233, 189, 3042, 2100) << 3.0 << true;
        // The area's corner is added to half of the spare dots: 118 + 230 / 2 = 233, and 118 + 143
        // / 2 rounded down = 189.
        QTest::newRow("with margins, centred in them")
            << window << QRect(118, 118, 3272, 2243) << QRectF(233, 189, 3042, 2100) << 3.0 << true;
        // 14031 / 1014 = 13.8 and 9921 / 700 = 14.2 give 13; the spare dots split unevenly.
        QTest::newRow("A4 at 1200 dpi")
            << window << QRect(0, 0, 14031, 9921) << QRectF(424, 410, 13182, 9100) << 13.0 << true;
        // The smallest area that still gets a whole scale. Nothing is spare, so the target starts
        // at the area's own corner (5, 7).
        QTest::newRow("exactly one dot per pixel")
            << window << QRect(5, 7, 1014, 700) << QRectF(5, 7, 1014, 700) << 1.0 << true;
        // The smaller ratio wins: 5000 / 1014 = 4.9 but 1500 / 700 = 2.1, so the scale is 2. The
        // width leaves 5000 - 2028 = 2972 dots, half of them on the left.
        QTest::newRow("height decides")
            << window << QRect(0, 0, 5000, 1500) << QRectF(1486, 50, 2028, 1400) << 2.0 << true;
        // Too small for one dot per pixel: shrunk to fit, 300 / 700 of the size.
        QTest::newRow("smaller than the window")
            << window << QRect(0, 0, 500, 300) << QRectF(32, 0, 1014 * 3.0 / 7, 300) << 3.0 / 7
            << false;
    }
    void placedOnWholeDots()
    {
        QFETCH(QSize, window);
        QFETCH(QRect, area);
        QFETCH(QRectF, target);
        QFETCH(double, scale);
        QFETCH(bool, whole);
        const PagePlacement place = placeOnPage(window, area);
        QCOMPARE(place.scale, scale);
        QCOMPARE(place.whole, whole);
        QCOMPARE(place.target.left(), target.left());
        QCOMPARE(place.target.top(), target.top());
        // The shrunk width, 1014 * 3 / 7, has no exact double, so sizes are compared within a
        // tolerance.
        QVERIFY(qAbs(place.target.width() - target.width()) < 1e-9);
        QVERIFY(qAbs(place.target.height() - target.height()) < 1e-9);
    }

    void queueTakesThePdfAndSaysItsFate_data()
    {
        using F = PrintQueue::Fate;
        using O = WindowPrinter::Outcome;
        QTest::addColumn<PrintQueue::Fate>("fate");
        QTest::addColumn<WindowPrinter::Outcome>("outcome");
        QTest::addColumn<bool>("later"); // the queue answers from the event loop
        // Four fates become three outcomes: refused and aborted both count as Failed, while
        // stopped is kept apart because the job may still be printed.
        QTest::newRow("accepted") << F::Accepted << O::Sent << false;
        QTest::newRow("refused") << F::Refused << O::Failed << false;
        QTest::newRow("aborted") << F::Aborted << O::Failed << false;
        QTest::newRow("stopped") << F::Stopped << O::Stopped << false;
        QTest::newRow("accepted, told later") << F::Accepted << O::Sent << true;
        QTest::newRow("refused, told later") << F::Refused << O::Failed << true;
        QTest::newRow("stopped, told later") << F::Stopped << O::Stopped << true;
    }
    void queueTakesThePdfAndSaysItsFate()
    {
        QFETCH(PrintQueue::Fate, fate);
        QFETCH(WindowPrinter::Outcome, outcome);
        QFETCH(bool, later);
        auto* queue = new RecordingQueue;
        // The reason is set for the accepted fate too, which lets the checks below show that it is
        // dropped there.
        queue->result_ = {fate, QStringLiteral("why")};
        queue->later_ = later;
        // The printer takes ownership of the queue. The raw pointer stays valid to the end of the
        // test because the printer lives that long.
        QtWindowPrinter printer(toQueue(QStringLiteral("room-2"), 2),
                                std::unique_ptr<PrintQueue>(queue));
        const std::optional<WindowPrinter::Result> result =
            printOneDocument(printer, QSize(1014, 700));
        QVERIFY(result);
        QCOMPARE(queue->submitted_, 1);
        QCOMPARE(queue->queue_, QStringLiteral("room-2"));
        QCOMPARE(queue->title_, QStringLiteral("円周角の定理　A"));
        QCOMPARE(queue->copies_, 2);
        QVERIFY(queue->document_.startsWith("%PDF"));
        QCOMPARE(result->outcome, outcome);
        // A page that was accepted needs no explanation, so its result carries neither the queue's
        // name nor a reason; all other fates carry both.
        QCOMPARE(result->printer, fate == PrintQueue::Fate::Accepted ? QString() : queue->queue_);
        QCOMPARE(result->reason,
                 fate == PrintQueue::Fate::Accepted ? QString() : QStringLiteral("why"));
        if (later)
            QVERIFY2(queue->fileKeptToTheEnd_, "the document stays until its fate is told");
        // The removal may follow the signal instead of coming with it, so this retries while the
        // event loop runs.
        QTRY_VERIFY2(!QFile::exists(queue->pdfFile_), "and goes then");
    }

    void queuePageIsTextAtTheQueueResolution()
    {
        const QString pdftotext = tool("pdftotext"), pdfimages = tool("pdfimages");
        QVERIFY2(!pdftotext.isEmpty() && !pdfimages.isEmpty(), "poppler-utils is installed");
        auto* queue = new RecordingQueue;
        // Differs from the double's default of 300, so the spacing found below must come from
        // asking the queue.
        queue->resolution_ = 600;
        auto* printer = new QtWindowPrinter(toQueue(QStringLiteral("room-2")),
                                            std::unique_ptr<PrintQueue>(queue));
        Form1 form(PrintDevices{std::make_unique<ScriptedInput>(QStringLiteral("Hanako")),
                                std::unique_ptr<WindowPrinter>(printer)});
        form.controls().Command6->click();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("queue.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The printer's own file is already gone; the bytes kept by the double are written out
        // again because the poppler tools read files.
        file.write(queue->document_);
        file.close();
        const QString text =
            QString::fromUtf8(run(pdftotext, {pdf, QStringLiteral("-")}).value_or(""));
        for (const char* caption : {"名前：Hanako", "初期画面", "印刷", "終了", "nonClear"})
            QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
        // The canvas, 878 x 630 pixels, at a whole number of the queue's 600 dots each.
        const QString images =
            QString::fromUtf8(run(pdfimages, {QStringLiteral("-list"), pdf}).value_or(""));
        // Picks the line of the image list whose width and height columns are 878 and 630. The two
        // captures are its horizontal and vertical pixels per inch, followed by the size and ratio
        // columns.
        const QRegularExpression canvas(
            QStringLiteral(" 878 +630 .* (\\d+) +(\\d+) +\\S+ +\\S+\\n"));
        const QRegularExpressionMatch match = canvas.match(images);
        QVERIFY2(match.hasMatch(), qPrintable(images));
        const int ppi = match.captured(1).toInt();
        // A pixel covers a whole number of dots only if 600 divides evenly by the image's pixels
        // per inch: 100 would mean 6 dots for each pixel, while 250 would mean 2.4 and fail.
        QVERIFY2(ppi > 0 && 600 % ppi == 0 && 600 / ppi >= 2, qPrintable(images));
        QCOMPARE(match.captured(2).toInt(), ppi);
    }

    void newDocumentWaitsForTheLastFate()
    {
        auto* queue = new RecordingQueue;
        // Keeps the first fate outstanding until the event loop runs, which opens the gap in which
        // the second document is tried.
        queue->later_ = true;
        QtWindowPrinter printer(toQueue(QStringLiteral("room-2")),
                                std::unique_ptr<PrintQueue>(queue));
        QSignalSpy chosen(&printer, &WindowPrinter::destinationChosen);
        QSignalSpy ended(&printer, &WindowPrinter::documentEnded);
        printer.chooseDestination(QStringLiteral("first"));
        printer.printWindow(blankPage(QSize(10, 10)));
        printer.endDocument();
        QCOMPARE(ended.size(), 0);
        // The first page's document is still the queue's: a second is not begun.
        printer.chooseDestination(QStringLiteral("second"));
        QCOMPARE(chosen.size(), 2);
        // The destination would say yes, so this false comes from the printer itself: a refusal
        // during the wait is signalled in the same way as a cancelled dialog.
        QCOMPARE(chosen.at(1).front().toBool(), false);
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.size(), 1);
        QVERIFY(queue->fileKeptToTheEnd_);
        const std::optional<WindowPrinter::Result> next = printOneDocument(printer, QSize(10, 10));
        QVERIFY(next);
        QCOMPARE(next->outcome, WindowPrinter::Outcome::Sent);
        // One submission for the first document and one for the last; the refused one never
        // reached the queue.
        QCOMPARE(queue->submitted_, 2);
    }

    void printerFailuresEndCleanly_data()
    {
        using O = WindowPrinter::Outcome;
        // An index into the array of destinations in the test: 0 says no, 1 names a file in a
        // folder that does not exist, 2 names no file at all.
        QTest::addColumn<int>("destination");
        QTest::addColumn<WindowPrinter::Outcome>("outcome");
        // The next document goes to a printer by Qt's own path, else to a PDF file, which
        // is written by a path of its own that would hide a failure left behind.
        QTest::addColumn<bool>("nextToAPrinter");
        QTest::newRow("user cancels the print dialog") << 0 << O::Cancelled << false;
        QTest::newRow("file cannot be written") << 1 << O::Failed << false;
        QTest::newRow("no printer and no file") << 2 << O::Failed << false;
        QTest::newRow("file cannot be written, then a printer") << 1 << O::Failed << true;
        QTest::newRow("no printer and no file, then a printer") << 2 << O::Failed << true;
    }
    void printerFailuresEndCleanly()
    {
        QFETCH(int, destination);
        QFETCH(WindowPrinter::Outcome, outcome);
        QFETCH(bool, nextToAPrinter);
        // A printer that may print a page: e2e/print_test.sh names its private server's.
        const QString testPrinter = qEnvironmentVariable("INSCRIBED_TEST_PRINTER");
        if (nextToAPrinter && testPrinter.isEmpty())
            QSKIP("no INSCRIBED_TEST_PRINTER: e2e/print_test.sh runs this row against its "
                  "private print server");
        QTemporaryDir dir;
        // The order here must match the numbers in the rows.
        const QtWindowPrinter::Destination destinations[] = {
            [](QPrinter&, const QtWindowPrinter::Chosen& chosen) { chosen(false, {}); },
            pdfFile(dir.filePath(QStringLiteral("missing/page.pdf"))),
            // What QPrinter falls back to when the system has no printer. In this order:
            // an empty file name chooses the default printer where there is one.
            [](QPrinter& printer, const QtWindowPrinter::Chosen& chosen) {
                printer.setOutputFileName(QString());
                printer.setOutputFormat(QPrinter::PdfFormat);
                chosen(true, {});
            },
        };
        const QtWindowPrinter::Destination next =
            nextToAPrinter ? toPrinter(testPrinter)
                           : pdfFile(dir.filePath(QStringLiteral("again.pdf")));
        // Counts the destinations asked for: the first document gets the row's failing one and
        // every later one gets next. The lambda holds references, so documents, destinations and
        // next are declared before the printer and outlive it.
        int documents = 0;
        // No queue of the print server: Qt's own path, as on Windows and in a build
        // without libcups.
        QtWindowPrinter printer(
            [&](QPrinter& to, const QtWindowPrinter::Chosen& chosen) {
                (documents++ == 0 ? destinations[destination] : next)(to, chosen);
            },
            nullptr);
        QSignalSpy chosen(&printer, &WindowPrinter::destinationChosen);
        QSignalSpy ended(&printer, &WindowPrinter::documentEnded);
        printer.chooseDestination(QStringLiteral("t"));
        QCOMPARE(chosen.size(), 1);
        // Destinations 1 and 2 are accepted here although they cannot work; their failure is only
        // known at the end of the document.
        QCOMPARE(chosen.front().front().toBool(), destination != 0);
        // Called even after a cancelled choice. The printer has to take the page calls without a
        // destination and still report one result, Cancelled.
        printer.setLandscape();
        printer.printWindow(blankPage(QSize(1014, 700)));
        printer.endDocument();
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.front().front().value<WindowPrinter::Result>().outcome, outcome);
        // The next document, on the same printer, starts afresh.
        const std::optional<WindowPrinter::Result> again = printOneDocument(printer, QSize(10, 10));
        QVERIFY2(again, "the next document's destination is chosen");
        // Sent proves that nothing of the first failure was carried over into the second document.
        QCOMPARE(again->outcome, WindowPrinter::Outcome::Sent);
    }

    void pdfFileFromTheSaveDialog_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the dialog is cancelled
        QTest::addColumn<QString>("written");
        QTest::newRow("name without suffix")
            << QStringLiteral("page") << QStringLiteral("page.pdf");
        // The suffix is recognised whatever its case, so "Page.PDF" does not become
        // "Page.PDF.pdf".
        QTest::newRow("name with suffix")
            << QStringLiteral("Page.PDF") << QStringLiteral("Page.PDF");
        QTest::newRow("cancelled") << QString() << QString();
    }
    void pdfFileFromTheSaveDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir dir;
#ifdef Q_OS_WIN
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
        // A home of its own with a documents folder, as a desktop session has.
        const QByteArray realHome = qgetenv("HOME"), configHome = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", realHome);
            if (!configHome.isEmpty())
                qputenv("XDG_CONFIG_HOME", configHome);
        });
        qputenv("HOME", QFile::encodeName(dir.path()));
        // A user's own settings under this folder could name another documents folder. Without the
        // variable the lookup stays within the temporary home.
        qunsetenv("XDG_CONFIG_HOME");
        const QString documents = dir.filePath(QStringLiteral("Documents"));
        // Must exist before the dialog opens, since a documents folder that is missing is passed
        // over in favour of the home folder.
        QVERIFY(QDir().mkdir(documents));
#endif
        QWidget parent;
        QPrinter printer;
        // Empty until the callback runs, which tells "not answered yet" apart from the answer
        // false.
        std::optional<bool> answer;
        QtWindowPrinter::askForPdfFile(printer, &parent, [&](bool file) { answer = file; });
        QVERIFY2(!answer, "the dialog is open, and nothing waits for it");
        const QPointer<QFileDialog> dialog = parent.findChild<QFileDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Read while the dialog still exists, because it is deleted before the comparisons further
        // down.
        const QString title = dialog->windowTitle();
        const QString suggested = dialog->selectedFiles().value(0);
        if (typed.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setDirectory(dir.path());
            dialog->selectFile(dir.filePath(typed));
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog.data())->accept(); // as its save button does
        }
        QVERIFY(answer);
        const bool chosen = *answer;
        // No event loop runs here, so a deletion requested with deleteLater would stay queued;
        // this carries it out, and the QPointer then turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!dialog, "the dialog is gone once answered");
        QCOMPARE(title, QStringLiteral("印刷"));
        // Suggested in the documents folder under the moment, never the learner's name.
        QCOMPARE(QFileInfo(suggested).absolutePath(), documents);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^円周角の定理_\\d{4}-\\d\\d-\\d\\d_\\d{6}\\.pdf$"))
                .match(QFileInfo(suggested).fileName())
                .hasMatch(),
            qPrintable(suggested));
        QCOMPARE(chosen, !written.isEmpty());
        if (chosen) {
            QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
            QCOMPARE(printer.outputFileName(), dir.filePath(written));
        } else {
            // Cancelling leaves the printer untouched, with no file name set.
            QVERIFY(printer.outputFileName().isEmpty());
        }
    }

    void nameDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("answer");
        QTest::newRow("name") << QStringLiteral("A b") << true << QStringLiteral("A b");
        QTest::newRow("empty field") << QString() << true << QString();
        // Text typed before cancelling is thrown away. The answer is the same empty string as for
        // an empty field, which the print takes as no.
        QTest::newRow("cancelled") << QStringLiteral("A") << false << QString();
    }
    void nameDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, answer);
        QWidget parent;
        DialogTextInput input(&parent);
        QSignalSpy answered(&input, &TextInput::answered);
        input.open(QStringLiteral("名前を入力してください。\r\r名前を入力しないと印刷できません。"),
                   QStringLiteral("印刷"));
        QCOMPARE(answered.size(), 0); // open, and nothing waits for it
        const QPointer<QInputDialog> dialog = parent.findChild<QInputDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // Label, title and first value are copied now, since the dialog is gone by the time they
        // are compared.
        const QString label = dialog->labelText();
        const QString title = dialog->windowTitle();
        const QString initial = dialog->textValue();
        QCOMPARE(dialog->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), typed);
        accept ? dialog->accept() : dialog->reject();
        // One answer, already there when accept or reject returns, so there is nothing to wait
        // for.
        QCOMPARE(answered.size(), 1);
        const QString result = answered.front().front().toString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!dialog, "the dialog is gone once answered");
        QCOMPARE(title, QStringLiteral("印刷"));
        // The prompt's carriage returns have become line feeds, which is what makes a plain-text
        // label break its lines.
        QCOMPARE(label,
                 QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
        QCOMPARE(initial, QString());
        QCOMPARE(result, answer);
    }

    void exitEndsTheProgram_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("終了") << true;
        QTest::newRow("closing the window") << false;
    }
    void exitEndsTheProgram()
    {
        QFETCH(bool, byButton);
        Fixture f(QStringLiteral("A"));
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        bool later = false;
        // Fires only once exec() below is running, because leaving the event loop has no effect
        // before it has started.
        QTimer::singleShot(0, &f.form, [&] {
            if (byButton)
                f.form.controls().Command2->click();
            else
                f.form.close();
            // Queued behind the exit: the button leaves it unhandled. It goes with the
            // window, so that it cannot fire in the next row's event loop, after this
            // row's `later` is gone.
            QTimer::singleShot(0, &f.form, [&] { later = true; });
        });
        // Should the exit not happen, end the loop with a failure instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        // Code 1 makes the comparison with 0 fail, so a program that does not end is reported
        // after 10 seconds.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Checked for the button only: closing the window may let events that are already queued
        // run before the loop ends.
        if (byButton)
            QVERIFY(!later);
        QVERIFY(f.printer->calls_.isEmpty());
    }
};

// Creates a full QApplication, which the form, the dialogs and the focus checks need.
QTEST_MAIN(tst_print)
#include "tst_print.moc"
