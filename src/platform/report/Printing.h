#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/report/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QPrinter;
class QTemporaryFile;
class QWidget;

namespace report {

class PdfPagesFile;

// What the clerk is told of a document that did not print as asked: what he calls it, and how
// he goes on.
struct PrintNotice
{
    QString document;    // "bill", "delivery bill", "tags"
    bool plural = false; // "The tags were not printed"
    QString goOn;        // "The order is saved: print it again from the order."
    // The prints waiting behind this one ("tags"), sent only once this one is taken: a print not
    // taken, or whose fate is not known, names them in its box as not printed.
    QString behind{};
    bool behindPlural = false;
};

enum class PrintOutcome {
    Printed,    // the printer's queue took the job
    Waiting,    // taken, but the printer is stopped: it prints once the printer is started
    NotPrinted, // nothing was printed, and the clerk was told why
    NotKnown,   // sent, but whether the print system took it is not known; the clerk was told to
                // look at the printer before printing again
};

// What the clerk chose in the printer chooser: a printer, or a PDF file.
struct PrintChoice
{
    QString printer; // as the print system names it; empty: Print to File
    QString file;    // Print to File: the PDF file written
    int copies = 1;
    int firstPage = 1; // counted from 1
    int lastPage = 0;  // 0: the last page
    QString paper;     // the printer's own name for the paper; empty: the document's own
};

// The printers the print system offers, asked off the GUI thread.
struct PrinterOffer
{
    QString name;
    QStringList papers; // the printer's own names ("iso_a4_210x297mm", "A4")
    QString defaultPaper;
};
struct PrintersOffered
{
    bool answered = false;
    QString defaultPrinter;
    QList<PrinterOffer> printers;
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

// Asks the print system, on a thread of its own and within the print limit, for its printers,
// its default and their paper: `then` is called on `context`'s thread at the latest once the
// limit has passed (not answered), and not at all when `context` has gone meanwhile. The
// window that asks keeps painting.
void askPrinters(QObject *context, std::function<void(const PrintersOffered &)> then);
// Prints as the chooser chose: to the file at once, or to the printer with the print system
// asked and sent the job on a thread of its own, within a limit of its own, the window painting
// meanwhile. On `context`'s thread (not at all once it has gone), `heard` is called once the
// print system's talk is over, then what did not go as asked is told as printDocument tells it,
// then `done` is called. A print to the file calls both at once.
void printChosen(QObject *context, const Document &document, const PrintNotice &notice,
                 const PrintChoice &choice, QWidget *parent, std::function<void()> heard,
                 std::function<void(PrintOutcome)> done);
// One print as the chooser chose it, its pages written by the caller a page at a time (a long
// report's, from the preview, in slices): to the PDF file chosen (Print to File), or to a print
// file of its own, sent once whole as printChosen sends and removed once sent. Dropped or
// cancelled before finish(), it leaves no file and no job.
class ChosenPrint
{
public:
    ChosenPrint(const PrintChoice &choice, const QPageLayout &layout, const QString &title,
                int pageCount);
    ~ChosenPrint();
    ChosenPrint(const ChosenPrint &) = delete;
    ChosenPrint &operator=(const ChosenPrint &) = delete;

    // The pages the choice asks for within the document's, counted from 1.
    int firstPage() const { return m_first; }
    int lastPage() const { return m_last; }
    bool toFile() const;
    // Opens the file the pages go to; false when it cannot be (finish() tells it).
    bool open();
    void writePage(const Page &page);
    // Nothing is left: no file, nothing sent.
    void cancel();
    // Once every page asked for is written: the file chosen finished, or the print file sent;
    // `heard` and `done` as printChosen calls them.
    void finish(QObject *context, const PrintNotice &notice, QWidget *parent,
                std::function<void()> heard, std::function<void(PrintOutcome)> done);

private:
    PrintChoice m_choice;
    QPageLayout m_layout;
    QString m_title;
    int m_first = 1;
    int m_last = 0;
    std::unique_ptr<PdfPagesFile> m_pdf;
    std::shared_ptr<QTemporaryFile> m_printFile;
    bool m_open = false;
    Document m_held; // the pages, where Qt prints alone
};

// A paper as the chooser shows it ("A4 (210 x 297 mm)") from the printer's own name for it.
QString paperCaption(const QString &paper);
// Waits for the print threads still talking to the print system (each ends within its limit).
void waitForPrintThreads();
// Tells the clerk the document was not printed: the print system did not answer within the limit.
void tellPrintSystemSilent(const PrintNotice &notice, QWidget *parent = nullptr);

} // namespace report
