#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The computer's print system, asked through its scheduler: a print is only told as printed
// once the scheduler has taken it as a job. Every call asks the scheduler afresh, so a printer
// added, removed, stopped or refusing since the last print is seen at the next one.
namespace platform::print {

// The printer set as the default; empty when none is set or the scheduler does not answer.
QString defaultPrinter();
// Every printer the scheduler knows; empty when it knows none or does not answer.
QStringList printerNames();

// A printer as the scheduler describes it now. A name may carry an instance after a slash
// ("Counter/labels"), as the print dialogs give it.
struct PrinterState
{
    bool answered = true; // false: the scheduler could not be reached to ask
    bool exists = false;
    bool acceptingJobs = false;
    bool stopped = false;
};
PrinterState printerState(const QString &name);

// A job option as the scheduler reads it ("media" = "A4", "copies" = "2").
using JobOption = QPair<QByteArray, QByteArray>;

// What became of a document sent: the job's number once the scheduler took it, else the
// scheduler's words for why it did not.
struct Submission
{
    int jobId = 0;
    QString refusal;
    bool taken() const { return jobId > 0; }
};
// Sends a PDF document to a printer as one job named `title`.
Submission submitPdf(const QString &printer, const QByteArray &pdf, const QString &title,
                     const QList<JobOption> &options);

} // namespace platform::print
