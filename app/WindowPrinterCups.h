#pragma once

#include "WindowPrinterQueue.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>

// A queue of the CUPS server that libcups finds (CUPS_SERVER, client.conf, the local
// socket). The job is created and its document sent in one request; then its state is
// read now and then from the event loop until it has printed, failed or stopped, or until
// wait has passed with nothing wrong seen, when it counts as on its way.
class CupsPrintQueue final : public PrintQueue
{
    Q_OBJECT
public:
    explicit CupsPrintQueue(std::chrono::milliseconds wait = std::chrono::seconds(5));
    int resolution(const QString& queue) override;
    // The fate always follows from the event loop, never inside submit().
    void submit(const QString& queue, const QString& pdfFile, const QString& title,
                int copies) override;

private:
    void readJob();
    void answer(Result result); // a copy: refusal_ is cleared first

    std::chrono::milliseconds wait_;
    QTimer poll_;
    QDeadlineTimer deadline_;
    QString queue_;
    int job_ = 0;
    Result refusal_; // the answer for a job the queue did not take
};
