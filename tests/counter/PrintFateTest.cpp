// The order's bill and tags printed after its save, through a relay of the test's own in front
// of the print scheduler that breaks the bill's connection: at its document, or after the whole
// document went and before the scheduler's answer came back. What became of the bill's job is
// asked after on a fresh connection, the clerk is told it as it is (taken, not printed, or not
// known, naming the job), and the tags waiting behind it follow: sent once the bill is taken,
// else named as not printed.

#include "PrintQueues.h"
#include "support/PrintRelay.h"

#include <cstdlib>

namespace {

using namespace printqueues;
using Break = test::PrintRelay::Break;

struct FateCase
{
    const char *name;
    Break how;
    // The bill's job cancelled in the scheduler before its lost answer (its printer stopped
    // meanwhile, so that it waits to be cancelled).
    bool cancelled = false;
    // The relay answers nothing more after the break.
    bool silent = false;
    // What the clerk is told, %1 the bill's job; empty: nothing.
    QString told;
    bool billTaken = false;
    bool tagsSent = false;
};

class PrintFate : public PrintQueues
{
public:
    // The scheduler's jobs since `before`, with the relay out of the way.
    QList<test::PrintScheduler::Job> jobsAfter(int before)
    {
        test::pointPrintClientAt(scheduler->socketPath());
        return jobsSince(before);
    }
};

TEST_F(PrintFate, ABillWhoseAnswerIsLostIsAskedAfterAndTheTagsFollowIt)
{
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), 2000);
    const QString behindAndGoOn =
        QStringLiteral(" The tags waiting behind it were not printed. The order is saved: print "
                       "it again from the order.");
    const QList<FateCase> cases = {
        {"taken", Break::Never, false, false, {}, true, true},
        {"refused at the start", Break::AtTheDocument, false, false,
         QStringLiteral("Error No. : 482\nThe bill was not printed: the printer Counter did not "
                        "take the job (.+).") +
             behindAndGoOn,
         false, false},
        {"lost at the finish, the job taken", Break::BeforeTheAnswer, false, false, {}, true, true},
        {"lost at the finish, the job cancelled", Break::BeforeTheAnswer, true, false,
         QStringLiteral("Error No. : 482\nThe bill was not printed: job %1 on the printer "
                        "Counter was ended without printing, after its answer was lost (.+).") +
             behindAndGoOn,
         false, false},
        {"lost at the finish, no answer after", Break::BeforeTheAnswer, false, true,
         QStringLiteral("Error No. : 482\nThe bill may have printed: look at the printer before "
                        "printing again. It was sent to the printer Counter as job %1, but its "
                        "answer was lost (.+), and asked after again the print system did not "
                        "say what became of the job within 2 seconds.") +
             behindAndGoOn,
         true, false},
    };
    for (const FateCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(scheduler->jobs().size());
        if (c.cancelled)
            ASSERT_TRUE(scheduler->stop(CounterPrinter));
        QStringList told;
        Printed order;
        {
            test::PrintRelay relay(scheduler->socketPath());
            relay.breakNext(c.how);
            relay.setSilentAfterBreak(c.silent);
            const QByteArray schedulerSocket = QFile::encodeName(scheduler->socketPath());
            if (c.cancelled)
                relay.beforeBreaking = [schedulerSocket] {
                    const QByteArray cancel =
                        "export CUPS_SERVER='" + schedulerSocket +
                        "'; for job in $(lpstat -o Counter | cut -d' ' -f1); do cancel $job; done";
                    EXPECT_EQ(std::system(cancel.constData()), 0);
                };
            test::pointPrintClientAt(relay.socketPath());
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::Yes;
            order = bookOrderAndPrint(4); // the bill, then the tags
            told = printBoxes(dialogs);
            EXPECT_EQ(relay.broken(), c.how == Break::Never ? 0 : 1);
        }
        const QList<test::PrintScheduler::Job> jobs = jobsAfter(before);
        if (c.cancelled)
            ASSERT_TRUE(scheduler->start(CounterPrinter));
        EXPECT_EQ(ordersNumbered(order.number), 1);
        ASSERT_GE(jobs.size(), c.how == Break::Never ? 2 : 1);
        const test::PrintScheduler::Job &bill = jobs[0];
        if (c.told.isEmpty()) {
            EXPECT_EQ(told, QStringList());
        } else {
            ASSERT_EQ(told.size(), 1) << told.join(QLatin1String(" | ")).toStdString();
            const QRegularExpression words(
                QLatin1Char('^') +
                QRegularExpression::escape(c.told.arg(bill.id))
                    .replace(QStringLiteral("\\(\\.\\+\\)"), QStringLiteral("\\((.+)\\)")) +
                QLatin1Char('$'));
            EXPECT_TRUE(words.match(told[0]).hasMatch()) << told[0].toStdString();
        }
        if (c.billTaken) {
            EXPECT_TRUE(scheduler->waitForJobState(bill.id, test::PrintScheduler::Completed));
            EXPECT_TRUE(test::PrintScheduler::textOf(bill).contains(QStringLiteral("Order No. : ") +
                                                                    order.number));
        } else {
            EXPECT_NE(bill.state, test::PrintScheduler::Completed) << "the bill printed";
            EXPECT_NE(bill.state, test::PrintScheduler::Pending) << "the bill waits to print";
        }
        EXPECT_EQ(jobs.size(), c.tagsSent ? 2 : 1);
        if (c.tagsSent && jobs.size() == 2) {
            EXPECT_TRUE(test::PrintScheduler::textOf(jobs[1]).contains(order.number));
            EXPECT_TRUE(scheduler->waitForJobState(jobs[1].id, test::PrintScheduler::Completed));
        }
    }
}

} // namespace
