#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>

class QIODevice;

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

// A printer as the scheduler lists it, with the paper it offers (the print system's own names
// for it, "iso_a4_210x297mm"; none where the queue names none) and its default paper.
struct PrinterListing
{
    QString name;
    bool acceptingJobs = true;
    bool stopped = false;
    QStringList papers;
    QString defaultPaper;
};

// What became of a document sent. Taken: the job's number once the scheduler took it. Refused:
// the scheduler's words for why it did not (a job made for it is cancelled). Unanswered: a job
// made whose last answer did not come within the limit: it may still print. Lost: no answer
// to its document came (the connection broke) or a refusal did; the job was asked after on a
// fresh connection, and `lost` says what that found.
struct Submission
{
    // What the scheduler said of a job whose answer was lost, asked again.
    enum class Lost {
        No,       // nothing was lost, or the job never had its document and was cancelled
        Taken,    // the job holds its document and waits, prints or has printed
        Ended,    // it was cancelled or aborted without printing
        NotKnown, // asking after it had no answer within the limit
    };
    int jobId = 0;
    QString refusal; // the scheduler's words, or why the answer was lost
    int unanswered = 0;
    Lost lost = Lost::No;
    int lostJob = 0; // the job whose answer was lost
    bool taken() const { return jobId > 0; }
};

// One print's talk with the print system, on a connection of its own: each answer has the limit
// to itself (the library's own connection would wait for the scheduler without end): every
// question asked (the connection made with the first), and every piece of a document sent, so a
// long document on a slow print system that goes on answering is sent whole, while one that goes
// silent is caught within the limit wherever it stops. Once an answer has not come within the
// limit, the session has not answered, and every later call asks nothing and gives what a
// scheduler that does not answer gives.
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
    // None is set only where the print system answers "not found"; any other failure of the
    // look-up is a print system that did not answer (answered() false).
    QString defaultPrinter();
    // The printer the scheduler itself holds as the default, asked in one question; empty when
    // none is set or it does not answer (told apart as defaultPrinter does).
    QString schedulerDefault();
    // Every queue the scheduler holds, asked in one question; empty when it holds none or does
    // not answer. (Printers only found on the network, not yet queues, are not listed.)
    QList<PrinterListing> printers();
    QStringList printerNames();
    PrinterState printerState(const QString &name);
    // Sends a PDF document to a printer as one job named `title`.
    Submission submitPdf(const QString &printer, const QByteArray &pdf, const QString &title,
                         const QList<JobOption> &options);
    // The same of a document read from an open device (a print file), sent a piece at a time as
    // it is read.
    Submission submitPdf(const QString &printer, QIODevice &pdf, const QString &title,
                         const QList<JobOption> &options);

    // The most of a document sent as one piece, each piece within the limit.
    static constexpr qint64 PieceBytes = 64 * 1024;

private:
    // What became of a job whose document's answer did not come, asked on a fresh connection,
    // each question within the limit; a job that never had its whole document is cancelled.
    Submission::Lost fateOf(const QByteArray &queue, int job);
    // The connection, made at the first call; null when the scheduler was not reached or the
    // limit is past.
    ::_http_s *connection();
    // An answer is waited for from here: the limit starts again, unless one was already missed.
    void awaitAnswer();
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
