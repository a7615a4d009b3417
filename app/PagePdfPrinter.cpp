#include "PagePdfPrinter.h"

#include "PdfFileName.h"
#include "WindowPrinterPage.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <emscripten.h>

namespace
{

// What a school printer prints at; the window's pixels become whole squares of its dots.
constexpr int dotsPerInch = 300;

EM_JS(void, pageShowPdf, (const char* data, int size, const char* title, const char* fileName), {
    Module.inscribedPage.showPdf(HEAPU8.slice(data, data + size), UTF8ToString(title),
                                 UTF8ToString(fileName));
});

} // namespace

PagePdfPrinter::PagePdfPrinter() = default;

PagePdfPrinter::~PagePdfPrinter() = default;

void PagePdfPrinter::chooseDestination(const QString& title)
{
    // The browser's viewer is the destination; its own dialog chooses the printer.
    painter_.reset();
    writer_.reset();
    buffer_.reset();
    failed_ = false;
    title_ = title;
    emit destinationChosen(true);
}

void PagePdfPrinter::setLandscape()
{
    landscape_ = true;
}

void PagePdfPrinter::printWindow(const WindowPage& page)
{
    if (failed_)
        return;
    const QPageLayout paper(QPageSize(QPageSize::A4),
                            landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait,
                            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    if (!painter_) {
        buffer_ = std::make_unique<QBuffer>();
        buffer_->open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(buffer_.get());
        writer_->setTitle(title_);
        writer_->setCreator(QStringLiteral("円周角の定理"));
        QPageLayout whole = paper;
        whole.setMode(QPageLayout::FullPageMode);
        writer_->setPageLayout(whole);
        // Laid out in the window's units, so that fonts come out at their screen size.
        writer_->setResolution(page.dpi);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get())) {
            failed_ = true;
            return;
        }
    } else {
        writer_->newPage();
    }
    const QRectF printable = paper.paintRect(QPageLayout::Point);
    paintPlaced(
        *painter_, page,
        QRectF(printable.topLeft() * (dotsPerInch / 72.0), printable.size() * (dotsPerInch / 72.0)),
        dotsPerInch);
}

void PagePdfPrinter::endDocument()
{
    Result result;
    if (!painter_ && !failed_)
        result.outcome = Outcome::Cancelled; // nothing was printed
    if (failed_ || (painter_ && !painter_->end()))
        result.outcome = Outcome::Failed;
    painter_.reset();
    writer_.reset();
    if (result.outcome == Outcome::Sent) {
        document_ = buffer_->data();
        // Named by the moment, as the desktop's save dialog suggests, never by the name.
        const QString fileName = pdfFileName(QDateTime::currentDateTime());
        pageShowPdf(document_.constData(), int(document_.size()), title_.toUtf8().constData(),
                    fileName.toUtf8().constData());
    }
    buffer_.reset();
    emit documentEnded(result);
}
