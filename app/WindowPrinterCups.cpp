#include "WindowPrinterCups.h"

#include <cups/cups.h>

#include <QStringList>

namespace
{

// IPP names are at most 255 octets; a longer title would be refused.
QByteArray ippName(const QString& text)
{
    QString name = text;
    while (name.toUtf8().size() > 255)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return name.toUtf8();
}

// The values of a keyword attribute, "none" left out.
QStringList keywords(ipp_t* response, const char* attribute)
{
    QStringList words;
    ipp_attribute_t* found = ippFindAttribute(response, attribute, IPP_TAG_KEYWORD);
    for (int i = 0; found && i < ippGetCount(found); ++i) {
        const QString word = QString::fromUtf8(ippGetString(found, i, nullptr));
        if (word != QLatin1String("none"))
            words << word;
    }
    return words;
}

QString text(ipp_t* response, const char* attribute)
{
    ipp_attribute_t* found = ippFindAttribute(response, attribute, IPP_TAG_TEXT);
    return found ? QString::fromUtf8(ippGetString(found, 0, nullptr)).trimmed() : QString();
}

// Sends request, which it takes, for the attributes named; the response or null.
ipp_t* ask(ipp_t* request, const char* uriAttribute, const QByteArray& uri,
           std::initializer_list<const char*> attributes)
{
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriAttribute, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    const std::vector<const char*> names(attributes);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(names.size()), nullptr, names.data());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (response && ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return nullptr;
    }
    return response;
}

struct QueueState {
    bool known = false; // the server answered for the queue
    bool stopped = false;
    QString reason; // why it is stopped or refuses jobs, or why the server did not answer
};

QueueState queueState(const QString& queue)
{
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ipp_t* response = ask(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES), "printer-uri", uri,
                          {"printer-state", "printer-state-message", "printer-state-reasons"});
    if (!response)
        return {false, false, QString::fromUtf8(cupsLastErrorString())};
    QueueState state;
    state.known = true;
    ipp_attribute_t* value = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    state.stopped = value && ippGetInteger(value, 0) == IPP_PSTATE_STOPPED;
    state.reason = text(response, "printer-state-message");
    if (state.reason.isEmpty())
        state.reason = keywords(response, "printer-state-reasons").join(QStringLiteral(", "));
    ippDelete(response);
    return state;
}

struct JobState {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString reason;
};

bool jobState(int job, JobState& state)
{
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ipp_t* response = ask(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES), "job-uri", uri,
                          {"job-state", "job-state-reasons", "job-printer-state-message"});
    if (!response)
        return false;
    ipp_attribute_t* value = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    if (value)
        state.state = ipp_jstate_t(ippGetInteger(value, 0));
    state.reason = text(response, "job-printer-state-message");
    if (state.reason.isEmpty())
        state.reason = keywords(response, "job-state-reasons").join(QStringLiteral(", "));
    ippDelete(response);
    return value != nullptr;
}

} // namespace

CupsPrintQueue::CupsPrintQueue(std::chrono::milliseconds wait) : wait_(wait)
{
    poll_.setSingleShot(true);
    connect(&poll_, &QTimer::timeout, this, &CupsPrintQueue::readJob);
}

int CupsPrintQueue::resolution(const QString& queue)
{
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ipp_t* response = ask(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES), "printer-uri", uri,
                          {"printer-resolution-default"});
    if (!response)
        return 0;
    int dpi = 0;
    ipp_attribute_t* found =
        ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION);
    if (found) {
        int yres = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int xres = ippGetResolution(found, 0, &yres, &units);
        dpi = units == IPP_RES_PER_CM ? int(xres * 2.54 + 0.5) : xres;
    }
    ippDelete(response);
    return dpi;
}

void CupsPrintQueue::submit(const QString& queue, const QString& pdfFile, const QString& title,
                            int copies)
{
    cups_option_t* options = nullptr;
    int count = 0;
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    queue_ = queue;
    job_ = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(),
                          pdfFile.toLocal8Bit().constData(), ippName(title).constData(), count,
                          options);
    cupsFreeOptions(count, options);
    if (job_ == 0) {
        QString reason = QString::fromUtf8(cupsLastErrorString());
        const QueueState state = queueState(queue);
        // For a queue that is not there libcups names only a missing file; the server
        // says what is missing. A queue told to refuse jobs may say why, apart from the
        // refusal itself.
        if (!state.known && !state.reason.isEmpty())
            reason = state.reason;
        else if (!state.reason.isEmpty() && !reason.contains(state.reason))
            reason += QStringLiteral(" (") + state.reason + QLatin1Char(')');
        refusal_ = {Fate::Refused, reason};
    }
    // Each reading of the job is one short request; between them the window is free.
    deadline_ = QDeadlineTimer(wait_, Qt::PreciseTimer);
    poll_.start(0);
}

void CupsPrintQueue::readJob()
{
    if (job_ == 0) {
        answer(refusal_);
        return;
    }
    JobState state;
    // A job the server no longer tells about was taken: on its way.
    if (!jobState(job_, state)) {
        answer({Fate::Accepted, {}});
        return;
    }
    switch (state.state) {
    case IPP_JSTATE_COMPLETED:
        answer({Fate::Accepted, {}});
        return;
    case IPP_JSTATE_ABORTED:
    case IPP_JSTATE_CANCELED:
        answer({Fate::Aborted, state.reason});
        return;
    case IPP_JSTATE_STOPPED:
        answer({Fate::Stopped, state.reason.isEmpty() ? queueState(queue_).reason : state.reason});
        return;
    case IPP_JSTATE_PENDING: {
        const QueueState printer = queueState(queue_);
        if (printer.stopped) {
            answer({Fate::Stopped, printer.reason});
            return;
        }
        break;
    }
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
        break;
    }
    // Taken by the queue and nothing wrong seen in the time allowed: on its way.
    if (deadline_.hasExpired()) {
        answer({Fate::Accepted, {}});
        return;
    }
    poll_.start(100);
}

void CupsPrintQueue::answer(Result result)
{
    job_ = 0;
    refusal_ = {};
    emit fateKnown(result);
}
