#include "CompaniesFixture.h"

#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "platform/db/Transaction.h"
#include "support/SelfProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {

// Opens and closes the company through the program's own opener until `stop` exists; how
// many opens were refused (with the first one's words), how many succeeded and the longest
// one took.
QString compactionOpenUntil(const QString &stop)
{
    int refused = 0, opened = 0;
    qint64 longest = 0;
    QString first;
    while (!QFileInfo::exists(stop)) {
        QElapsedTimer took;
        took.start();
        try {
            data::openCompany();
            data::CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Options"));
            ++opened;
        } catch (const db::DbError &e) {
            if (refused++ == 0)
                first = e.description();
        }
        longest = std::max(longest, took.elapsed());
        data::CloseCompanyDatabase();
        if (opened == 1)
            test::SelfProcess::say(QStringLiteral("opening"));
        QThread::msleep(20);
    }
    return QStringLiteral("%1 %2 %3 %4").arg(refused).arg(opened).arg(longest).arg(first);
}

} // namespace

// The other program, on the company handed to it: "open <stop file>" opens and closes it again
// and again until the stop file exists.
TEST(CompactionOtherProgram, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the compaction test of two programs";
    data::CloseCompanyDatabase();
    test::SelfProcess::say(QStringLiteral("ready"));
    const QString command = test::SelfProcess::listen();
    if (command.startsWith(QLatin1String("open ")))
        test::SelfProcess::say(QStringLiteral("report"), compactionOpenUntil(command.mid(5)));
    data::CloseAllDatabases();
}

class Compaction : public CompaniesTest
{
protected:
    // A company of several MB with room to win back: rows saved, every other one deleted.
    QString largeCompany()
    {
        const QString folder = app.path(QStringLiteral("Data 1"));
        const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
        auto database = db::Database::open(file, password());
        const QString address(160, QLatin1Char('x'));
        db::Transaction save(*database);
        for (int id = 1; id <= 40000; ++id)
            database->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, "
                                             "Address) VALUES (?, ?, ?)"),
                              {id, QStringLiteral("Customer %1").arg(id), address});
        database->execute(QStringLiteral("DELETE FROM Account WHERE AccountID % 2 = 0"));
        save.commit();
        return folder;
    }
};

// Another counter opens the company again and again while it is compacted: every open
// succeeds, none waits longer than the compaction takes, and the compaction takes no longer
// than its own work.
TEST_F(Compaction, OpensBesideACompactionWaitForItAndSucceed)
{
    const QString folder = largeCompany();
    const QString file = QDir(folder).filePath(data::CompanyDatabaseName);
    ASSERT_GT(QFileInfo(file).size(), 3 * 1024 * 1024);
    test::SelfProcess other(QStringLiteral("CompactionOtherProgram.Run"),
                            test::SelfProcess::companyEnvironment(app.folder(), folder));
    other.waitFor(QStringLiteral("ready"));
    const QString stop = app.path(QStringLiteral("stop"));
    other.send(QStringLiteral("open ") + stop);
    other.waitFor(QStringLiteral("opening"));

    // The compaction refuses a file another program has open at that moment, in its own
    // words; the clerk presses again, as here, until it finds the file free between two opens.
    qint64 compacted = -1;
    QString refusal;
    for (int attempt = 0; attempt < 200 && compacted < 0; ++attempt) {
        QElapsedTimer compaction;
        compaction.start();
        try {
            companies::CompactRepairAccessDB(file, password());
            compacted = compaction.elapsed();
        } catch (const db::DbError &e) {
            refusal = e.description();
            ASSERT_TRUE(refusal.endsWith(QLatin1String("is in use by another program. It was not "
                                                       "compacted: the file was left as it was.")))
                << refusal.toStdString();
            QThread::msleep(5);
        }
    }
    ASSERT_GE(compacted, 0) << refusal.toStdString();
    // The openers go on for a moment once the file is free.
    QThread::msleep(200);
    QFile(stop).open(QIODevice::WriteOnly);

    const QStringList report = other.waitFor(QStringLiteral("report")).split(QLatin1Char(' '));
    ASSERT_TRUE(other.finish());
    ASSERT_GE(report.size(), 3);
    EXPECT_EQ(report.at(0), QStringLiteral("0")) << report.join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(report.at(1).toInt(), 1);
    // An open beside it waits for the compaction's work at most, plus its own.
    EXPECT_LE(report.at(2).toLongLong(), compacted + 1000)
        << "the compaction took " << compacted << " ms";

    auto afresh = data::openCompanyFile(file);
    EXPECT_EQ(afresh->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 20000);
    EXPECT_EQ(afresh->integrityCheck(), QStringLiteral("ok"));
}

// A data page of the company that cannot be read: the compaction names the file damaged, in
// a sentence with at most the first lines of the engine's report, and leaves it as it was.
TEST_F(Compaction, ADamagedPageIsNamedAndTheFileLeftAsItWas)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    {
        auto database = db::Database::open(file, password());
        const QString address(400, QLatin1Char('y'));
        db::Transaction save(*database);
        for (int id = 1; id <= 2000; ++id)
            database->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, "
                                             "Address) VALUES (?, ?, ?)"),
                              {id, QStringLiteral("Customer %1").arg(id), address});
        save.commit();
    }
    const QString copy =
        companies::takeDailyBackup(folder, companies::dailyBackupRoot(), QStringLiteral("Alpha"),
                                   QStringLiteral("Data 1"), QDate(2024, 6, 3));
    ASSERT_FALSE(copy.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 at = f.size() - 3 * 4096 + 1000; // a page of the accounts
    f.seek(at);
    const char byte = f.peek(1).at(0);
    f.write(QByteArray(1, char(byte ^ 0x5a)));
    f.close();
    const QByteArray before = fileBytes(file);

    try {
        companies::CompactRepairAccessDB(file, password());
        FAIL() << "compacted";
    } catch (const db::DbError &e) {
        const QString text = e.description();
        EXPECT_EQ(e.number(), db::err::CorruptDatabase);
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("The company file %1 is damaged: ").arg(QDir::toNativeSeparators(file))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("It was not compacted: the file was left as it "
                                                 "was. The last sound copy is %1.")
                                      .arg(QDir::toNativeSeparators(copy))))
            << text.toStdString();
        EXPECT_LE(text.count(QLatin1Char('\n')), 0) << text.toStdString();
    }
    EXPECT_EQ(fileBytes(file), before);
}

// A compaction or a day's copy that waited for a file another program held past the wait says
// what became of its own work, not that the company was not opened.
TEST_F(Compaction, AWaitForTheFileThatGivesUpSaysWhatBecameOfTheWork)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QByteArray before = fileBytes(file);
    // Held to itself, as another program's compaction holds it.
    auto holder = db::Database::open(file, password());
    holder->holdExclusively();
    holder->executeScript(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
    const QString waited =
        QStringLiteral("The company file %1 is in use elsewhere (another counter, Ombrel, a "
                       "compaction or a copy under way) and was not free within 10 seconds. ")
            .arg(QDir::toNativeSeparators(file));

    try {
        companies::CompactRepairAccessDB(file, password());
        FAIL() << "compacted";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), db::err::Locked);
        EXPECT_EQ(e.description(), waited + QStringLiteral("It was not compacted: the file was "
                                                           "left as it was. Try again in a "
                                                           "moment."));
    }

    const companies::DailyBackupResult r = companies::runDailyBackup(
        QStringLiteral("Alpha"), folder, companies::dailyBackupRoot(), QDate(2024, 6, 3), {});
    EXPECT_EQ(r.kind, companies::DailyBackupResult::Kind::Failed);
    EXPECT_EQ(r.number, db::err::Locked);
    EXPECT_EQ(r.description, waited + QStringLiteral("No copy was taken today; the next try is "
                                                     "at the next sign-in."));
    holder.reset();
    EXPECT_EQ(fileBytes(file), before);
}
