/*
 * Runs shell::startUp() against the fixture's program folder and judges it by its return value,
 * the boxes it raises, the splash window and the files on disk. A test first closes the databases
 * it is about to alter, spoils one condition, and creates its DialogScript before the call so that
 * the boxes are counted. Where the start is refused, exactly one box appears and no splash exists;
 * a damaged company list also gives one box, but the start goes on.
 */
#include "ShellFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmSplash.h"
#include "support/DialogScript.h"
#include "support/OldDatabase.h"
#include "support/SshfsMount.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace test;

namespace {

// Looks through the top-level widgets because startUp() hands back only a bool. Visibility is not
// considered, so a null result means that no splash exists, not merely that it is hidden.
shell::frmSplash *shownSplash()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<shell::frmSplash *>(w))
            return s;
    return nullptr;
}

} // namespace

TEST_F(ShellTest, StartUpBringsTheCompanyListUpToDateAndShowsTheSplash)
{
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    // Takes the list back to an older layout; startUp() has to add these three columns again. OD20
    // and ON20, also checked below, are not among those dropped.
    dropColumns(data::CompanyListDb(), QStringLiteral("Path"),
                {QStringLiteral("BackupPath"), QStringLiteral("OT1"), QStringLiteral("OM20")});
    data::CloseCompanyListDatabase();
    // Emptied so that the value checked below can only come from startUp().
    shell::SoftwareId.clear();

    ASSERT_TRUE(shell::startUp());
    EXPECT_EQ(shell::SoftwareId, QStringLiteral("lorvane"));
    for (const char *column : {"BackupPath", "OT1", "OM20", "OD20", "ON20"})
        EXPECT_TRUE(data::CompanyListDb().hasColumn(QStringLiteral("Path"), QLatin1String(column)))
            << column;
    ASSERT_NE(shownSplash(), nullptr);
    EXPECT_TRUE(shownSplash()->isVisible());
    // The program's own icon, not the toolkit's, on its windows.
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    // QIcon has no equality operator; equal cache keys show that both are the same icon.
    EXPECT_EQ(shownSplash()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage().pixelColor(2, 16),
              QColor(0x1F, 0x5F, 0x9F));
}

TEST_F(ShellTest, WithoutTheSettingsFileItSaysWhichAndOpensOrCreatesNothing)
{
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/settings/Settings.ini"))); // nothing built in
    data::CloseAllDatabases();
    const QStringList programDatabases = {data::companyListDatabaseFile(), data::smsDatabaseFile(),
                                          data::reportDatabaseFile()};
    // QFile::remove fails for a file that is not there, so each assertion also proves the file
    // existed. Finding it absent afterwards then means the refused start did not create it.
    for (const QString &file : programDatabases)
        ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::remove(platform::Settings::fileName()));

    DialogScript dialogs;
    EXPECT_FALSE(shell::startUp());
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(
        dialogs.lastText().contains(QDir::toNativeSeparators(platform::Settings::fileName())));
    EXPECT_EQ(shownSplash(), nullptr);
    EXPECT_FALSE(platform::Settings::exists());
    for (const QString &file : programDatabases)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

TEST_F(ShellTest, TheSettingsFileIsWrittenForItsOwnerOnly)
{
    const QString file = platform::Settings::fileName();
    // Opened up to group and others first, so the write below has to narrow the permissions and
    // not just leave them as they were.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    platform::Settings::setValue(QStringLiteral("Web/SupportMail"), QStringLiteral("a@b.test"));
    // Qt may report the current user's rights beside the owner's. Those two bits are masked out,
    // and what remains must be exactly read and write for the owner.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(platform::Settings::value(QStringLiteral("Web/SupportMail")).toString(),
              QStringLiteral("a@b.test"));
}

TEST_F(ShellTest, AnUnreadableCompanyListGivesOneBoxAndTheSplashStillShows)
{
    data::CloseCompanyListDatabase();
    QFile list(data::companyListDatabaseFile());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists and has content but is no database, which is a different case from a missing
    // one.
    list.write(QByteArray(4096, 'x'));
    list.close();

    DialogScript dialogs;
    // Unlike a missing settings file, this failure is reported without stopping the start.
    EXPECT_TRUE(shell::startUp());
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : ")));
    EXPECT_NE(shownSplash(), nullptr);
}

TEST_F(ShellTest, AProgramDatabaseThatCannotBeCreatedStopsTheStart)
{
    data::CloseAllDatabases();
    // A plain file then takes the folder's name, so nothing can be created beneath that path,
    // whatever rights the test runs with.
    QDir(app.path(QStringLiteral("Report"))).removeRecursively();
    QFile blocker(app.path(QStringLiteral("Report")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    DialogScript dialogs;
    EXPECT_FALSE(shell::startUp());
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : ")));
    EXPECT_EQ(shownSplash(), nullptr);
}

TEST_F(ShellTest, StartedFromASharedNetworkFolderItSaysSoAndStartsNothing)
{
    test::SshfsMount share;
    if (!share.ok())
        GTEST_SKIP() << "No folder reached through a network here: " << share.error().toStdString();
    data::CloseAllDatabases();
    const QString ownFolder = platform::appFolder();
    platform::setAppFolder(share.mountPoint());

    DialogScript dialogs;
    const bool started = shell::startUp();
    // Put back before the first check: a failing ASSERT leaves the test at once, and later tests
    // would go on using the share's path.
    platform::setAppFolder(ownFolder);
    EXPECT_FALSE(started);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("The program was started from %1, which lies in a shared network "
                             "folder. The programs keep a company on a disk of the computer they "
                             "run on: two computers cannot work on one company file. Nothing was "
                             "started.")
                  .arg(QDir::toNativeSeparators(share.mountPoint())));
    EXPECT_EQ(shownSplash(), nullptr);
    // Nothing was made there: no company list, messages or reports.
    EXPECT_TRUE(QDir(share.exportFolder())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}
