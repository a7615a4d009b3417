#include "WindowPrinter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

QtWindowPrinter::QtWindowPrinter(Destination destination) : destination_(std::move(destination)) {}

QtWindowPrinter::~QtWindowPrinter()
{
    // A document left open is abandoned, not sent.
    if (painter_ && painter_->isActive())
        printer_->abort();
}

QtWindowPrinter::Destination QtWindowPrinter::systemPrinter(QWidget* dialogParent)
{
    return [dialogParent](QPrinter& printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            printer.setPrinterName(info.printerName());
            return true;
        }
        // Without a default printer QPrinter would write a PDF with no file name, which
        // fails at once; the dialog lets the user pick a printer or a file instead.
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setWindowTitle(QStringLiteral("印刷"));
        return dialog.exec() == QDialog::Accepted;
    };
}

void QtWindowPrinter::startDocument()
{
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    pages_ = 0;
    if (!destination_(*printer_)) {
        outcome_ = Outcome::Cancelled;
        return;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        outcome_ = Outcome::Failed;
        return;
    }
    outcome_ = Outcome::Sent;
    // Otherwise the page gets a JPEG of the window, and its colours are only close.
    painter_->setRenderHint(QPainter::LosslessImageRendering);
}

void QtWindowPrinter::printImage(const QImage& window)
{
    if (!printer_)
        startDocument();
    if (!painter_ || !painter_->isActive())
        return;
    if (pages_++ > 0)
        printer_->newPage();
    // The whole window on the page, as large as fits, its aspect kept, centred.
    const QRect page = painter_->viewport();
    QSizeF size = window.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRectF target(page.x() + (page.width() - size.width()) / 2,
                        page.y() + (page.height() - size.height()) / 2, size.width(),
                        size.height());
    painter_->drawImage(target, window);
}

WindowPrinter::Outcome QtWindowPrinter::endDocument()
{
    Outcome outcome = printer_ ? outcome_ : Outcome::Cancelled; // nothing was printed
    if (painter_ && painter_->isActive() && !painter_->end())
        outcome = Outcome::Failed;
    painter_.reset();
    printer_.reset();
    return outcome;
}
