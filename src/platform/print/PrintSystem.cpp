#include "platform/print/PrintSystem.h"

#include <cups/cups.h>

#include <algorithm>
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

// How often a call waiting for the scheduler looks at the time left.
constexpr double kPrintWaitStepSeconds = 0.1;

} // namespace

Session::Session(std::chrono::milliseconds limit)
    : m_limit(limit), m_deadline(std::chrono::steady_clock::now() + limit)
{}

Session::~Session()
{
    if (m_http)
        httpClose(m_http);
}

bool Session::timeLeft()
{
    if (!m_unanswered && std::chrono::steady_clock::now() >= m_deadline)
        m_unanswered = true;
    return !m_unanswered;
}

int Session::stillWaiting(http_t *, void *session)
{
    return static_cast<Session *>(session)->timeLeft() ? 1 : 0;
}

http_t *Session::connection()
{
    if (!timeLeft())
        return nullptr;
    if (!m_connected) {
        m_connected = true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_deadline - std::chrono::steady_clock::now());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::max<qint64>(1, left.count())), nullptr);
        // Nobody there (no print service runs) is not a wait: it knows no printer.
        if (!m_http) {
            timeLeft();
            return nullptr;
        }
        httpSetTimeout(m_http, kPrintWaitStepSeconds, stillWaiting, this);
    }
    return m_unanswered ? nullptr : m_http;
}

QString Session::defaultPrinter()
{
    http_t *http = connection();
    if (!http)
        return {};
    const DestPointer dest(cupsGetNamedDest(http, nullptr, nullptr));
    return dest && timeLeft() ? nameOfDest(*dest) : QString();
}

QStringList Session::printerNames()
{
    http_t *http = connection();
    if (!http)
        return {};
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << nameOfDest(dests[i]);
    cupsFreeDests(count, dests);
    if (!timeLeft())
        return {};
    return names;
}

PrinterState Session::printerState(const QString &name)
{
    PrinterState state;
    http_t *http = connection();
    if (!http) {
        // Not reached, or past the limit: not answered either way.
        state.answered = false;
        return state;
    }
    const QueueName q = queueNameOf(name);
    const DestPointer dest(cupsGetNamedDest(
        http, q.queue.constData(), q.instance.isEmpty() ? nullptr : q.instance.constData()));
    if (!timeLeft()) {
        state.answered = false;
        return state;
    }
    if (!dest) {
        // Whether the scheduler is there to answer at all: a printer it does not name may be
        // one it was never asked about.
        ippDelete(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
        state.answered = timeLeft() && cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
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

Submission Session::submitPdf(const QString &printer, const QByteArray &pdf, const QString &title,
                              const QList<JobOption> &options)
{
    http_t *http = connection();
    if (!http)
        return {0, lastError(), 0};
    const QByteArray queue = queueNameOf(printer).queue;
    const QByteArray name = title.toUtf8();
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const JobOption &option : options)
        count =
            cupsAddOption(option.first.constData(), option.second.constData(), count, &cupsOptions);
    const int job = cupsCreateJob(http, queue.constData(), name.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (!timeLeft())
        // The job may have been made and its number not come back: nothing more is asked.
        return {0, lastError(), job > 0 ? job : 0};
    if (job <= 0)
        return {0, lastError(), 0};

    // The job exists from here: one that never gets its document is cancelled, so nothing
    // half sent waits in the queue. Past the limit nothing is asked, the cancel neither: the
    // job may still print.
    const auto refused = [this, http, &queue, job] {
        Submission s{0, lastError(), 0};
        if (timeLeft())
            cupsCancelJob2(http, queue.constData(), job, 0);
        if (!timeLeft())
            s.unanswered = job;
        return s;
    };
    if (cupsStartDocument(http, queue.constData(), job, name.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return refused();
    if (cupsWriteRequestData(http, pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE) {
        if (timeLeft())
            cupsFinishDocument(http, queue.constData());
        return refused();
    }
    if (!succeeded(cupsFinishDocument(http, queue.constData())))
        return refused();
    return {job, {}, 0};
}

} // namespace platform::print
