#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/report/Document.h"

#include <QString>

#include <functional>

class QObject;
class QPrinter;
class QWidget;

namespace report {

// What the clerk is told of a document that did not print as asked: what he calls it, and how
// he goes on.
struct PrintNotice
{
    QString document;    // "bill", "delivery bill", "tags"
    bool plural = false; // "The tags were not printed"
    QString goOn;        // "The order is saved: print it again from the order."
};

enum class PrintOutcome {
    Printed,    // the printer's queue took the job
    Waiting,    // taken, but the printer is stopped: it prints once the printer is started
    NotPrinted, // nothing was printed, and the clerk was told why
};

// The one way both programs put a document on paper, here on the default printer and on no
// other, `copies` times in one job. Right before sending, the print system is asked that the
// printer exists, takes jobs and is not stopped, and the document counts as printed only once
// the system took the job: anything that stops it is told in the printing-error box, naming the
// document, the printer, the reason and `notice.goOn`. A stopped printer is sent the job, and an
// information box says it waits in that printer's queue.
PrintOutcome printDocument(const Document &document, const PrintNotice &notice, int copies = 1,
                           QWidget *parent = nullptr);
// The same on a printer a print dialog set up: its name, copies and page range, or the PDF file
// it writes. `chosenName` is the printer the clerk picked in the dialog, when it may differ from
// the printer's: Qt keeps the printer it had when the one picked went away meanwhile, and the
// document goes to no printer but the one picked.
PrintOutcome printDocument(const Document &document, const PrintNotice &notice, QPrinter &printer,
                           const QString &chosenName = QString(), QWidget *parent = nullptr);

// Asks the print system, on a thread of its own and within the print limit, whether it answers
// at all, before anything waits on it without a limit (a print dialog asks it as it opens):
// `then` is called on `context`'s thread, with false once the limit passed unanswered, and not
// at all when `context` has gone meanwhile. The window that asks keeps painting.
void askPrintSystem(QObject *context, std::function<void(bool answered)> then);
// Tells the clerk the document was not printed: the print system did not answer within the limit.
void tellPrintSystemSilent(const PrintNotice &notice, QWidget *parent = nullptr);

} // namespace report
