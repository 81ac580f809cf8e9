// A company in a folder reached over a network (sshfs, as a second computer reaches the shop's
// company folder) is never opened for work: every opener refuses it in words and leaves the
// folder as it was. The same company on its own disk, and copies written to the share, work as
// before.
#include "CompaniesFixture.h"

#include "companies/CompanyCreation.h"
#include "companies/CompanyStore.h"
#include "companies/DataFiles.h"
#include "companies/HuffmanCoder.h"
#include "companies/frmChangeDatabasePath.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmRepair.h"
#include "platform/db/KeptLogs.h"
#include "platform/db/LocalDisk.h"
#include "support/SshfsMount.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>

namespace {

const QString SharedFolderWords =
    QStringLiteral("lies in a shared network folder. The programs keep a "
                   "company on a disk of the computer they run on: two "
                   "computers cannot work on one company file.");

// Every file under `folder` as the computer holding it sees it: its size, content and last
// change (access times aside).
std::map<QString, QString> sharedFolderState(const QString &folder)
{
    std::map<QString, QString> state;
    QDirIterator it(folder,
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        QString what = f.isDir() ? QStringLiteral("folder") : QString::number(f.size());
        if (f.isFile()) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                what +=
                    QLatin1Char(' ') +
                    QString::fromLatin1(
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
            what += QLatin1Char(' ') + QString::number(f.lastModified().toMSecsSinceEpoch());
        }
        state[QDir(folder).relativeFilePath(f.filePath())] = what;
    }
    return state;
}

} // namespace

class SharedFolder : public CompaniesTest
{
protected:
    test::SshfsMount share;
    QString localFolder;  // the company's folder on the disk of the computer holding it
    QString sharedFolder; // the same folder reached through the share
    QString localFile, sharedFile;

    void SetUp() override
    {
        CompaniesTest::SetUp();
        if (!share.ok())
            GTEST_SKIP() << "No folder reached through a network here: "
                         << share.error().toStdString();
        localFolder = QDir(share.exportFolder()).filePath(QStringLiteral("Data 1"));
        sharedFolder = QDir(share.mountPoint()).filePath(QStringLiteral("Data 1"));
        localFile = makeCompany(localFolder, QStringLiteral("Mount Shop"), QDate(2024, 4, 1));
        sharedFile = QDir(sharedFolder).filePath(data::CompanyDatabaseName);
        ASSERT_TRUE(QFileInfo(sharedFile).isFile());
    }

    void TearDown() override
    {
        data::CloseCompanyDatabase();
        CompaniesTest::TearDown();
    }

    // The refusal as the openers word it: the company named by its folder and file.
    void expectRefusedInWords(const QString &text)
    {
        EXPECT_TRUE(text.contains(
            QStringLiteral("The company in %1 ").arg(QDir::toNativeSeparators(sharedFile)) +
            SharedFolderWords))
            << text.toStdString();
    }
};

TEST_F(SharedFolder, EveryOpenerRefusesACompanyInASharedFolderAndLeavesTheFolderAsItWas)
{
    const auto before = sharedFolderState(share.exportFolder());
    ASSERT_FALSE(before.empty());
    const QString backups = app.path(QStringLiteral("Backups"));
    ASSERT_TRUE(QDir().mkpath(backups));

    // Each opener, and what it shows or throws.
    const auto thrown = [](const std::function<void()> &open) {
        try {
            open();
        } catch (const db::DbError &e) {
            return e.description();
        }
        return QStringLiteral("(opened)");
    };
    const std::vector<std::pair<const char *, std::function<QString()>>> openers = {
        {"the start screen's listing",
         [&] {
             companies::ListedCompany entry;
             EXPECT_TRUE(companies::readCompanyDatabase(sharedFile, entry));
             EXPECT_FALSE(entry.readable);
             return entry.name;
         }},
        {"the sign-in and Ombrel (the box-showing opener)",
         [&] {
             test::DialogScript dialogs;
             data::DataPath = sharedFolder;
             EXPECT_FALSE(data::OpenCompanyDatabase());
             EXPECT_FALSE(data::isCompanyDatabaseOpen());
             EXPECT_EQ(dialogs.count(), 1);
             return dialogs.lastText();
         }},
        {"Backup",
         [&] {
             const QString copy = QDir(backups).filePath(QStringLiteral("shop.bkp"));
             const QString text =
                 thrown([&] { companies::backupCompanyDatabase(sharedFolder, copy); });
             EXPECT_FALSE(QFileInfo::exists(copy));
             return text;
         }},
        {"the day's copy",
         [&] {
             return thrown([&] {
                 companies::takeDailyBackup(sharedFolder, backups, QStringLiteral("Mount Shop"),
                                            QStringLiteral("Data 1"), QDate(2025, 1, 13));
             });
         }},
        {"compaction",
         [&] { return thrown([&] { companies::CompactRepairAccessDB(sharedFile, password()); }); }},
        {"Repair's listing of kept logs",
         [&] { return thrown([&] { db::logpath::keptLogsAt(sharedFile); }); }},
        {"Repair's window",
         [&] {
             test::DialogScript dialogs;
             data::DataPath = sharedFolder;
             {
                 frmRepair repair;
                 EXPECT_EQ(repair.LV1->topLevelItemCount(), 0);
             }
             EXPECT_EQ(dialogs.count(), 1);
             return dialogs.lastText();
         }},
        // The connections every opening above makes, the checkpoints' own and the spare ones
        // included, all open through this.
        {"a connection to the file",
         [&] { return thrown([&] { db::Database::open(sharedFile, password()); }); }},
        {"a connection kept to the file at its path",
         [&] { return thrown([&] { db::Database::openKeptToPath(sharedFile, password()); }); }},
    };
    for (const auto &[opener, open] : openers) {
        SCOPED_TRACE(opener);
        expectRefusedInWords(open());
        EXPECT_EQ(sharedFolderState(share.exportFolder()), before);
    }
    // A new file in the share is refused before it is made.
    const QString fresh = QDir(sharedFolder).filePath(QStringLiteral("fresh.db"));
    EXPECT_THROW(db::Database::create(fresh, password()), db::localdisk::CompanyInSharedFolder);
    EXPECT_EQ(sharedFolderState(share.exportFolder()), before);
}

TEST_F(SharedFolder, TheCompanyOnItsOwnDiskWorksWhileTheShareIsAttachedAndCopiesGoIntoTheShare)
{
    // Opened from its own folder, as today: saved, read by a second connection, closed.
    {
        auto company = data::openCompanyFile(localFile);
        company->execute(QStringLiteral("UPDATE Company SET City = 'Nashik'"));
        auto reader = company->openAnother();
        EXPECT_EQ(reader->scalar(QStringLiteral("SELECT City FROM Company")).toString(),
                  QStringLiteral("Nashik"));
        EXPECT_TRUE(db::logpath::keptLogsAt(localFile).isEmpty());
    }

    // A backup written to the share and checked there; day's copies kept there and read back.
    const QString backup =
        QDir(share.mountPoint()).filePath(QStringLiteral("Backups/Mount Shop.bkp"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).absolutePath()));
    companies::backupCompanyDatabase(localFolder, backup);
    auto copy = db::Database::openUnchanged(backup, password());
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT City FROM Company")).toString(),
              QStringLiteral("Nashik"));
    copy.reset();
    EXPECT_TRUE(QFileInfo(QDir(share.exportFolder())
                              .filePath(QStringLiteral("Backups/Mount "
                                                       "Shop.bkp")))
                    .isFile());

    const QString dailyRoot = QDir(share.mountPoint()).filePath(QStringLiteral("Daily"));
    const QString daily =
        companies::takeDailyBackup(localFolder, dailyRoot, QStringLiteral("Mount Shop"),
                                   QStringLiteral("Data 1"), QDate(2025, 1, 13));
    ASSERT_FALSE(daily.isEmpty());
    EXPECT_EQ(companies::lastDailyBackup(dailyRoot, QStringLiteral("Data 1")), daily);
}

TEST_F(SharedFolder, TheShareIsRefusedAsItIsChosenForTheDataFolderANewCompanyOrARestore)
{
    const QString backup = app.path(QStringLiteral("shop.bkp"));
    companies::backupCompanyDatabase(localFolder, backup);
    test::DialogScript dialogs;
    const QString before = companies::storedDataPath().toString();
    const auto exported = sharedFolderState(share.exportFolder());
    const QString root = share.mountPoint();

    // The data folder: chosen in the data path window, or typed there.
    QPointer<frmChangeDatabasePath> w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    const QString shown = w->txtPath->text();
    dialogs.answerText(root);
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastText().contains(
        QStringLiteral("The folder %1 ").arg(QDir::toNativeSeparators(root)) + SharedFolderWords +
        QStringLiteral(" The data folder was not changed.")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(w->txtPath->text(), shown);
    w->txtPath->setText(QDir::toNativeSeparators(sharedFolder));
    const int boxes = dialogs.count();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.count(), boxes + 1);
    EXPECT_TRUE(dialogs.lastText().contains(SharedFolderWords)) << dialogs.lastText().toStdString();
    EXPECT_EQ(companies::storedDataPath().toString(), before);
    closeWindows();

    // A data folder that lies there already (stored before): the start screen says so once
    // and lists nothing.
    setDataPath(root);
    const int listed = dialogs.count();
    auto *start = openWindow<frmCompanyMaster>("frmCompanyMaster");
    EXPECT_EQ(start->LV1->topLevelItemCount(), 0);
    ASSERT_EQ(dialogs.count(), listed + 1);
    EXPECT_TRUE(
        dialogs.lastText().contains(SharedFolderWords + QStringLiteral(" Nothing was listed.")))
        << dialogs.lastText().toStdString();
    closeWindows();

    // A new company, and a restore, into the share.
    companies::CompanyFields fields;
    fields.CompanyName = QStringLiteral("New Shop");
    fields.StartDate = QDate(2024, 4, 1);
    fields.EndDate = QDate(2025, 3, 31);
    try {
        companies::createCompany(fields, root, QStringLiteral("1"), QStringLiteral("1"));
        ADD_FAILURE() << "a company was created in the share";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(SharedFolderWords +
                                             QStringLiteral(" No company was created.")))
            << e.description().toStdString();
    }
    companies::clsHuffman coder;
    try {
        companies::RestoreBackupFile(backup, root, companies::BackupKind::Plain, coder);
        ADD_FAILURE() << "a company was restored into the share";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(SharedFolderWords)) << e.description().toStdString();
    }
    EXPECT_EQ(sharedFolderState(share.exportFolder()), exported);
}
