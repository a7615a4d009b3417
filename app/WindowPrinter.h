#pragma once

#include "WindowPrinterQueue.h"

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;
class QPrinter;
class QWidget;

// The window as it goes onto a page: its size in window pixels, the dots per inch its
// fonts are sized for, and what paints it in those pixels on a device of that resolution.
struct WindowPage {
    QSize size;
    int dpi = 96;
    std::function<void(QPainter&)> paint;
};

// Paints page, in a painter whose units are the window's, at its place within area, given
// in the device's dots at dotsPerInch: a whole number of dots per window pixel from the
// paper's corner (placeOnPage), and the canvas stored losslessly.
void paintPlaced(QPainter& painter, const WindowPage& page, const QRectF& area, int dotsPerInch);

// The printer as printing the window needs it: a destination for the document, landscape
// pages, the window on a page, and the end of the document, which sends the page. The two
// steps that may wait for the user or the printer answer by signal, at once or later;
// nothing waits in an event loop of its own.
class WindowPrinter : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Sent,      // on its way to the printer, or written
        Cancelled, // the user chose not to print; nothing was printed
        Failed,    // the page could not be printed
        Stopped,   // the page waits in a queue that has stopped
    };
    struct Result {
        Outcome outcome = Outcome::Sent;
        QString printer; // the queue's name, where a queue said what went wrong
        QString reason;  // its own words
    };

    // Where the document titled title goes, asking the user where that needs a choice;
    // answered by destinationChosen(), false when the user cancels, and the document is
    // then over.
    virtual void chooseDestination(const QString& title) = 0;
    virtual void setLandscape() = 0;
    virtual void printWindow(const WindowPage& page) = 0;
    // Sends the page; answered by documentEnded() once its fate is known.
    virtual void endDocument() = 0;

signals:
    void destinationChosen(bool chosen);
    void documentEnded(const WindowPrinter::Result& result);
};

// Prints through Qt's print support. Each document gets a new QPrinter, so a printer set
// up while the program runs is found; the orientation stays as last set. A page for a
// queue of the print server is written as PDF at the queue's resolution and handed to
// the queue, which says what became of it. A PDF page is written by a PDF writer rather
// than the printer: painted onto a printer, Qt turns every control into a picture, and
// its captions would no longer be text.
class QtWindowPrinter final : public WindowPrinter
{
    Q_OBJECT
public:
    // Told whether a destination was chosen, and the queue's name if the page goes to one.
    using Chosen = std::function<void(bool chosen, const QString& queue)>;
    // Points a document's printer where the page goes and then says so through chosen, at
    // once or once a dialog has closed; chosen(false, {}) when the user cancels. The
    // printer lives until then.
    using Destination = std::function<void(QPrinter&, const Chosen& chosen)>;

    explicit QtWindowPrinter(Destination destination);
    QtWindowPrinter(Destination destination, std::unique_ptr<PrintQueue> queue);
    ~QtWindowPrinter() override;

    // The system's default printer; with none, the standard print dialog lets the user
    // pick one or a PDF file, or on a system without a print server of its own, a save
    // dialog offers a PDF file.
    static Destination systemPrinter(QWidget* dialogParent);
    // A PDF file that a save dialog asks for, set on printer; then chosen(true), or
    // chosen(false) when the user cancels the dialog.
    static void askForPdfFile(QPrinter& printer, QWidget* dialogParent,
                              const std::function<void(bool chosen)>& chosen);

    bool landscape() const { return landscape_; }

    // While a page's fate is still awaited, a new document is not begun: it is answered
    // as cancelled.
    void chooseDestination(const QString& title) override;
    void setLandscape() override;
    void printWindow(const WindowPage& page) override;
    void endDocument() override;

private:
    void destinationAnswered(bool chosen, const QString& queue);
    void queueAnswered(const PrintQueue::Result& fate);

    Destination destination_;
    std::unique_ptr<PrintQueue> queue_;
    bool landscape_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPdfWriter> writer_; // a PDF page is written by it, not by printer_
    std::unique_ptr<QPainter> painter_;
    QString title_;
    QString queueName_; // empty when Qt sends the page itself
    QString pdfFile_;   // where a PDF page goes, empty for the printer's own engine
    int resolution_ = 0;
    QRectF margins_; // the printable part of a PDF page, in points from its corner
    std::unique_ptr<QTemporaryDir> spool_;
    int copies_ = 1;
    bool failed_ = false;
    bool choosing_ = false;
    // The page handed to the queue, kept until its fate is known, and the queue's name.
    std::unique_ptr<QTemporaryDir> sent_;
    QString sentTo_;
};
