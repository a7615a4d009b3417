#pragma once

#include <QImage>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// The printer as printing the window needs it: landscape pages, the window's image on a
// page, and the end of the document, which sends the page.
class WindowPrinter
{
public:
    enum class Outcome { Sent, Cancelled, Failed };

    virtual ~WindowPrinter() = default;
    virtual void setLandscape() = 0;
    virtual void printImage(const QImage& window) = 0;
    // Cancelled when nothing was printed because the user chose not to; Failed when the
    // page could not be handed to the printer.
    virtual Outcome endDocument() = 0;
};

// Prints through Qt's print support. Each document gets a new QPrinter, so a printer set
// up while the program runs is found; the orientation stays as last set.
class QtWindowPrinter final : public WindowPrinter
{
public:
    // Points a document's printer where the page goes; false when the user cancels.
    using Destination = std::function<bool(QPrinter&)>;

    explicit QtWindowPrinter(Destination destination);
    ~QtWindowPrinter() override;

    // The system's default printer; with none, the standard print dialog lets the user
    // pick one or a PDF file.
    static Destination systemPrinter(QWidget* dialogParent);

    bool landscape() const { return landscape_; }

    void setLandscape() override { landscape_ = true; }
    void printImage(const QImage& window) override;
    Outcome endDocument() override;

private:
    void startDocument();

    Destination destination_;
    bool landscape_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    Outcome outcome_ = Outcome::Sent;
    int pages_ = 0;
};
