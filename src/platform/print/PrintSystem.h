#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>

// The computer's print system, asked through its scheduler: a print is only told as printed
// once the scheduler has taken it as a job. Every print asks the scheduler afresh, so a printer
// added, removed, stopped or refusing since the last print is seen at the next one.
struct _http_s; // the print library's connection

namespace platform::print {

// A printer as the scheduler describes it now. A name may carry an instance after a slash
// ("Counter/labels"), as the print dialogs give it.
struct PrinterState
{
    bool answered = true; // false: the scheduler could not be reached to ask
    bool exists = false;
    bool acceptingJobs = false;
    bool stopped = false;
};

// A job option as the scheduler reads it ("media" = "A4", "copies" = "2").
using JobOption = QPair<QByteArray, QByteArray>;

// What became of a document sent: the job's number once the scheduler took it, else the
// scheduler's words for why it did not. A job made whose last answer did not come within the
// limit keeps its number in `unanswered`: it may still print.
struct Submission
{
    int jobId = 0;
    QString refusal;
    int unanswered = 0;
    bool taken() const { return jobId > 0; }
};

// One print's talk with the print system, on a connection of its own: every call through it
// shares one limit (the library's own connection would wait for the scheduler without end).
// Once a call has not been answered within the limit, the session has not answered, and every
// later call asks nothing and gives what a scheduler that does not answer gives.
class Session
{
public:
    explicit Session(std::chrono::milliseconds limit);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // False once a call was not answered within the limit. A scheduler that is not there at all
    // (no print service runs) answers at once: it knows no printer, and no printer's state.
    bool answered() const { return !m_unanswered; }
    std::chrono::milliseconds limit() const { return m_limit; }

    // The printer set as the default; empty when none is set or the scheduler does not answer.
    QString defaultPrinter();
    // Every printer the scheduler knows; empty when it knows none or does not answer.
    QStringList printerNames();
    PrinterState printerState(const QString &name);
    // Sends a PDF document to a printer as one job named `title`.
    Submission submitPdf(const QString &printer, const QByteArray &pdf, const QString &title,
                         const QList<JobOption> &options);

private:
    // The connection, made at the first call; null when the scheduler was not reached or the
    // limit is past.
    ::_http_s *connection();
    // Whether the time left allows another call; when not, the session has not answered.
    bool timeLeft();
    static int stillWaiting(::_http_s *http, void *session);

    std::chrono::milliseconds m_limit;
    std::chrono::steady_clock::time_point m_deadline;
    ::_http_s *m_http = nullptr;
    bool m_connected = false;
    bool m_unanswered = false;
};

} // namespace platform::print
