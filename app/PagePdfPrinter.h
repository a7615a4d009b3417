#pragma once

#include "WindowPrinter.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

class QPainter;
class QPdfWriter;

// The printer in the browser: the page is written as a PDF, A4 at 300 dots per inch with
// the canvas as one lossless image at a whole number of dots per window pixel, and handed
// to the browser, whose viewer prints it (or, on an iPad, shares it).
class PagePdfPrinter final : public WindowPrinter
{
    Q_OBJECT
public:
    PagePdfPrinter();
    ~PagePdfPrinter() override;

    void chooseDestination(const QString& title) override;
    void setLandscape() override;
    void printWindow(const WindowPage& page) override;
    void endDocument() override;

    // The document last ended, as handed to the browser.
    const QByteArray& document() const { return document_; }

private:
    QString title_;
    bool landscape_ = false;
    QByteArray document_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    bool failed_ = false;
};
