#include "WindowPrinter.h"

#include "PdfFileName.h"
#include "WindowPrinterPage.h"
#include "WindowPrinterQueue.h"

#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

#ifdef INSCRIBED_HAVE_CUPS
#include "WindowPrinterCups.h"

std::unique_ptr<PrintQueue> systemPrintQueue()
{
    return std::make_unique<CupsPrintQueue>();
}
#else
std::unique_ptr<PrintQueue> systemPrintQueue()
{
    return nullptr;
}
#endif

namespace
{

const QString spoolName = QStringLiteral("page.pdf");

} // namespace

QtWindowPrinter::QtWindowPrinter(Destination destination)
    : QtWindowPrinter(std::move(destination), systemPrintQueue())
{
}

QtWindowPrinter::QtWindowPrinter(Destination destination, std::unique_ptr<PrintQueue> queue)
    : destination_(std::move(destination)), queue_(std::move(queue))
{
    if (queue_)
        connect(queue_.get(), &PrintQueue::fateKnown, this, &QtWindowPrinter::queueAnswered);
}

QtWindowPrinter::~QtWindowPrinter()
{
    // A document left open is abandoned, not sent.
    if (painter_ && painter_->isActive() && !writer_)
        printer_->abort();
}

void QtWindowPrinter::askForPdfFile(QPrinter& printer, QWidget* dialogParent,
                                    const std::function<void(bool chosen)>& chosen)
{
    // The learner's name stays out of the suggested file name: what was typed never
    // becomes part of a path.
    auto* dialog = new QFileDialog(dialogParent, QStringLiteral("印刷"), suggestedPdfPath(),
                                   QStringLiteral("PDF (*.pdf)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &printer, chosen](int result) {
        QString file = result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
        if (file.isEmpty()) {
            chosen(false);
            return;
        }
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            file += QLatin1String(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        chosen(true);
    });
    dialog->open();
}

QtWindowPrinter::Destination QtWindowPrinter::systemPrinter(QWidget* dialogParent)
{
    return [dialogParent](QPrinter& printer, const Chosen& chosen) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            printer.setPrinterName(info.printerName());
            chosen(true, info.printerName());
            return;
        }
#ifndef INSCRIBED_HAVE_CUPS
        // No printer at all: a PDF file is what there is to print to.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            askForPdfFile(printer, dialogParent, [chosen](bool file) { chosen(file, {}); });
            return;
        }
#endif
        // Without a default printer QPrinter would write a PDF with no file name, which
        // fails at once; the dialog lets the user pick a printer or a file instead.
        auto* dialog = new QPrintDialog(&printer, dialogParent);
        dialog->setWindowTitle(QStringLiteral("印刷"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [&printer, chosen](int result) {
            if (result != QDialog::Accepted) {
                chosen(false, {});
                return;
            }
            chosen(true, printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName()
                                                                          : QString());
        });
        dialog->open();
    };
}

void QtWindowPrinter::chooseDestination(const QString& title)
{
    if (choosing_ || sent_) {
        emit destinationChosen(false);
        return;
    }
    painter_.reset();
    writer_.reset();
    spool_.reset();
    failed_ = false;
    copies_ = 1;
    title_ = title;
    queueName_.clear();
    pdfFile_.clear();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    choosing_ = true;
    // A dialog may still answer after this printer is gone.
    const QPointer<QtWindowPrinter> self(this);
    destination_(*printer_, [self](bool chosen, const QString& queue) {
        if (self)
            self->destinationAnswered(chosen, queue);
    });
}

void QtWindowPrinter::destinationAnswered(bool chosen, const QString& queue)
{
    if (!choosing_)
        return;
    choosing_ = false;
    if (!chosen) {
        printer_.reset();
        emit destinationChosen(false);
        return;
    }
    // Named only now: the print dialog makes its suggested file name from the document's
    // name, and what the learner typed must never become part of a path.
    printer_->setDocName(title_);
    resolution_ = printer_->resolution();
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        pdfFile_ = printer_->outputFileName();
        failed_ = pdfFile_.isEmpty(); // nowhere to write it
    }
    if (queue_ && !queue.isEmpty()) {
        // For the queue the page is written as PDF, at the resolution the queue prints at
        // and on its paper, and then handed over whole so that its fate can be followed.
        if (const int dpi = queue_->resolution(queue); dpi > 0)
            resolution_ = dpi;
        copies_ = printer_->copyCount();
        spool_ = std::make_unique<QTemporaryDir>();
        failed_ = !spool_->isValid();
        pdfFile_ = spool_->filePath(spoolName);
        queueName_ = queue;
    }
    emit destinationChosen(true);
}

void QtWindowPrinter::setLandscape()
{
    landscape_ = true;
    if (printer_)
        printer_->setPageOrientation(QPageLayout::Landscape);
}

void QtWindowPrinter::printWindow(const WindowPage& page)
{
    if (!printer_ || failed_)
        return;
    // The page is laid out in the window's units, so that fonts come out at the size
    // they have on the screen; the window is placed in the printer's own dots.
    const double dotsPerUnit = double(resolution_) / page.dpi;
    if (!painter_) {
        QPagedPaintDevice* device = printer_.get();
        if (!pdfFile_.isEmpty()) {
            // The painter's origin at the paper's corner, so that whole dots from it are
            // whole dots of the printer; the margins are kept by the placement.
            QPageLayout layout = printer_->pageLayout();
            margins_ = layout.paintRect(QPageLayout::Point);
            layout.setMode(QPageLayout::FullPageMode);
            writer_ = std::make_unique<QPdfWriter>(pdfFile_);
            writer_->setTitle(title_);
            writer_->setPageLayout(layout);
            writer_->setResolution(page.dpi);
            device = writer_.get();
        } else {
            printer_->setResolution(page.dpi);
        }
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(device)) {
            failed_ = true;
            return;
        }
    } else if (writer_) {
        writer_->newPage();
    } else {
        printer_->newPage();
    }
    // Whole dots from the paper's top-left corner, where a PDF page's rows of dots begin.
    QRectF area =
        QRectF(margins_.topLeft() * (resolution_ / 72.0), margins_.size() * (resolution_ / 72.0));
    if (!writer_) {
        const QRect units = painter_->viewport();
        area = QRectF(QPointF(units.topLeft()) * dotsPerUnit, QSizeF(units.size()) * dotsPerUnit);
    }
    paintPlaced(*painter_, page, area, resolution_);
}

void QtWindowPrinter::endDocument()
{
    if (!printer_ || choosing_) {
        emit documentEnded({Outcome::Cancelled, {}, {}});
        return;
    }
    Result result;
    if (!painter_ && !failed_)
        result.outcome = Outcome::Cancelled; // nothing was printed
    if (failed_ || (painter_ && painter_->isActive() && !painter_->end()))
        result.outcome = Outcome::Failed;
    painter_.reset();
    writer_.reset();
    printer_.reset();
    if (result.outcome == Outcome::Sent && !queueName_.isEmpty()) {
        // The page is the queue's now; its fate comes to queueAnswered.
        sent_ = std::move(spool_);
        sentTo_ = queueName_;
        queue_->submit(sentTo_, sent_->filePath(spoolName), title_, copies_);
        return;
    }
    spool_.reset();
    emit documentEnded(result);
}

void QtWindowPrinter::queueAnswered(const PrintQueue::Result& fate)
{
    if (!sent_)
        return;
    Result result;
    switch (fate.fate) {
    case PrintQueue::Fate::Accepted:
        break;
    case PrintQueue::Fate::Refused:
    case PrintQueue::Fate::Aborted:
        result = {Outcome::Failed, sentTo_, fate.reason};
        break;
    case PrintQueue::Fate::Stopped:
        result = {Outcome::Stopped, sentTo_, fate.reason};
        break;
    }
    sent_.reset();
    sentTo_.clear();
    emit documentEnded(result);
}
