// Every print of both programs on a print scheduler of the test's own, as a shop's counter
// meets its printers: the default one ready, refusing jobs, stopped, gone, or none at all. What
// reaches a queue is the stored document, read back from the job the scheduler kept; what does
// not is told in words that name the document, the printer and how to go on; a save is stored
// once whatever the printer does, and printing it again afterwards prints the same document.

#include "PrintQueues.h"

namespace {

using namespace printqueues;

TEST_F(PrintQueues, EveryPrintReachesTheQueueAsStoredAndPrintsTheSameAgain)
{
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        const Outcome first = printPath(path, prepared);
        EXPECT_EQ(first.told, QStringList());
        ASSERT_EQ(first.jobs.size(), 1);
        EXPECT_EQ(first.jobs[0].printer, CounterPrinter);
        EXPECT_EQ(first.jobs[0].copies, path.copies);
        EXPECT_EQ(path.stored(*this, first.printed), 1);
        expectStoredFigures(path, first.printed, first.jobs[0]);
        expectLaidOut(path, first.jobs[0]);
        EXPECT_TRUE(scheduler->waitForJobState(first.jobs[0].id, test::PrintScheduler::Completed));

        const Outcome again = printPath(path, first.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        EXPECT_EQ(test::PrintScheduler::textOf(again.jobs[0]),
                  test::PrintScheduler::textOf(first.jobs[0]));
        EXPECT_EQ(path.stored(*this, first.printed), 1);
    }
}

// A printer set to refuse jobs: each print says it was not printed, where and how to go on,
// sends nothing, and stores its document once; accepting jobs again, the print made again is
// the stored document.
// The labels, the stickers, a report and the returns' GSTR-3B, printed from their previews by
// the clerk's keys alone, reach the chosen printer as stored.
TEST_F(PrintQueues, EveryPreviewPrintsByKeysAlone)
{
    byKeys = true;
    dialogPrinter = BackPrinter;
    int printed = 0;
    for (const PrintPath &path : paths()) {
        if (!path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        ++printed;
        const Printed prepared = path.prepare(*this);
        const Outcome first = printPath(path, prepared);
        EXPECT_EQ(first.told, QStringList());
        ASSERT_EQ(first.jobs.size(), 1);
        EXPECT_EQ(first.jobs[0].printer, BackPrinter);
        expectStoredFigures(path, first.printed, first.jobs[0]);
    }
    EXPECT_EQ(printed, 4);
}

TEST_F(PrintQueues, APrinterRefusingJobsIsToldAndTheSaveIsStoredOnce)
{
    QStringList firstWords;
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        ASSERT_TRUE(scheduler->reject(CounterPrinter));
        const Outcome refused = printPath(path, prepared);
        EXPECT_EQ(refused.told,
                  QStringList{notPrintedWords(
                      path, QStringLiteral("the printer Counter does not accept jobs"))});
        if (firstWords.isEmpty())
            firstWords = refused.told;
        EXPECT_TRUE(refused.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, refused.printed), 1);

        ASSERT_TRUE(scheduler->accept(CounterPrinter));
        const Outcome again = printPath(path, refused.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        EXPECT_EQ(again.jobs[0].printer, CounterPrinter);
        expectStoredFigures(path, refused.printed, again.jobs[0]);
        EXPECT_EQ(path.stored(*this, refused.printed), 1);
    }
    EXPECT_EQ(firstWords,
              QStringList{QStringLiteral(
                  "Error No. : 482\nThe bill was not printed: the printer Counter does "
                  "not accept jobs. The order is saved: print it again from the order.")});
}

// A stopped printer takes each job into its queue, where it waits, and the clerk is told so;
// started again, it prints them.
TEST_F(PrintQueues, AStoppedPrinterKeepsEachJobInItsQueueAndSaysSo)
{
    ASSERT_TRUE(scheduler->stop(CounterPrinter));
    QList<int> waiting;
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        const Outcome held = printPath(path, prepared);
        EXPECT_EQ(held.told, QStringList{waitingWords(path)});
        ASSERT_EQ(held.jobs.size(), 1);
        EXPECT_EQ(held.jobs[0].printer, CounterPrinter);
        EXPECT_EQ(held.jobs[0].state, test::PrintScheduler::Pending);
        expectStoredFigures(path, held.printed, held.jobs[0]);
        EXPECT_EQ(path.stored(*this, held.printed), 1);
        waiting << held.jobs[0].id;
    }
    ASSERT_TRUE(scheduler->start(CounterPrinter));
    for (const int job : waiting)
        EXPECT_TRUE(scheduler->waitForJobState(job, test::PrintScheduler::Completed)) << job;
}

// The default printer removed while another stays, or the printer picked in a print dialog
// removed while the dialog is open: nothing is printed anywhere, the clerk is told, the save is
// stored once, and with the printer back the print made again is the stored document.
TEST_F(PrintQueues, APrinterGoneIsToldAndNothingGoesToAnotherUnasked)
{
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        Outcome gone;
        if (path.dialog) {
            dialogPrinter = BackPrinter;
            whileDialogOpen = [this] { EXPECT_TRUE(scheduler->removePrinter(BackPrinter)); };
            gone = printPath(path, prepared);
            whileDialogOpen = {};
            EXPECT_EQ(gone.told,
                      QStringList{notPrintedWords(
                          path, QStringLiteral("the printer Back is no longer installed"))});
            ASSERT_TRUE(scheduler->addPrinter(BackPrinter));
        } else {
            ASSERT_TRUE(scheduler->removePrinter(CounterPrinter));
            gone = printPath(path, prepared);
            EXPECT_EQ(gone.told,
                      QStringList{QStringLiteral("Error No. : 482\nNo default printer is set, so "
                                                 "nothing was printed. Set one in the computer's "
                                                 "printer settings. ") +
                                  path.goOn});
            ASSERT_TRUE(scheduler->addPrinter(CounterPrinter));
            ASSERT_TRUE(scheduler->setDefault(CounterPrinter));
        }
        EXPECT_TRUE(gone.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, gone.printed), 1);

        const Outcome again = printPath(path, gone.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        EXPECT_EQ(again.jobs[0].printer, path.dialog ? BackPrinter : CounterPrinter);
        expectStoredFigures(path, gone.printed, again.jobs[0]);
        dialogPrinter = CounterPrinter;
    }
}

// No printer at all: every print straight to the printer says so and stores its document
// once; with a printer added the print made again is the stored document. (A print dialog
// without a printer offers only a file.)
TEST_F(PrintQueues, WithoutAnyPrinterNothingIsPrintedAndTheSaveIsStoredOnce)
{
    for (const PrintPath &path : paths()) {
        if (path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        ASSERT_TRUE(scheduler->removePrinter(CounterPrinter));
        ASSERT_TRUE(scheduler->removePrinter(BackPrinter));
        const Outcome none = printPath(path, prepared);
        EXPECT_EQ(none.told,
                  QStringList{QStringLiteral(
                      "Error No. : 482\nNo printer is installed, so nothing was printed.")});
        EXPECT_TRUE(none.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, none.printed), 1);

        ASSERT_TRUE(scheduler->addPrinter(CounterPrinter));
        ASSERT_TRUE(scheduler->addPrinter(BackPrinter));
        ASSERT_TRUE(scheduler->setDefault(CounterPrinter));
        const Outcome again = printPath(path, none.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        expectStoredFigures(path, none.printed, again.jobs[0]);
    }
}

// A scheduler that keeps one unfinished job a printer at most.
class PrintQueuesAtTheirLimit : public PrintQueues
{
public:
    PrintQueuesAtTheirLimit() { schedulerSettings = {QStringLiteral("MaxJobsPerPrinter 1")}; }
};

// A job the scheduler itself refuses while the printer looks ready (its queue is at the limit
// the scheduler sets): the clerk reads the refusal in the scheduler's own words, nothing is
// sent, the save is stored once; with room made, each print made again is the stored document.
TEST_F(PrintQueuesAtTheirLimit, AJobTheSchedulerRefusesIsToldInItsOwnWords)
{
    const int held = scheduler->holdJob(CounterPrinter);
    ASSERT_GT(held, 0);
    QList<std::pair<PrintPath, Printed>> refused;
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        const Outcome outcome = printPath(path, prepared);
        EXPECT_EQ(outcome.told,
                  QStringList{notPrintedWords(path, QStringLiteral("the printer Counter did not "
                                                                   "take the job (Quota limit "
                                                                   "reached)"))});
        EXPECT_TRUE(outcome.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, outcome.printed), 1);
        refused.append({path, outcome.printed});
    }
    ASSERT_TRUE(scheduler->cancelJob(held));
    for (const auto &[path, printed] : refused) {
        SCOPED_TRACE(path.name);
        const Outcome again = printPath(path, printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        expectStoredFigures(path, printed, again.jobs[0]);
        EXPECT_TRUE(scheduler->waitForJobState(again.jobs[0].id, test::PrintScheduler::Completed));
    }
}

// The print scheduler hung (stopped by a signal, and started again only once the print has come
// back) for longer than the limit one print waits in all: every print straight to the printer
// comes back told that the print system did not answer, with nothing sent, and every save is
// stored once; Qt's own print plugin, which would wait without end, is asked nothing meanwhile.
// Started again, the scheduler holds no job of them. (The previews, whose Print asks the print
// system before its dialog opens, are walked on their own.)
TEST_F(PrintQueues, ASchedulerThatDoesNotAnswerIsToldWithinTheLimitAndTheSaveIsStoredOnce)
{
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), 500);
    for (const PrintPath &path : paths()) {
        if (path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        Printed printed;
        const Outcome outcome = printPath(
            path, prepared, [&](PrintQueues &t, test::DialogScript &dialogs, const Printed &p) {
                EXPECT_TRUE(scheduler->pause());
                printed = path.print(t, dialogs, p);
                EXPECT_TRUE(scheduler->resume());
            });
        EXPECT_EQ(outcome.told,
                  QStringList{notPrintedWords(
                      path, QStringLiteral("the print system did not answer within 0.5 seconds"))});
        EXPECT_TRUE(outcome.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, printed), 1);
    }
}

// The print service stopping: a printer picked in a print dialog before it stopped is told as
// not answering; after it, a print straight to the printer finds no printer, and every save
// is stored once.
TEST_F(PrintQueues, APrintServiceThatStopsIsToldAndTheSaveIsStoredOnce)
{
    const QList<PrintPath> all = paths();
    const PrintPath &preview =
        *std::find_if(all.begin(), all.end(), [](const PrintPath &p) { return p.dialog; });
    whileDialogOpen = [this] { scheduler->shutDown(); };
    const Outcome stopped = printPath(preview, preview.prepare(*this));
    whileDialogOpen = {};
    EXPECT_EQ(
        stopped.told,
        QStringList{notPrintedWords(
            preview, QStringLiteral("the print system did not answer for the printer Counter"))});
    EXPECT_EQ(preview.stored(*this, stopped.printed), 1);

    for (const PrintPath &path : all) {
        if (path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        const Outcome none = printPath(path, path.prepare(*this));
        EXPECT_EQ(none.told, QStringList{QStringLiteral("Error No. : 482\nNo printer is installed, "
                                                        "so nothing was printed.")});
        EXPECT_EQ(path.stored(*this, none.printed), 1);
    }
}

} // namespace
