// Counters on one company file at the same moment, as programs of their own: two and three
// started from one program folder (the staging tables of its company list and report database
// shared), and two from two folders (the company file's own shared). One clerk has a box in
// front of him between his document's staging and its print, or the order's print panel or a
// preview open, while the others book, deliver or receive and print their own. Every job that
// reaches the print scheduler of the test's own is its own document: its number, customer and
// amount read back from the job, and nothing of another customer's. The returns program prints
// its return beside a counter's receipt likewise, and the saves' messages each go out once.

#include "OwnDocuments.h"

using namespace owndocs;

// Another counter: opens the company handed over and, for each document named to it with its
// number and party, books, delivers or receives for that party and prints, then says the
// figures its page must show.
TEST(OwnDocumentsOtherCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OwnDocuments.EachCounterPrintsItsOwnDocumentWhateverTheOther...";
    test::pointPrintClientAt(qEnvironmentVariable(qPrintable(PrintSocketVariable)));
    data::CurrentUserPosition = QStringLiteral("Clerk");
    registerOrdersWindows();
    registerDeliveryWindows();
    registerReceiptsWindows();
    registerPrintingWindows();
    registerMovementWindows();
    registerReportsWindows();
    messaging::installMessagingHooks();
    shell::setRecorder([](const shell::Action &) { return true; }); // no browser opened
    Clerk clerk;
    for (QString line = test::SelfProcess::listen(); !line.isEmpty() && line != "quit";
         line = test::SelfProcess::listen()) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.value(0).startsWith(QLatin1String("shared-"))) {
            const Party *party = partyOf(words.value(2).toLongLong());
            ASSERT_TRUE(party) << line.toStdString();
            const QStringList figures = clerk.sharedFromPanel(
                words.value(1), *party, words.value(0) == QLatin1String("shared-email"));
            test::SelfProcess::say(QStringLiteral("shared"), figures.join(QLatin1Char('|')));
            continue;
        }
        if (words.value(0) == QLatin1String("messages")) {
            const Party *party = partyOf(words.value(2).toLongLong());
            ASSERT_TRUE(party) << line.toStdString();
            const QStringList boxes =
                clerk.bookAndDeliver(words.value(1).toInt(), *party, words.value(3).toInt());
            test::SelfProcess::say(QStringLiteral("boxes"), boxes.join(QLatin1Char('|')));
            continue;
        }
        const DocumentPath *path = pathNamed(words.value(0));
        const Party *party = partyOf(words.value(2).toLongLong());
        ASSERT_TRUE(path && party) << line.toStdString();
        const QStringList figures = (clerk.*path->print)(words.value(1), *party);
        test::SelfProcess::say(QStringLiteral("printed"), figures.join(QLatin1Char('|')));
    }
    closeEveryWindow();
    data::CloseAllDatabases();
}

// The returns program beside the counter: opens the company handed over with its own windows
// and, each time it is asked, prints the month's GSTR-3B from its preview, then says the
// figures its page must show.
TEST(OwnDocumentsReturns, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OwnDocuments.TheReturnAndTheCounterReceiptEachPrintTheirOwn";
    test::pointPrintClientAt(qEnvironmentVariable(qPrintable(PrintSocketVariable)));
    gstreturns::registerReturnsWindows();
    for (QString line = test::SelfProcess::listen(); line == QLatin1String("gstr3b");
         line = test::SelfProcess::listen()) {
        auto *w = Clerk::opened<gstreturns::frmGSTR3B>("frmGSTR3B");
        ASSERT_NE(w, nullptr);
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
        w->cmdOK->click();
        const QString taxable = w->Grid->displayText(0, 1);
        w->cmdPrint1->click();
        Clerk().printFromPreview();
        test::SelfProcess::say(QStringLiteral("printed"),
                               QStringLiteral("FORM GSTR-3B|") + taxable);
    }
    closeEveryWindow();
    data::CloseAllDatabases();
}

// The returns program, started from the counter's program folder, stages and prints the month's
// return while the counter's clerk has his receipt's box in front of him: each page is its own.
TEST_F(OwnDocuments, TheReturnAndTheCounterReceiptEachPrintTheirOwn)
{
    exec(QStringLiteral("UPDATE Options SET ON4 = 1, ON6 = 3"));
    Clerk clerk;
    clerk.deliveryBill(QStringLiteral("101"), Asha); // a bill of the month for the return
    QMap<QString, QString> environment =
        test::SelfProcess::companyEnvironment(app.folder(), company);
    environment.insert(PrintSocketVariable, scheduler->socketPath());
    test::SelfProcess returns(QStringLiteral("OwnDocumentsReturns.Run"), environment);
    QStringList returnFigures;
    clerk.between = [&] {
        returns.send(QStringLiteral("gstr3b"));
        returnFigures = returns.waitFor(QStringLiteral("printed")).split(QLatin1Char('|'));
    };
    const int before = int(scheduler->jobs().size());
    const QStringList receiptFigures = clerk.quickReceipt(QString(), Asha);
    returns.send(QStringLiteral("quit"));
    EXPECT_TRUE(returns.finish());
    ASSERT_EQ(returnFigures.size(), 2) << "the return was not printed meanwhile";
    EXPECT_GT(returnFigures.last().toDouble(), 0) << returnFigures.last().toStdString();

    QTest::qWaitFor([&] { return scheduler->jobs().size() >= before + 2; }, 5000);
    const QList<test::PrintScheduler::Job> jobs = scheduler->jobs().mid(before);
    ASSERT_EQ(jobs.size(), 2);
    // The return first, printed while the receipt's box was up.
    const struct
    {
        QStringList figures;
        QString stranger;
    } expected[] = {{returnFigures, Asha.customer}, {receiptFigures, returnFigures.first()}};
    for (int j = 0; j < 2; ++j) {
        const QString page = pageOf(jobs[j]);
        for (const QString &figure : expected[j].figures)
            EXPECT_TRUE(!figure.isEmpty() && page.contains(figure)) << figure.toStdString() << "\n"
                                                                    << page.toStdString();
        EXPECT_FALSE(page.contains(expected[j].stranger)) << page.toStdString();
    }
}

// The rounds of the walk: which program folder the other counters are started from, and how
// many there are beside this one.
const struct Round
{
    const char *name;
    bool ownFolders;
    int otherCounters;
} Rounds[] = {
    {"two programs from one program folder", false, 1},
    {"two programs from two program folders", true, 1},
    {"three programs from one program folder", false, 2},
};

// Each document of the walk, by every counter at once: this one holds its box (or its print
// panel) open between staging and printing while the others stage and print their own, at the
// same moment as each other.
TEST_F(OwnDocuments, EachCounterPrintsItsOwnDocumentWhateverTheOtherStagesMeanwhile)
{
    // A second program folder, made as the build lays one out; this program stays on its own.
    test::TestApp otherFolder;
    copyLayoutsInto(otherFolder.folder());
    platform::setAppFolder(app.folder());
    data::DataPath = company;
    data::openCompany();

    int nextNumber = 100;
    for (const Round &round : Rounds) {
        SCOPED_TRACE(round.name);
        const QString folder = round.ownFolders ? otherFolder.folder() : app.folder();
        QMap<QString, QString> environment = test::SelfProcess::companyEnvironment(folder, company);
        environment.insert(PrintSocketVariable, scheduler->socketPath());
        std::vector<std::unique_ptr<test::SelfProcess>> others;
        for (int i = 0; i < round.otherCounters; ++i)
            others.push_back(std::make_unique<test::SelfProcess>(
                QStringLiteral("OwnDocumentsOtherCounter.Run"), environment));
        Clerk clerk;
        for (const DocumentPath &path : Paths) {
            SCOPED_TRACE(path.name);
            const QString mine = QString::number(++nextNumber);
            // What each party's page must show, by its customer.
            QMap<QString, QStringList> figures;
            clerk.between = [&] {
                // Every other counter is told first, so they work at the same moment.
                for (std::size_t i = 0; i < others.size(); ++i)
                    others[i]->send(QStringLiteral("%1 %2 %3")
                                        .arg(QLatin1String(path.name))
                                        .arg(++nextNumber)
                                        .arg(Parties[i + 1].accountId));
                for (std::size_t i = 0; i < others.size(); ++i)
                    figures.insert(
                        Parties[i + 1].customer,
                        others[i]->waitFor(QStringLiteral("printed")).split(QLatin1Char('|')));
            };
            // The company's options, which every counter reads.
            exec(QStringLiteral("UPDATE Options SET ON4 = ?, ON6 = ?"),
                 {path.orderPrintSetting, path.deliveryPrintSetting});
            const int before = int(scheduler->jobs().size());
            figures.insert(Asha.customer, (clerk.*path.print)(mine, Asha));
            ASSERT_EQ(figures.size(), round.otherCounters + 1)
                << "another counter printed nothing meanwhile";

            // One job a counter, each holding one party's figures and no other party's name.
            QTest::qWaitFor([&] { return scheduler->jobs().size() >= before + figures.size(); },
                            5000);
            const QList<test::PrintScheduler::Job> jobs = scheduler->jobs().mid(before);
            ASSERT_EQ(jobs.size(), figures.size());
            QStringList printedFor;
            for (const test::PrintScheduler::Job &job : jobs) {
                ASSERT_NO_FATAL_FAILURE(expectOneParty(pageOf(job), figures, printedFor));
            }
            printedFor.sort();
            EXPECT_EQ(printedFor, QStringList(figures.keys()));
        }
        for (const auto &other : others)
            other->send(QStringLiteral("quit"));
        for (const auto &other : others)
            EXPECT_TRUE(other->finish());
    }
}
