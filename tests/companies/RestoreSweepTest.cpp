#include "CompaniesFixture.h"

#include "companies/DataFiles.h"
#include "companies/HuffmanCoder.h"
#include "platform/core/AppFolder.h"
#include "support/SelfProcess.h"

#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace {

const char *const RestoreSteps[] = {"named", "made", "marked", "copied", "listed", "in place"};

} // namespace

// Another program restoring: "restore <backup file>|<root>|<step>" restores it, and at that step
// says "at <step>" and stops there until it is killed.
TEST(RestoreProgram, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by RestoreSweep.*";
    data::openCompanyList();
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList parts = command.section(QLatin1Char(' '), 1).split(QLatin1Char('|'));
        const QString stop = parts.value(2);
        companies::setRestoreStepHook([stop](const char *step) {
            if (stop == QLatin1String(step)) {
                test::SelfProcess::say(QStringLiteral("at"), stop);
                for (;;)
                    QThread::sleep(1);
            }
        });
        companies::clsHuffman coder;
        companies::RestoreBackupFile(parts.value(0), parts.value(1),
                                     companies::backupKindOf(parts.value(0)), coder);
        test::SelfProcess::say(QStringLiteral("restored"));
    }
    data::CloseAllDatabases();
}

class RestoreSweep : public CompaniesTest
{
protected:
    void SetUp() override
    {
        CompaniesTest::SetUp();
        company = app.path(QStringLiteral("Data 1"));
        makeCompany(company, QStringLiteral("Alpha"), QDate(2024, 4, 1));
        backup = app.path(QStringLiteral("alpha.bkp"));
        companies::backupCompanyDatabase(company, backup);
        root = app.path(QStringLiteral("Restored"));
        ASSERT_TRUE(QDir().mkpath(root));
    }

    QString company, backup, root;
    const QDir notes{platform::appPath(QStringLiteral("Restoring"))};

    // A program restoring the backup, stopped at `step`.
    std::unique_ptr<test::SelfProcess> restoreUntil(const char *step)
    {
        auto restoring = std::make_unique<test::SelfProcess>(
            QStringLiteral("RestoreProgram.Run"),
            test::SelfProcess::companyEnvironment(app.folder(), company));
        restoring->send(QStringLiteral("restore %1|%2|%3").arg(backup, root, QLatin1String(step)));
        EXPECT_EQ(restoring->waitFor(QStringLiteral("at")), QLatin1String(step));
        return restoring;
    }
    QStringList restoredFolders() const
    {
        return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QStringList listedFolders()
    {
        data::OpenCompanyListDatabase();
        QStringList listed;
        const db::Recordset rows =
            data::OpenCompanyListRecordset(QStringLiteral("SELECT Path FROM Company"));
        for (int i = 0; i < rows.recordCount(); ++i)
            listed << QFileInfo(rows.at(i, QStringLiteral("Path")).toString()).fileName();
        listed.removeAll(QString());
        listed.sort();
        return listed;
    }
    static void nextStart()
    {
        data::OpenCompanyListDatabase();
        companies::removeRestoresThatDied(data::CompanyListDb());
    }
    QString noteNaming(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(notes.path());
        const QString note = notes.filePath(name + QStringLiteral(".txt"));
        QFile f(note);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return note;
    }
};

// A restore killed at each step, from naming its folder to the company file taking its name:
// the next start removes every folder of a restore that died before its file took its name,
// with its listing, and keeps the one whose file did, listed, whether or not another program
// opened and saved in it meanwhile. No note or marker is left.
TEST_F(RestoreSweep, ARestoreKilledAtEachStepLeavesOnlyFinishedCompanies)
{
    for (const bool opened : {false, true}) {
        for (const char *step : RestoreSteps) {
            SCOPED_TRACE(std::string(step) + (opened ? ", opened meanwhile" : ""));
            const QStringList before = restoredFolders();
            restoreUntil(step)->kill();
            QString made;
            for (const QString &folder : restoredFolders())
                if (!before.contains(folder))
                    made = QDir(root).filePath(folder);
            const QString file = QDir(made).filePath(data::CompanyDatabaseName);
            const bool inPlace = !made.isEmpty() && QFileInfo::exists(file);
            EXPECT_EQ(inPlace, QLatin1String(step) == QLatin1String("in place"));
            if (opened && inPlace) {
                // Another program opens the restored company and saves in it.
                auto db = data::openCompanyFile(file);
                db->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) "
                                           "VALUES (7, 'Priya')"));
            }
            nextStart();
            EXPECT_EQ(restoredFolders(), listedFolders());
            EXPECT_TRUE(notes.entryList({QStringLiteral("*.txt")}).isEmpty());
            EXPECT_EQ(restoredFolders().size(), before.size() + (inPlace ? 1 : 0));
            if (inPlace) {
                EXPECT_FALSE(QFileInfo::exists(QDir(made).filePath("~lorvane.restoring")));
                auto db = db::Database::open(file, password());
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE "
                                                    "AccountName = 'Priya'"))
                              .toInt(),
                          opened ? 1 : 0);
            }
        }
    }
}

// A restore under way in another program is left alone, and swept once it is killed; a restore
// that ended keeps its company.
TEST_F(RestoreSweep, ARestoreUnderWayIsLeftAlone)
{
    for (const char *step : {"made", "listed"}) {
        SCOPED_TRACE(step);
        const QStringList before = restoredFolders();
        const auto restoring = restoreUntil(step);
        nextStart();
        EXPECT_EQ(restoredFolders().size(), before.size() + 1);
        EXPECT_EQ(notes.entryList({QStringLiteral("*.txt")}).size(), 1);
        restoring->kill();
        nextStart();
        EXPECT_EQ(restoredFolders(), before);
        EXPECT_EQ(restoredFolders(), listedFolders());
    }
    companies::clsHuffman coder;
    const companies::RestoredCompany restored =
        companies::RestoreBackupFile(backup, root, companies::BackupKind::Plain, coder);
    nextStart();
    EXPECT_EQ(restoredFolders(), QStringList{QFileInfo(restored.folder).fileName()});
    EXPECT_EQ(listedFolders(), restoredFolders());
}

// Notes naming folders that are not their restore's own, as only a hand could write them: the
// live company's folder (with a trailing slash, through a link, with a made-up token, with no
// token), a folder of other files: nothing is removed; the notes go.
TEST_F(RestoreSweep, AHandMadeNoteRemovesNothing)
{
    companies::clsHuffman coder;
    const QString live =
        companies::RestoreBackupFile(backup, root, companies::BackupKind::Plain, coder).folder;
    const QString link = app.path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(live, link));
    const QString others = app.path(QStringLiteral("Others"));
    ASSERT_TRUE(QDir().mkpath(others));
    QFile(QDir(others).filePath(QStringLiteral("letter.txt"))).open(QIODevice::WriteOnly);
    const QByteArray token = "0c7a6b0e-2f55-4a57-9a6e-1d7d0f2e1c11\n";
    const QByteArray named[] = {
        token + live.toUtf8() + '/',    token + link.toUtf8(), token + link.toUtf8() + '/',
        token + company.toUtf8() + '/', live.toUtf8(),         token + others.toUtf8(),
    };
    int n = 0;
    for (const QByteArray &text : named)
        noteNaming(QStringLiteral("hand-%1").arg(++n), text);
    nextStart();
    EXPECT_TRUE(notes.entryList({QStringLiteral("*.txt")}).isEmpty());
    for (const QString &folder : {live, company})
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(data::CompanyDatabaseName)));
    EXPECT_TRUE(QFileInfo::exists(QDir(others).filePath(QStringLiteral("letter.txt"))));
    EXPECT_EQ(listedFolders(), QStringList{QFileInfo(live).fileName()});
}
