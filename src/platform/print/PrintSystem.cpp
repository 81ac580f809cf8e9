#include "platform/print/PrintSystem.h"

#include <cups/cups.h>

#include <memory>

namespace platform::print {

namespace {

// The queue and the instance of a printer's name as the print dialogs give it.
struct QueueName
{
    QByteArray queue;
    QByteArray instance;
};

QueueName queueNameOf(const QString &name)
{
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {name.toUtf8(), {}};
    return {name.left(slash).toUtf8(), name.mid(slash + 1).toUtf8()};
}

QString nameOfDest(const cups_dest_t &dest)
{
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance)
        name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    return name;
}

struct DestFree
{
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
using DestPointer = std::unique_ptr<cups_dest_t, DestFree>;

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

bool succeeded(ipp_status_t status)
{
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Whether the scheduler is there to answer at all: a printer it does not name may be one it
// was never asked about.
bool schedulerAnswers()
{
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

} // namespace

QString defaultPrinter()
{
    const DestPointer dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    return dest ? nameOfDest(*dest) : QString();
}

QStringList printerNames()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << nameOfDest(dests[i]);
    cupsFreeDests(count, dests);
    return names;
}

PrinterState printerState(const QString &name)
{
    const QueueName q = queueNameOf(name);
    PrinterState state;
    const DestPointer dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, q.queue.constData(),
                         q.instance.isEmpty() ? nullptr : q.instance.constData()));
    if (!dest) {
        state.answered = schedulerAnswers();
        return state;
    }
    state.exists = true;
    // A printer found on the network, not yet a queue of the scheduler, tells neither: it is
    // taken as ready, and the submission's answer says the rest.
    const char *accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    state.acceptingJobs = !accepting || qstrcmp(accepting, "false") != 0;
    const char *printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    state.stopped = printerState && QByteArray(printerState).toInt() == IPP_PSTATE_STOPPED;
    return state;
}

Submission submitPdf(const QString &printer, const QByteArray &pdf, const QString &title,
                     const QList<JobOption> &options)
{
    const QByteArray queue = queueNameOf(printer).queue;
    const QByteArray name = title.toUtf8();
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const JobOption &option : options)
        count =
            cupsAddOption(option.first.constData(), option.second.constData(), count, &cupsOptions);
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), name.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0)
        return {0, lastError()};

    // The job exists from here: one that never gets its document is cancelled, so nothing
    // half sent waits in the queue.
    const auto refused = [&queue, job] {
        Submission s{0, lastError()};
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return s;
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, name.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return refused();
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) !=
        HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        return refused();
    }
    if (!succeeded(cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData())))
        return refused();
    return {job, {}};
}

} // namespace platform::print
