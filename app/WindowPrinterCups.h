#pragma once

#include "WindowPrinterQueue.h"

#include <chrono>

// A queue of the CUPS server that libcups finds (CUPS_SERVER, client.conf, the local
// socket). The job is created and its document sent in one request; then its state is
// read until it has printed, failed or stopped, or until wait has passed with nothing
// wrong seen, when it counts as on its way.
class CupsPrintQueue final : public PrintQueue
{
public:
    explicit CupsPrintQueue(std::chrono::milliseconds wait = std::chrono::seconds(5));
    int resolution(const QString& queue) override;
    Result submit(const QString& queue, const QString& pdfFile, const QString& title,
                  int copies) override;

private:
    std::chrono::milliseconds wait_;
};
