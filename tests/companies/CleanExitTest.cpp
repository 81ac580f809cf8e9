// The program's end after a large write: the upgrade of an older file with many rows leaves
// its pages in the log and the checkpoints' thread started, the day's copy is under way, and
// then the program leaves `main` the way both programs do (the application object destroyed
// at the end of main, then the exit handlers). By the time the exit handlers run every
// database is closed and every thread of ours has ended: past that point the crypto library
// cleans itself up, and a thread still deriving a key or copying the log into the file would
// work on its freed state. The test program runs itself as the program that ends.
#include "companies/DailyBackup.h"
#include "companies/ShellHooks.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "support/DialogScript.h"
#include "support/LongWork.h"
#include "support/SelfProcess.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int CleanExitPostings = 100000;
// The indexes the older file lacks, built again by the upgrade in one transaction.
const char *const CleanExitDroppedIndexes[] = {"ix_Tran_VoucherID", "ix_Tran_Account_Type_Date",
                                               "ix_Tran_ON2_Type"};

// The threads of this process, by their ids.
std::vector<long> cleanExitThreads()
{
    std::vector<long> ids;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (const dirent *e = readdir(dir))
            if (e->d_name[0] != '.')
                ids.push_back(std::atol(e->d_name));
        closedir(dir);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// What the exit handlers are checked against: the threads the role found when it began, and
// the application folder, whose files (databases, their logs) must all be closed.
std::vector<long> g_cleanExitThreadsAtStart;
std::string g_cleanExitAppFolder;

// Runs first of the exit handlers (it is registered last): anything of ours still there
// ends the process at once with status 3, before the crypto library's clean-up.
void checkNothingOfOursLeftAtExit()
{
    std::string left;
    for (const long id : cleanExitThreads()) {
        if (std::binary_search(g_cleanExitThreadsAtStart.begin(), g_cleanExitThreadsAtStart.end(),
                               id))
            continue;
        char name[64] = "?";
        const std::string comm = "/proc/self/task/" + std::to_string(id) + "/comm";
        if (FILE *f = std::fopen(comm.c_str(), "r")) {
            if (!std::fgets(name, sizeof name, f))
                std::strcpy(name, "?");
            std::fclose(f);
        }
        name[std::strcspn(name, "\n")] = '\0';
        left += " thread " + std::to_string(id) + " (" + name + ")";
    }
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (const dirent *e = readdir(dir)) {
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + e->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0)
                continue;
            target[n] = '\0';
            if (std::strncmp(target, g_cleanExitAppFolder.c_str(), g_cleanExitAppFolder.size()) ==
                0)
                left += std::string(" file ") + target;
        }
        closedir(dir);
    }
    if (left.empty())
        return;
    std::printf("\nleft running or open in the exit handlers:%s\n", left.c_str());
    std::fflush(stdout);
    std::_Exit(3);
}

// Qt's own pool of threads, which a window shown may start, ends its threads: the checks
// are about ours.
void cleanExitEndQtPool()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace

// The program: opens what Lorvane opens, upgrades the older company with a reader holding the
// file as it was (the upgrade's pages stay in the log for the checkpoints' thread), starts the
// day's copy and holds it at its start, and leaves.
TEST(CleanExit, Program)
{
    g_cleanExitThreadsAtStart = cleanExitThreads();
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP()
            << "run by CleanExit.AfterTheUpgradeOfALargeFileEverythingEndsBeforeMainLeaves";
    g_cleanExitAppFolder = QFileInfo(platform::appFolder()).canonicalFilePath().toStdString() + '/';
    data::openCompanyList();
    data::openSms();
    data::openReport();
    const auto reader = data::CompanyDb().openAnother();
    reader->execute(QStringLiteral("BEGIN"));
    reader->scalar(QStringLiteral("SELECT count(*) FROM Tran"));
    ASSERT_FALSE(data::upgradeCompanyDatabase());
    reader->execute(QStringLiteral("ROLLBACK"));

    companies::setDailyBackupGate([](const std::function<bool()> &cancelled) {
        while (!cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    companies::startDailyBackup(QStringLiteral("Alpha"), data::DataPath,
                                platform::appPath(QStringLiteral("Backups")), QDate(2024, 6, 3),
                                {});
    // The checkpoints' thread and the day's copy at least.
    ASSERT_GE(cleanExitThreads().size(), g_cleanExitThreadsAtStart.size() + 2);
    std::atexit(checkNothingOfOursLeftAtExit);
    test::SelfProcess::say(QStringLiteral("leaving"));
}

namespace {

// An older company file of many postings, closed: its folder.
QString cleanExitOlderLargeCompany(test::TestApp &app)
{
    const QString company = app.createCompany();
    db::Database &d = data::CompanyDb();
    d.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < ?) INSERT INTO Tran (VoucherID, Date, TranType, "
                             "AccountID, AccountName, Amount, ON2) SELECT i, date('2024-04-01', "
                             "'+' || (i % 365) || ' days'), 'Sale', i % 997 + 1, 'Customer ' || "
                             "(i % 997 + 1), i % 1000 + 0.5, i FROM n"),
              {CleanExitPostings});
    for (const char *index : CleanExitDroppedIndexes)
        d.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    data::CloseAllDatabases();
    return company;
}

// Runs the test case `role` as the program on the company folder `company` (of the file
// DataPath names) until it says it is leaving and ends by exit(`exitCode`), then opens the
// file as the program left it, checked sound; null when the program failed. A program that
// closed its databases has copied the log into the file.
std::shared_ptr<db::Database> cleanExitRun(test::TestApp &app, const QString &company,
                                           const QString &role, int exitCode = EXIT_SUCCESS)
{
    const QString file = data::companyDatabaseFile();
    test::SelfProcess program(role, test::SelfProcess::companyEnvironment(app.folder(), company));
    program.waitFor(QStringLiteral("leaving"));
    if (!program.finish(exitCode))
        return nullptr;
    if (exitCode == EXIT_SUCCESS) {
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    }
    auto afresh = db::Database::open(file, platform::Settings::companyPassword());
    EXPECT_EQ(afresh->quickCheck(), QStringLiteral("ok"));
    return afresh;
}

} // namespace

TEST(CleanExit, AfterTheUpgradeOfALargeFileEverythingEndsBeforeMainLeaves)
{
    test::TestApp app;
    const QString company = cleanExitOlderLargeCompany(app);
    // The file as the program left it: sound, upgraded, every row there, and its log copied
    // into it when the program closed it.
    const auto afresh = cleanExitRun(app, company, QStringLiteral("CleanExit.Program"));
    ASSERT_TRUE(afresh);
    EXPECT_EQ(afresh->scalar(QStringLiteral("SELECT count(*) FROM Tran")).toInt(),
              CleanExitPostings);
    for (const char *index : CleanExitDroppedIndexes)
        EXPECT_EQ(afresh
                      ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                              "'index' AND name = ?"),
                               {QLatin1String(index)})
                      .toInt(),
                  1)
            << index;
}

// The program closed while the bar of the upgrade is up: its windows asked to close, as the
// window system asks, and the program to end, as the start screen's Close does. The windows
// stay and go on painting, the upgrade ends, and then the program leaves `main`.
TEST(CleanExit, ProgramClosedUnderTheBar)
{
    g_cleanExitThreadsAtStart = cleanExitThreads();
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by CleanExit.AProgramClosedWhileTheBarIsUpEndsWithTheFileUpgraded";
    g_cleanExitAppFolder = QFileInfo(platform::appFolder()).canonicalFilePath().toStdString() + '/';
    data::openCompanyList();
    test::DialogScript dialogs;
    QWidget window;
    window.resize(600, 400);
    window.show();
    bool closed = true;
    {
        test::LongWorkWatch watch(&window, data::companyDatabaseFile(), [&closed] {
            for (QWidget *w : QApplication::topLevelWidgets())
                closed = w->close() && closed;
            companies::EndProgram();
        });
        data::UpgradeCompanyDatabase();
        EXPECT_TRUE(watch.boxSeen);
        EXPECT_TRUE(watch.windowPainted);
    }
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.count(), 0);
    cleanExitEndQtPool();
    std::atexit(checkNothingOfOursLeftAtExit);
    test::SelfProcess::say(QStringLiteral("leaving"));
}

TEST(CleanExit, AProgramClosedWhileTheBarIsUpEndsWithTheFileUpgraded)
{
    test::TestApp app;
    const QString company = app.createCompany();
    db::Database &d = data::CompanyDb();
    d.executeScript(QStringLiteral("PRAGMA user_version = 0;"));
    for (const char *index : CleanExitDroppedIndexes)
        d.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    ASSERT_TRUE(data::upgradeIsDue(d));
    data::CloseAllDatabases();

    const auto afresh =
        cleanExitRun(app, company, QStringLiteral("CleanExit.ProgramClosedUnderTheBar"));
    ASSERT_TRUE(afresh);
    EXPECT_FALSE(data::upgradeIsDue(*afresh));
}

// The program exiting under the bar of the upgrade of a large file without leaving `main`, as
// one whose window system went away does: it ends there and then, before any exit handler of
// the program's set up before the work ran.
TEST(CleanExit, ProgramExitingUnderTheBar)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by CleanExit.AProgramExitingUnderTheBarEndsAtOnceAndKeepsTheFile";
    data::openCompanyList();
    std::atexit([] {
        test::SelfProcess::say(QStringLiteral("exit-handlers-ran-beside-the-work"));
        std::_Exit(3);
    });
    QWidget window;
    window.resize(600, 400);
    window.show();
    test::LongWorkWatch *shown = nullptr;
    test::LongWorkWatch watch(&window, data::companyDatabaseFile(), [&shown] {
        shown->letGo();
        test::SelfProcess::say(QStringLiteral("leaving"));
        std::exit(0);
    });
    shown = &watch;
    data::UpgradeCompanyDatabase();
    ADD_FAILURE() << "the program did not exit under the bar";
}

// The file as such a program left it: sound, every row there, and upgraded at the next open.
TEST(CleanExit, AProgramExitingUnderTheBarEndsAtOnceAndKeepsTheFile)
{
    test::TestApp app;
    const QString company = cleanExitOlderLargeCompany(app);
    auto afresh = cleanExitRun(app, company, QStringLiteral("CleanExit.ProgramExitingUnderTheBar"),
                               EXIT_FAILURE);
    ASSERT_TRUE(afresh);
    EXPECT_EQ(afresh->scalar(QStringLiteral("SELECT count(*) FROM Tran")).toInt(),
              CleanExitPostings);
    afresh.reset();
    data::openCompany();
    data::UpgradeCompanyDatabase();
    EXPECT_FALSE(data::upgradeIsDue(data::CompanyDb()));
}
