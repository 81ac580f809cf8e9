#include "platform/print/PrintSystem.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <iterator>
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

// The queue's address at the scheduler.
QByteArray queueUri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    return QByteArray(uri);
}

// The job made by one question of its own to the queue: the library's own call first looks the
// printer up and asks after its details, three answers waited for under one question's limit
// (and, when the look-up is not answered, a search of the network with no limit at all).
int createJob(http_t *http, const QByteArray &queue, const QByteArray &title,
              const QList<JobOption> &options)
{
    const QByteArray uri = queueUri(queue);
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const JobOption &option : options)
        count =
            cupsAddOption(option.first.constData(), option.second.constData(), count, &cupsOptions);
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (!title.isEmpty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     title.constData());
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
    cupsFreeOptions(count, cupsOptions);
    ipp_t *response = cupsDoRequest(http, request, ("/printers/" + queue).constData());
    int job = 0;
    if (response && succeeded(ippGetStatusCode(response)))
        if (ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    ippDelete(response);
    return job;
}

} // namespace

Session::Session(std::chrono::milliseconds limit)
    : m_limit(limit), m_deadline(std::chrono::steady_clock::now() + limit)
{}

Session::~Session()
{
    if (m_http)
        httpClose(m_http);
}

void Session::awaitAnswer()
{
    if (!m_unanswered)
        m_deadline = std::chrono::steady_clock::now() + m_limit;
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
    // Every call starts a question of its own, the connection made with the first.
    awaitAnswer();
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
    if (!timeLeft())
        return {};
    if (dest)
        return nameOfDest(*dest);
    // No answer is no default: only the print system's own "not found" says none is set.
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        m_unanswered = true;
    return {};
}

QString Session::schedulerDefault()
{
    http_t *http = connection();
    if (!http)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t *response = cupsDoRequest(http, request, "/");
    QString name;
    if (response && timeLeft())
        if (ipp_attribute_t *attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
            name = QString::fromUtf8(ippGetString(attr, 0, nullptr));
    // As for defaultPrinter: none is set only where the print system says "not found".
    if (name.isEmpty() && timeLeft() && !succeeded(cupsLastError()) &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        m_unanswered = true;
    ippDelete(response);
    return name;
}

QList<PrinterListing> Session::printers()
{
    // One question to the scheduler: the library's own listing also looks for printers on the
    // network for a second, past any limit of ours.
    http_t *http = connection();
    if (!http)
        return {};
    static const char *const asked[] = {"printer-name", "printer-is-accepting-jobs",
                                        "printer-state", "media-supported", "media-default"};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(asked)), nullptr, asked);
    ipp_t *response = cupsDoRequest(http, request, "/");
    QList<PrinterListing> listed;
    if (!response || !timeLeft()) {
        ippDelete(response);
        return {};
    }
    PrinterListing current;
    const auto finish = [&listed, &current] {
        if (!current.name.isEmpty())
            listed.append(current);
        current = PrinterListing();
    };
    for (ipp_attribute_t *attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        const char *name = ippGetName(attr);
        if (!name || ippGetGroupTag(attr) != IPP_TAG_PRINTER) {
            finish();
            continue;
        }
        const QByteArray key(name);
        if (key == "printer-name") {
            current.name = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        } else if (key == "printer-is-accepting-jobs") {
            current.acceptingJobs = ippGetBoolean(attr, 0) != 0;
        } else if (key == "printer-state") {
            current.stopped = ippGetInteger(attr, 0) == IPP_PSTATE_STOPPED;
        } else if (key == "media-supported") {
            for (int i = 0; i < ippGetCount(attr); ++i)
                current.papers << QString::fromUtf8(ippGetString(attr, i, nullptr));
        } else if (key == "media-default") {
            current.defaultPaper = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        }
    }
    finish();
    ippDelete(response);
    std::sort(listed.begin(), listed.end(), [](const PrinterListing &a, const PrinterListing &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return listed;
}

QStringList Session::printerNames()
{
    QStringList names;
    for (const PrinterListing &printer : printers())
        names << printer.name;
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
    // Asked of the queue itself: the library's own look-up of a named printer, when its answer
    // does not come, goes on to look for it on the network through a connection of its own that
    // waits without any limit.
    const QueueName q = queueNameOf(name);
    const QByteArray uri = queueUri(q.queue);
    static const char *const asked[] = {"printer-is-accepting-jobs", "printer-state"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(asked)), nullptr, asked);
    ipp_t *response = cupsDoRequest(http, request, "/");
    const ipp_status_t status = response ? ippGetStatusCode(response) : cupsLastError();
    if (!timeLeft() || !response) {
        ippDelete(response);
        state.answered = false;
        return state;
    }
    if (!succeeded(status)) {
        ippDelete(response);
        // A printer it does not know is an answer; anything else says nothing of the printer.
        state.answered = status == IPP_STATUS_ERROR_NOT_FOUND;
        return state;
    }
    state.exists = true;
    ipp_attribute_t *accepting =
        ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    state.acceptingJobs = !accepting || ippGetBoolean(accepting, 0);
    ipp_attribute_t *printerState = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    state.stopped = printerState && ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED;
    ippDelete(response);
    return state;
}

Submission::Lost Session::fateOf(const QByteArray &queue, int job)
{
    // A fresh connection: the one the answer was lost on is in no state to ask anything.
    if (m_http)
        httpClose(m_http);
    m_http = nullptr;
    m_connected = false;
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    static const char *const asked[] = {"job-state", "job-state-reasons", "number-of-documents"};
    // The scheduler may still be reading the document the answer was lost after: a job without
    // it is asked after again for a moment before it is taken as never having had it.
    for (int attempt = 0;; ++attempt) {
        http_t *http = connection();
        if (!http)
            return Submission::Lost::NotKnown;
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(asked)), nullptr, asked);
        ipp_t *response = cupsDoRequest(http, request, "/");
        if (!response || !timeLeft() || !succeeded(cupsLastError())) {
            ippDelete(response);
            return Submission::Lost::NotKnown;
        }
        ipp_attribute_t *stateAttr = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        const int state = stateAttr ? ippGetInteger(stateAttr, 0) : 0;
        int documents = -1;
        if (ipp_attribute_t *d = ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER))
            documents = ippGetInteger(d, 0);
        bool incoming = false;
        if (ipp_attribute_t *r = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(r); ++i)
                incoming = incoming || qstrcmp(ippGetString(r, i, nullptr), "job-incoming") == 0;
        ippDelete(response);
        switch (state) {
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED:
            return Submission::Lost::Ended;
        case IPP_JSTATE_COMPLETED:
            return Submission::Lost::Taken;
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_PROCESSING:
        case IPP_JSTATE_STOPPED:
            break;
        default:
            return Submission::Lost::NotKnown;
        }
        const bool whole = documents > 0 || (documents < 0 && !incoming);
        if (whole)
            return Submission::Lost::Taken;
        if (attempt < 3) {
            QThread::msleep(150);
            continue;
        }
        // Never given its document: it cannot print, and is cancelled so that it does not wait
        // in the queue; the cancel's answer says whether it is gone.
        awaitAnswer();
        const ipp_status_t cancelled = cupsCancelJob2(http, queue.constData(), job, 0);
        if (!timeLeft() || !succeeded(cancelled))
            return Submission::Lost::NotKnown;
        return Submission::Lost::No;
    }
}

Submission Session::submitPdf(const QString &printer, const QByteArray &pdf, const QString &title,
                              const QList<JobOption> &options)
{
    QBuffer document;
    document.setData(pdf);
    document.open(QIODevice::ReadOnly);
    return submitPdf(printer, document, title, options);
}

Submission Session::submitPdf(const QString &printer, QIODevice &pdf, const QString &title,
                              const QList<JobOption> &options)
{
    http_t *http = connection();
    if (!http)
        return {0, lastError(), 0};
    const QByteArray queue = queueNameOf(printer).queue;
    const QByteArray name = title.toUtf8();
    const int job = createJob(http, queue, name, options);
    if (!timeLeft())
        // The job may have been made and its number not come back: nothing more is asked.
        return {0, lastError(), job > 0 ? job : 0};
    if (job <= 0)
        return {0, lastError(), 0};

    // The job exists from here. Its document is sent a piece at a time, each piece within the
    // limit, and the scheduler's answer to it read: the answer itself, as the library's own
    // finish may give the last answer's status when none came back.
    QString why;
    awaitAnswer();
    if (cupsStartDocument(http, queue.constData(), job, name.constData(), CUPS_FORMAT_PDF, 1) ==
        HTTP_STATUS_CONTINUE) {
        bool written = true;
        bool unread = false;
        while (written && !pdf.atEnd()) {
            const QByteArray piece = pdf.read(PieceBytes);
            if (piece.isEmpty()) {
                unread = true;
                break;
            }
            awaitAnswer();
            written =
                timeLeft() && cupsWriteRequestData(http, piece.constData(), size_t(piece.size())) ==
                                  HTTP_STATUS_CONTINUE;
        }
        ipp_t *answer = nullptr;
        // A document cut short is never finished: the scheduler would print what it had.
        if (unread) {
            why = QStringLiteral("the print file could not be read");
        } else {
            awaitAnswer();
            if (timeLeft())
                answer = cupsGetResponse(http, ("/printers/" + queue).constData());
        }
        const bool took = written && !unread && answer && succeeded(ippGetStatusCode(answer));
        if (answer && !took)
            why = lastError();
        ippDelete(answer);
        if (took)
            return {job, {}, 0};
    }
    if (why.isEmpty())
        why = httpError(http) ? QString::fromLocal8Bit(strerror(httpError(http)))
                              : QStringLiteral("no answer came back");
    // Past the limit nothing more is asked: the job may still print.
    if (!timeLeft())
        return {0, why, job};
    // No answer, or a refusal: what became of the job is asked afresh rather than guessed (an
    // answer lost on its way back leaves a job that holds its whole document and prints). A job
    // without its document is cancelled, and counts as refused.
    Submission s{0, why, 0};
    s.lost = fateOf(queue, job);
    if (s.lost == Submission::Lost::No)
        return s;
    s.lostJob = job;
    if (s.lost == Submission::Lost::Taken)
        s.jobId = job;
    return s;
}

} // namespace platform::print
