#include "CompaniesFixture.h"

#include "companies/CompanyCreation.h"
#include "companies/DataFiles.h"
#include "companies/HuffmanCoder.h"
#include "companies/frmBackup.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmRestore.h"
#include "platform/core/AppFolder.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class BackupRestore : public CompaniesTest
{
protected:
    static db::Recordset listRows()
    {
        data::OpenCompanyListDatabase();
        return data::OpenCompanyListRecordset(
            QStringLiteral("SELECT * FROM Company ORDER BY CompanyID"));
    }

    // Restores `file` through the window, answering its file dialog.
    void restoreThroughWindow(test::DialogScript &dialogs, const QString &file)
    {
        settle();
        QPointer<frmRestore> w = openWindow<frmRestore>("frmRestore");
        dialogs.answerText(file);
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        EXPECT_EQ(QDir::fromNativeSeparators(w->Label1_1->text()), file);
        QTest::mouseClick(w->cmdRestore, Qt::LeftButton);
        settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(data::DataPath, QString());
    }

    QStringList dataFolders() const
    {
        return QDir(platform::appFolder())
            .entryList({QStringLiteral("Data *")}, QDir::Dirs, QDir::Name);
    }
};

TEST_F(BackupRestore, BackupFileNamesFollowTheCompanyAndTheClock)
{
    const QString folder = QStringLiteral("/backups");
    const struct
    {
        QString company;
        QDateTime when;
        QString name;
    } cases[] = {
        {QStringLiteral("A&B Wash (Main)"), QDateTime(QDate(2025, 1, 12), QTime(14, 37)),
         QStringLiteral("AB Wash Main_120125_1437bk.bkp")},
        {QStringLiteral("Star Wash Pvt. Ltd."), QDateTime(QDate(2024, 11, 3), QTime(9, 5)),
         QStringLiteral("Star Wash Pvt. Ltd._031124_0905bk.bkp")},
        {QStringLiteral("&&()"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
         QStringLiteral("_010124_0000bk.bkp")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(companies::backupFileName(folder, c.company, c.when),
                  folder + QLatin1Char('/') + c.name);

    for (const char *plain : {"x_bk.bkp", "X_BK.BKP", "abkp"})
        EXPECT_EQ(companies::backupKindOf(QString::fromLatin1(plain)),
                  companies::BackupKind::Plain);
    for (const char *packed : {"x.bk", "X.BK"})
        EXPECT_EQ(companies::backupKindOf(QString::fromLatin1(packed)),
                  companies::BackupKind::Compressed);
    for (const char *other : {"x.kbk", "x.mbk", "x.ebk", "x.ebm", "xbk"})
        EXPECT_EQ(companies::backupKindOf(QString::fromLatin1(other)), companies::BackupKind::None);
}

TEST_F(BackupRestore, NamesInAnyScriptAndOfAnyLengthAreCreatedBackedUpRestoredAndCompacted)
{
    const QString root = app.path(QStringLiteral("दुकान 数据"));
    const QString backups = app.path(QStringLiteral("बैकअप"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString name = QStringLiteral("Café Wash");
    companies::CompanyFields fields;
    fields.CompanyName = name;
    fields.StartDate = QDate(2024, 4, 1);
    fields.EndDate = QDate(2025, 3, 31);
    const companies::CreatedCompany created =
        companies::createCompany(fields, root, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(created.folder.startsWith(root));

    // A name of 224 bytes: with the date and ending, the longest backup name a system takes.
    const QDateTime when(QDate(2025, 1, 12), QTime(14, 37));
    const QString longest = companies::backupFileName(backups, QString(112, QChar(0xE4)), when);
    companies::backupCompanyDatabase(created.folder, longest);
    const QString plain = companies::backupFileName(backups, name, when);
    companies::backupCompanyDatabase(created.folder, plain);
    EXPECT_EQ(QDir(backups).entryList(QDir::Files, QDir::Name),
              QStringList({QFileInfo(plain).fileName(), QFileInfo(longest).fileName()}));

    test::DialogScript dialogs;
    companies::clsHuffman coder;
    const QString packed = QDir(backups).filePath(QStringLiteral("कैफ़े 数据.bk"));
    coder.EncodeFile(plain, packed);
    for (const QString &file : {plain, packed}) {
        const companies::RestoredCompany restored =
            companies::RestoreBackupFile(file, root, companies::backupKindOf(file), coder);
        EXPECT_TRUE(restored.registered);
        auto copy = db::Database::open(QDir(restored.folder).filePath(data::CompanyDatabaseName),
                                       password());
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), name);
    }

    const QString database = QDir(created.folder).filePath(data::CompanyDatabaseName);
    companies::CompactRepairAccessDB(database, password());
    auto compacted = db::Database::open(database, password());
    EXPECT_EQ(compacted->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
              name);
}

TEST_F(BackupRestore, TheBackupIsAConsistentCopyOfTheOpenCompany)
{
    const QString folder = app.createCompany(1);
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('A&B Wash (Main)')"));
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO FinancialYear VALUES ('2024-04-01', '2025-03-31')"));
    // Saved while the company is open: the rows sit in the engine's log, not yet in the
    // file itself, which a plain file copy would miss.
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (7, 'Priya')"));
    ASSERT_TRUE(QFileInfo::exists(data::companyDatabaseFile() + QStringLiteral("-wal")));

    test::DialogScript dialogs;
    auto *start = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(start->LV1->topLevelItemCount(), 1);
    QTest::mouseClick(start->cmdBackup, Qt::LeftButton);
    frmBackup *w = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<frmBackup *>(t))
            w = b;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("A&B Wash (Main)"));
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtCompany->text()), folder);
    EXPECT_EQ(w->txtCompanyID->text(), QStringLiteral("0"));

    // No folder chosen: the box, and no file.
    QTest::mouseClick(w->cmdCreateBackup, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Select Backup File Path and then Click Create Backup Button..."));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Select Backup Path ..."));

    const QString target = app.path(QStringLiteral("Backups"));
    QDir().mkpath(target);
    dialogs.answerText(target);
    QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    QPointer<frmBackup> guard = w;
    QTest::mouseClick(w->cmdCreateBackup, Qt::LeftButton);
    settle();
    EXPECT_TRUE(guard.isNull());

    const QStringList files = QDir(target).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("AB Wash Main_"))) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("bk.bkp")));
    {
        auto copy = db::Database::open(QDir(target).filePath(files[0]), password());
        EXPECT_EQ(
            copy->scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 7"))
                .toString(),
            QStringLiteral("Priya"));
        EXPECT_EQ(copy->integrityCheck(), QStringLiteral("ok"));
    }

    // A missing source folder is reported and the window stays.
    auto *again = openWindow<frmBackup>("frmBackup");
    again->setCompany(QStringLiteral("Gone"), app.path(QStringLiteral("Data 9")),
                      QStringLiteral("0"));
    dialogs.answerText(target);
    QTest::mouseClick(again->cmdBrowse, Qt::LeftButton);
    QTest::mouseClick(again->cmdCreateBackup, Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : 53\n")));
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 1);
}

TEST_F(BackupRestore, RestoresPlainAndCompressedBackupsAsNewCompanies)
{
    const QString source =
        makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"), QDate(2024, 4, 1));
    {
        auto db = db::Database::open(source, password());
        db->execute(QStringLiteral("UPDATE Company SET DealsIn = ?, TINNo = 'T1'"),
                    {QString(80, QLatin1Char('d'))});
    }
    const QString backups = app.path(QStringLiteral("Backups"));
    QDir().mkpath(backups);
    const QString plain = QDir(backups).filePath(QStringLiteral("ALPHA_010125_1000BK.BKP"));
    companies::backupCompanyDatabase(app.path(QStringLiteral("Data 1")), plain);
    // The compressed container of an unencrypted copy compresses; of the encrypted file it
    // is stored; either restores.
    const QString packed = QDir(backups).filePath(QStringLiteral("alpha.bk"));
    companies::clsHuffman coder;
    test::DialogScript dialogs;
    coder.EncodeFile(plain, packed);
    EXPECT_EQ(
        dialogs.lastText(),
        QStringLiteral(
            "Your database is now Backed up and saved.\nRemember to Back your database everyday"));

    restoreThroughWindow(dialogs, plain);
    restoreThroughWindow(dialogs, packed);
    // No message besides the encoder's.
    int messages = 0;
    for (const ui::Dialog &d : dialogs.shown)
        messages += d.kind == ui::Dialog::Kind::Message;
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(dataFolders(), (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2"),
                                          QStringLiteral("Data 3")}));
    const db::Recordset rows = listRows();
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.at(0, QStringLiteral("CompanyID")).toInt(), 1);
    EXPECT_EQ(rows.at(0, QStringLiteral("CompanyName")).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(rows.at(0, QStringLiteral("DealsIn")).toString(), QString(50, QLatin1Char('d')));
    EXPECT_EQ(rows.at(0, QStringLiteral("TINNo")).toString(), QStringLiteral("T1"));
    EXPECT_EQ(rows.at(0, QStringLiteral("StartDate")).toString(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(QDir::cleanPath(rows.at(0, QStringLiteral("Path")).toString()),
              app.path(QStringLiteral("Data 2")));
    EXPECT_EQ(rows.at(1, QStringLiteral("CompanyID")).toInt(), 2);
    EXPECT_EQ(QDir::cleanPath(rows.at(1, QStringLiteral("Path")).toString()),
              app.path(QStringLiteral("Data 3")));
    for (const char *f : {"Data 2", "Data 3"}) {
        const QString folder = app.path(QString::fromLatin1(f));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                  QStringList{QStringLiteral("Revirorera12.mdb")});
        auto db = db::Database::open(QDir(folder).filePath(QStringLiteral("Revirorera12.mdb")),
                                     password());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                  QStringLiteral("Alpha"));
    }

    // The start screen lists all three.
    auto *start = openWindow<frmCompanyMaster>("frmCompanyMaster");
    EXPECT_EQ(start->LV1->topLevelItemCount(), 3);
}

TEST_F(BackupRestore, NothingIsRestoredFromAWrongOrDamagedFile)
{
    makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QString backups = app.path(QStringLiteral("Backups"));
    QDir().mkpath(backups);
    const QString plain = QDir(backups).filePath(QStringLiteral("alpha_bk.bkp"));
    companies::backupCompanyDatabase(app.path(QStringLiteral("Data 1")), plain);
    test::DialogScript dialogs;

    // No file chosen.
    auto *w = openWindow<frmRestore>("frmRestore");
    QTest::mouseClick(w->cmdRestore, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Select Backup File Path and then Click Restore Button..."));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Select Path ..."));
    // Cancelling the file dialog keeps the earlier choice (none).
    dialogs.cancel();
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(w->Label1_1->text(), QString());
    EXPECT_TRUE(dialogs.shown.last().filter.startsWith(
        QStringLiteral("Backup Files (*.bk,*.mbk,*.bkp,*.ebk,*.ebm,*.kbk)")));

    // An ending that is no backup: said so.
    const QString kbk = QDir(backups).filePath(QStringLiteral("alpha.kbk"));
    QFile::copy(plain, kbk);
    restoreThroughWindow(dialogs, kbk);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nothing was restored.")));

    // A compressed backup whose check byte does not match.
    QByteArray container = companies::huffman::encode("a dry-cleaning shop's books", 27);
    container[4] = char(container[4] ^ 1);
    const QString damaged = QDir(backups).filePath(QStringLiteral("damaged.bk"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(container);
    out.close();
    restoreThroughWindow(dialogs, damaged);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : -2147221504")));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("checksum did not match")));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Nothing was restored.")));

    // A well-formed container of something that is no company database.
    const QString notDb = QDir(backups).filePath(QStringLiteral("notes.bk"));
    QFile notes(notDb);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(companies::huffman::encode(QByteArray(20000, 'n').constData(), 20000));
    notes.close();
    restoreThroughWindow(dialogs, notDb);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : 3031")));

    // A plain backup cut short.
    const QString cut = QDir(backups).filePath(QStringLiteral("cut_bk.bkp"));
    const QByteArray whole = fileBytes(plain);
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(whole.left(whole.size() / 2));
    cutFile.close();
    restoreThroughWindow(dialogs, cut);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Nothing was restored.")));

    EXPECT_EQ(dataFolders(), QStringList{QStringLiteral("Data 1")});
    EXPECT_EQ(listRows().recordCount(), 0);
}

// A week of logins keeps one copy per weekday, at most one a day, and a copy restores.
TEST_F(BackupRestore, DailyBackupsRollOverTheWeekdaysAndRestore)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    makeCompany(folder, QStringLiteral("Shree's Dry.Clean, & [Co]"), QDate(2024, 4, 1));
    const QString root = app.path(QStringLiteral("Backup"));
    const QString name = QStringLiteral("Shree's Dry.Clean, & [Co]");
    const auto take = [&](const QDate &day) {
        return companies::takeDailyBackup(folder, root, name, QStringLiteral("Data 1"), day);
    };

    const QDate monday(2024, 6, 3);
    const QString first = take(monday);
    EXPECT_EQ(first, root + QStringLiteral("/Shrees DryClean & [Co]_Data 1/Mon/"
                                           "Shrees DryClean  Co_Data 1_03-06.bkp"));
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_EQ(take(monday), QString()); // the day's copy stands
    for (int d = 1; d < 7; ++d)
        EXPECT_FALSE(take(monday.addDays(d)).isEmpty());
    const QDir company(root + QStringLiteral("/Shrees DryClean & [Co]_Data 1"));
    EXPECT_EQ(company.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Fri", "Mon", "Sat", "Sun", "Thu", "Tue", "Wed"}));

    // The next Monday replaces the last one.
    const QString next = take(monday.addDays(7));
    EXPECT_EQ(QDir(company.filePath(QStringLiteral("Mon"))).entryList(QDir::Files),
              QStringList{QFileInfo(next).fileName()});

    test::DialogScript dialogs;
    restoreThroughWindow(dialogs, next);
    const db::Recordset rows = listRows();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.at(0, QStringLiteral("CompanyName")).toString(), name);
}

// A copy that cannot be written leaves the weekday's earlier copy where it was.
TEST_F(BackupRestore, AFailedDailyBackupKeepsTheLastCopy)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QString root = app.path(QStringLiteral("Backup"));
    const QDate monday(2024, 6, 3);
    const QString kept =
        companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1", monday);
    QFile::remove(QDir(folder).filePath(QStringLiteral("Revirorera12.mdb")));
    EXPECT_THROW(companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1",
                                            monday.addDays(7)),
                 db::DbError);
    EXPECT_TRUE(QFileInfo(kept).isFile());
}
