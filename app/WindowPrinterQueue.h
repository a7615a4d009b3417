#pragma once

#include <QObject>
#include <QString>

#include <memory>

// A print queue of the system's print server: takes a finished PDF document and follows
// the job until its fate is known.
class PrintQueue : public QObject
{
    Q_OBJECT
public:
    enum class Fate {
        Accepted, // printed, or on its way with nothing wrong seen
        Refused,  // the queue would not take the job
        Aborted,  // the job was taken, then ended without printing
        Stopped,  // the job waits in a queue that has stopped
    };
    struct Result {
        Fate fate = Fate::Accepted;
        QString reason; // the server's own words, where it gives any
    };

    // The dots per inch the queue prints at by default, or 0 when it does not say.
    virtual int resolution(const QString& queue) = 0;
    // Hands the document over and returns; fateKnown() follows, at once or later. One job
    // at a time: the next is submitted only once the last one's fate is known, and the
    // file is kept until then.
    virtual void submit(const QString& queue, const QString& pdfFile, const QString& title,
                        int copies) = 0;

signals:
    void fateKnown(const PrintQueue::Result& result);
};

// The system's print server where the build has one, else nothing: Qt's own print path
// then sends the page and reports what it can.
std::unique_ptr<PrintQueue> systemPrintQueue();
