#include "CompaniesFixture.h"

#include "companies/CompanyCreation.h"
#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "companies/HuffmanCoder.h"
#include "companies/frmBackup.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmRestore.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"
#include "support/OldDatabase.h"
#include "support/SelfProcess.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLockFile>
#include <QScopeGuard>
#include <QThread>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <atomic>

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

    // The page size of the company file `file` and the page that `table` starts on.
    static std::pair<qint64, qint64> pageOfTable(const QString &file, const char *table)
    {
        auto db = db::Database::openUnchanged(file, password());
        return {db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong(),
                db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = "
                                          "'table' AND name = ?"),
                           {QLatin1String(table)})
                    .toLongLong()};
    }

    QStringList dataFolders() const
    {
        return QDir(platform::appFolder())
            .entryList({QStringLiteral("Data *")}, QDir::Dirs, QDir::Name);
    }
};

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

    // The program's real boxes, the folder chooser among them, answered by keys; after each
    // the keyboard is back on the button that showed it.
    const QString target = app.path(QStringLiteral("Backups"));
    QDir().mkpath(target);
    {
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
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
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const auto backOn = [&dialogs](QWidget *button) {
            EXPECT_TRUE(dialogs.allAnswered());
            EXPECT_TRUE(dialogs.windowBack());
            EXPECT_EQ(QApplication::focusWidget(), button);
        };

        // No folder chosen: the box, and no file.
        dialogs.answer(ui::Answer::Ok,
                       QStringLiteral("Select Backup File Path and then Click Create Backup "
                                      "Button..."));
        QTest::mouseClick(w->cmdCreateBackup, Qt::LeftButton);
        EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Select Backup Path ..."));
        backOn(w->cmdCreateBackup);

        dialogs.answerText(target, QStringLiteral("Please select a folder"));
        QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
        EXPECT_EQ(dialogs.shown.last().kind, ui::Dialog::Kind::Folder);
        EXPECT_EQ(QDir::fromNativeSeparators(w->txtPath->text()), target);
        backOn(w->cmdBrowse);
        QPointer<frmBackup> guard = w;
        QTest::mouseClick(w->cmdCreateBackup, Qt::LeftButton);
        settle();
        EXPECT_TRUE(guard.isNull());
    }
    test::DialogScript dialogs;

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

    // An empty file, and a company whose schema names a table it lost: each is named, and
    // said to be empty or damaged, not by the table the reading missed.
    const QString empty = QDir(backups).filePath(QStringLiteral("empty_bk.bkp"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString lost = QDir(backups).filePath(QStringLiteral("lost_bk.bkp"));
    ASSERT_TRUE(QFile::copy(plain, lost));
    {
        auto db = db::Database::open(lost, password());
        db->executeScript(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master "
                                         "WHERE type = 'table' AND name = 'Voucher';"));
    }
    const struct
    {
        QString file;
        QString says;
    } broken[] = {
        {empty, QStringLiteral(" is damaged: it is empty and holds no company.")},
        {lost, QStringLiteral(" is damaged: malformed database schema")},
    };
    for (const auto &b : broken) {
        SCOPED_TRACE(b.file.toStdString());
        restoreThroughWindow(dialogs, b.file);
        const QString text = dialogs.lastText();
        EXPECT_TRUE(text.contains(QStringLiteral("The backup file ") +
                                  QDir::toNativeSeparators(b.file) + b.says))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("no such table: Company"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Nothing was restored.")));
    }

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

// A byte changed in a page past the first: the company still opens, but the daily copy
// reads every page, finds it, takes no copy, keeps the last sound one and names it.
TEST_F(BackupRestore, TheDailyCopyFindsADamagedCompanyAndNamesTheLastSoundCopy)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QString root = app.path(QStringLiteral("Backup"));
    const QDate monday(2024, 6, 3);
    const QString sound =
        companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1", monday);
    ASSERT_FALSE(sound.isEmpty());

    // A byte changed in the first page from the middle on that opening does not read (the
    // schema's pages it does read; a changed one is put back).
    QFile company(file);
    ASSERT_TRUE(company.open(QIODevice::ReadWrite));
    const qint64 pages = company.size() / 4096;
    bool opens = false;
    for (qint64 page = pages / 2; page < pages && !opens; ++page) {
        company.seek(page * 4096 + 100);
        const char byte = company.peek(1).at(0);
        company.write(QByteArray(1, char(byte ^ 0x5a)));
        company.flush();
        try {
            db::Database::open(file, password()); // found only when read
            opens = true;
        } catch (const db::DbError &) {
            company.seek(page * 4096 + 100);
            company.write(QByteArray(1, byte));
            company.flush();
        }
    }
    company.close();
    ASSERT_TRUE(opens);

    const companies::DailyBackupResult r =
        companies::runDailyBackup(QStringLiteral("Alpha"), folder, root, monday.addDays(1), {});
    EXPECT_EQ(r.kind, companies::DailyBackupResult::Kind::Damaged);
    EXPECT_EQ(r.number, db::err::CorruptDatabase);
    EXPECT_TRUE(r.description.contains(QStringLiteral("is damaged")))
        << r.description.toStdString();
    EXPECT_EQ(r.lastSoundCopy, sound);
    EXPECT_EQ(r.lastSoundWritten, QFileInfo(sound).lastModified());
    const QDir tuesday(QFileInfo(sound).absolutePath() + QStringLiteral("/../Tue"));
    EXPECT_TRUE(tuesday.entryList(QDir::Files).isEmpty()) << tuesday.path().toStdString();
    EXPECT_TRUE(QFileInfo(sound).isFile());
}

// A copy cancelled part-way, or killed, leaves no temporary file behind: the cancelled one
// removes its own, the next daily copy those a killed one left; a foreign file stays.
TEST_F(BackupRestore, ACopyCancelledOrKilledPartWayLeavesNoTemporaryFile)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QString target = app.path(QStringLiteral("Backups"));
    QDir().mkpath(target);
    try {
        companies::backupCompanyDatabase(folder, QDir(target).filePath(QStringLiteral("a.bkp")),
                                         [] { return true; });
        ADD_FAILURE() << "a cancelled copy went on";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), db::err::Cancelled);
    }
    EXPECT_TRUE(QDir(target).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const QString root = app.path(QStringLiteral("Backup"));
    const QDate monday(2024, 6, 3);
    const QString day =
        companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1", monday);
    const QDir company(QFileInfo(day).absolutePath() + QStringLiteral("/.."));
    QDir().mkpath(company.filePath(QStringLiteral("Wed")));
    const QStringList leftovers = {"Mon/~lorvane.1a2b3c4d.tmp", "Mon/~lorvane.1a2b3c4d.tmp-journal",
                                   "Wed/~lorvane.5e6f7a8b.tmp", "Wed/~lorvane.5e6f7a8b.tmp-wal"};
    for (const QString &name : leftovers + QStringList{"Wed/notes.txt"}) {
        QFile f(company.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // The day's copy stands, so none is taken; what the killed copies left goes all the same.
    EXPECT_EQ(companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1", monday),
              QString());
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(company.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(company.filePath(QStringLiteral("Wed/notes.txt"))));
    EXPECT_TRUE(QFileInfo(day).isFile());

    // While another program holds the company's backup folder, nothing is touched there.
    QLockFile other(company.filePath(QStringLiteral("~lorvane.lock")));
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_EQ(companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1",
                                         monday.addDays(1)),
              QString());
    EXPECT_FALSE(QFileInfo::exists(company.filePath(QStringLiteral("Tue"))) &&
                 !QDir(company.filePath(QStringLiteral("Tue"))).isEmpty());
}

// The copy runs beside the work and hands its result back; a copy under way is cancelled,
// its file removed, by compaction, restore, another company and the program's close.
TEST_F(BackupRestore, ADailyCopyUnderWayGivesWayToWhatReplacesOrReleasesTheFile)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QString root = app.path(QStringLiteral("Backup"));
    const QString backup = companies::dailyBackupFile(
        root, QStringLiteral("Alpha"), QStringLiteral("Data 1"), QDate::currentDate());
    const auto unhook = qScopeGuard([] { companies::setDailyBackupGate({}); });
    // The copy waits at its start until it is cancelled.
    std::atomic<bool> held{false};
    companies::setDailyBackupGate([&](const std::function<bool()> &cancelled) {
        held = true;
        while (!cancelled())
            QThread::msleep(1);
    });
    QList<companies::DailyBackupResult> results;
    const auto start = [&] {
        held = false;
        companies::startDailyBackup(QStringLiteral("Alpha"), folder, root, QDate::currentDate(),
                                    [&](const companies::DailyBackupResult &r) { results << r; });
        while (!held)
            QThread::msleep(1);
        EXPECT_TRUE(companies::isDailyBackupRunning());
    };
    const struct
    {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"compaction",
         [&] {
             companies::CompactRepairAccessDB(QDir(folder).filePath(data::CompanyDatabaseName),
                                              password());
         }},
        {"restore",
         [&] {
             QFile junk(app.path(QStringLiteral("junk.bkp")));
             ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
             junk.write(QByteArray(4096, 'x'));
             junk.close();
             companies::clsHuffman coder;
             EXPECT_THROW(companies::RestoreBackupFile(app.path(QStringLiteral("junk.bkp")),
                                                       platform::appFolder(),
                                                       companies::BackupKind::Plain, coder),
                          db::DbError);
         }},
    };
    for (const auto &c : cases) {
        start();
        c.act();
        EXPECT_FALSE(companies::isDailyBackupRunning()) << c.what;
    }
    start();
    companies::cancelDailyBackup(); // what another company and the program's close call
    EXPECT_FALSE(companies::isDailyBackupRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backup));

    companies::setDailyBackupGate({});
    companies::startDailyBackup(QStringLiteral("Alpha"), folder, root, QDate::currentDate(),
                                [&](const companies::DailyBackupResult &r) { results << r; });
    companies::waitForDailyBackup();
    QCoreApplication::processEvents();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].kind, companies::DailyBackupResult::Kind::Taken);
    EXPECT_EQ(results[0].file, backup);
    EXPECT_TRUE(QFileInfo(backup).isFile());
    EXPECT_TRUE(QDir(QFileInfo(backup).absolutePath()).entryList(QDir::Files).size() == 1);
}

// The last sound copy is the newest daily copy that opens with the key, is as long as its pages,
// holds every table of the company that no upgrade adds and reads the company's row; a copy
// taken before an upgrade is sound. Each is looked at without changing it or leaving a file
// beside it. Newer copies that hold no company, each in turn, leave the older sound one named
// by the start screen, the day's copy and a restore of the newer one; none is named when no
// copy is sound.
TEST_F(BackupRestore, TheLastSoundCopyIsTheNewestThatHoldsTheCompany)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    // A company file made before the tables the upgrade adds, and before its bills kept their
    // heading.
    {
        auto db = db::Database::open(file, password());
        test::dropColumns(*db, QStringLiteral("Voucher"),
                          {"HeadingID", "PartyType", "ITPAN", "NumberedFrom"});
        for (const char *table :
             {"BillPieces", "BillShares", "LineTexts", "VatClassDue", "GstBillDays", "GstBillYears",
              "KeyMarks", "BillHeadings", "UpgradeSteps", "OpenOrders", "OpenOrderCounts",
              "ReceiptRemarks", "ListChanges"}) {
            db::Recordset triggers = db->query(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                               "name LIKE ?"),
                {QStringLiteral("tr_%1_%").arg(QLatin1String(table))});
            for (; !triggers.eof(); triggers.moveNext())
                db->execute(QStringLiteral("DROP TRIGGER %1")
                                .arg(db::quoteName(triggers.text(QStringLiteral("name")))));
            db->execute(QStringLiteral("DROP TABLE %1").arg(db::quoteName(QLatin1String(table))));
        }
    }
    const QString root = companies::dailyBackupRoot();
    const QDate monday(2024, 6, 3);
    const QString sound =
        companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1", monday);
    ASSERT_FALSE(sound.isEmpty());
    {
        auto db = data::openCompanyFile(file);
        ASSERT_FALSE(data::upgradeCompanyDatabase(*db, nullptr));
        EXPECT_TRUE(db->hasTable(QStringLiteral("BillHeadings")));
    }
    // A copy of the company as it stands now, and what the engine says of its pages.
    const QString wholeFile = app.path(QStringLiteral("whole.bkp"));
    companies::backupCompanyDatabase(folder, wholeFile);
    const QByteArray whole = fileBytes(wholeFile);
    const auto [pageSize, companyPage] = pageOfTable(wholeFile, "Company");
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(companyPage, 1);

    int minutes = 0;
    const auto writeCopy = [&](const QDate &day, const QByteArray &bytes) {
        const QString copy =
            companies::dailyBackupFile(root, QStringLiteral("Alpha"), "Data 1", day);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        {
            QFile f(copy);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        return copy;
    };
    // Newer than every copy before it.
    const auto touch = [&](const QString &copy) {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(60 * ++minutes),
                      QFileDevice::FileModificationTime);
    };
    // A copy of the company changed by `sql` as another program would change it, kept a plain
    // file as the copies are.
    const auto changed = [&](const QString &sql) {
        const QString scratch = app.path(QStringLiteral("changed.db"));
        QFile::remove(scratch);
        {
            QFile f(scratch);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(whole);
        }
        {
            auto db = db::Database::open(scratch, password());
            db->executeScript(sql);
            db->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE;"));
        }
        return fileBytes(scratch);
    };
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    // Newer than the sound copy: noise, and a copy whose schema lost a table.
    touch(writeCopy(monday.addDays(1), noise));
    touch(writeCopy(monday.addDays(2),
                    changed(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master "
                                           "WHERE type = 'table' AND name = 'Voucher';"))));
    const auto everyFile = [&] {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files << f + QLatin1Char(' ') + QString::number(QFileInfo(f).size()) +
                         QLatin1Char(' ') + QFileInfo(f).lastModified().toString(Qt::ISODateWithMs);
        }
        files.sort();
        return files;
    };
    const QStringList before = everyFile();

    const QString soundNote =
        QStringLiteral("The last sound copy is %1.").arg(QDir::toNativeSeparators(sound));
    EXPECT_EQ(companies::lastSoundCopyNote(folder), soundNote);
    EXPECT_EQ(companies::lastDailyBackup(root, "Data 1"), sound);
    EXPECT_EQ(everyFile(), before);

    // Newest of all, each in turn, files that open with the key but hold no company, or not
    // the whole of it: what a disk or power fault leaves, and what another program makes.
    const QString other = app.path(QStringLiteral("other.db"));
    {
        auto db = db::Database::create(other, password());
        db->executeScript(QStringLiteral("CREATE TABLE Notes (Line TEXT); INSERT INTO Notes "
                                         "VALUES ('not a company');"));
    }
    const QString onePage = app.path(QStringLiteral("one-page.db"));
    {
        auto db = db::Database::create(onePage, password());
        db->executeScript(QStringLiteral("PRAGMA user_version = 7;"));
    }
    const QString threeTables = app.path(QStringLiteral("three-tables.db"));
    {
        auto db = db::Database::create(threeTables, password());
        db->executeScript(QStringLiteral("CREATE TABLE Voucher (VoucherID INTEGER); CREATE TABLE "
                                         "Account (AccountID INTEGER); CREATE TABLE Options (ON1 "
                                         "REAL); PRAGMA journal_mode = DELETE;"));
    }
    QString stripped;
    {
        auto db = db::Database::openUnchanged(wholeFile, password());
        db::Recordset tables = db->query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                           "('Voucher', 'Account', 'Options') AND name NOT LIKE 'sqlite_%'"));
        stripped = QStringLiteral("PRAGMA foreign_keys = OFF;");
        for (; !tables.eof(); tables.moveNext())
            stripped += QStringLiteral(" DROP TABLE %1;")
                            .arg(db::quoteName(tables.text(QStringLiteral("name"))));
        stripped += QStringLiteral(" VACUUM;");
    }
    QByteArray companyRowDamaged = whole;
    companyRowDamaged[(companyPage - 1) * pageSize + 100] =
        char(~companyRowDamaged.at((companyPage - 1) * pageSize + 100));
    QByteArray pageAdded = whole + whole.right(pageSize);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } hollow[] = {
        {"an empty file", QByteArray()},
        {"a first page alone", fileBytes(onePage)},
        {"a database without the company's tables", fileBytes(other)},
        {"an empty keyed file holding Voucher, Account and Options", fileBytes(threeTables)},
        {"a copy stripped to Voucher, Account and Options", changed(stripped)},
        {"a copy whose Company table's schema row was removed",
         changed(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE "
                                "type = 'table' AND name = 'Company';"))},
        {"a copy without its company's row", changed(QStringLiteral("DELETE FROM Company;"))},
        {"a copy whose company's row cannot be read", companyRowDamaged},
        {"a copy cut short by a page", whole.left(whole.size() - pageSize)},
        {"a copy with a page added", pageAdded},
    };
    for (const auto &h : hollow) {
        SCOPED_TRACE(h.what);
        const QString newest = writeCopy(monday.addDays(5), h.bytes);
        touch(newest);
        EXPECT_EQ(companies::lastSoundCopyNote(folder), soundNote);
        EXPECT_EQ(companies::lastDailyBackup(root, "Data 1"), sound);
        EXPECT_EQ(data::lastSoundCopyNoteBeside(newest), soundNote);
        QFile::remove(newest);
    }

    // The whole company, newer still, is the last sound copy.
    const QString newest = writeCopy(monday.addDays(6), whole);
    touch(newest);
    EXPECT_EQ(companies::lastDailyBackup(root, "Data 1"), newest);
    QFile::remove(newest);

    QFile::remove(sound);
    EXPECT_EQ(companies::lastSoundCopyNote(folder), QString());
}

// A backup with a damaged data page is named damaged in a sentence, with at most the first
// lines of the engine's report, and nothing is restored. A page the cipher refuses is told in
// the damage's words, not the engine's bare error.
TEST_F(BackupRestore, ADamagedPageOfABackupIsNamedInASentence)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    {
        auto db = db::Database::open(file, password());
        db::Transaction save(*db);
        for (int id = 1; id <= 3000; ++id)
            db->execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, Address) "
                               "VALUES (?, ?, ?)"),
                {id, QStringLiteral("Customer %1").arg(id), QString(300, QLatin1Char('z'))});
        save.commit();
    }
    const QString backups = app.path(QStringLiteral("Backups"));
    QDir().mkpath(backups);
    const QString backup = QDir(backups).filePath(QStringLiteral("alpha_bk.bkp"));
    companies::backupCompanyDatabase(folder, backup);
    QFile f(backup);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages of the accounts, each damaged: the engine reports each of them.
    for (qint64 at = f.size() / 2; at < f.size() - 4096; at += 4096 * 3) {
        f.seek(at);
        const char byte = f.peek(1).at(0);
        f.write(QByteArray(1, char(byte ^ 0x5a)));
    }
    f.close();

    test::DialogScript dialogs;
    restoreThroughWindow(dialogs, backup);
    const QString text = dialogs.lastText();
    EXPECT_TRUE(text.contains(
        QStringLiteral("The backup file %1 is damaged: ").arg(QDir::toNativeSeparators(backup))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing was restored.")));
    EXPECT_LE(text.count(QLatin1Char('\n')), 4) << text.toStdString();
    EXPECT_EQ(dataFolders(), QStringList{QStringLiteral("Data 1")});

    // The first page of the orders and bills, which the engine meets with its bare error.
    companies::backupCompanyDatabase(folder, backup);
    const auto [pageSize, voucherPage] = pageOfTable(backup, "Voucher");
    ASSERT_GT(voucherPage, 1);
    {
        QFile damaged(backup);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.seek((voucherPage - 1) * pageSize + pageSize / 2);
        const char byte = damaged.peek(1).at(0);
        damaged.write(QByteArray(1, char(~byte)));
    }
    test::DialogScript refused;
    restoreThroughWindow(refused, backup);
    const QString told = refused.lastText();
    EXPECT_TRUE(
        told.contains(QStringLiteral("The backup file %1 is damaged: a page of it cannot be read.")
                          .arg(QDir::toNativeSeparators(backup))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Nothing was restored.")));
    EXPECT_EQ(dataFolders(), QStringList{QStringLiteral("Data 1")});
}

// A first page that is no database (the program's own key opens its own files, so it is
// damage): the day's copy says the company file is damaged, with the last sound copy, and a
// restore names the backup chosen, never the copy it reads it from.
TEST_F(BackupRestore, AFirstPageThatIsNoDatabaseIsNamedDamaged)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    const QString root = app.path(QStringLiteral("Backup"));
    const QDate monday(2024, 6, 3);
    const QString sound =
        companies::takeDailyBackup(folder, root, QStringLiteral("Alpha"), "Data 1", monday);
    ASSERT_FALSE(sound.isEmpty());
    const QString backups = app.path(QStringLiteral("Backups"));
    QDir().mkpath(backups);
    const QString plain = QDir(backups).filePath(QStringLiteral("alpha_bk.bkp"));
    companies::backupCompanyDatabase(folder, plain);
    const QByteArray whole = fileBytes(plain);
    const auto flipped = [](QByteArray bytes, std::initializer_list<int> at) {
        for (const int i : at)
            bytes[i] = char(~bytes.at(i));
        return bytes;
    };

    const struct
    {
        const char *what;
        QByteArray bytes;
    } firstPages[] = {
        {"a byte of the first page", flipped(whole, {100})},
        {"two bytes of the salt", flipped(whole, {3, 9})},
        {"two bytes at the first page's end", flipped(whole, {1000, 1001})},
        {"two bytes of the header", flipped(whole, {16, 17})},
    };
    for (const auto &p : firstPages) {
        SCOPED_TRACE(p.what);
        const QString chosen = QDir(backups).filePath(QStringLiteral("first_bk.bkp"));
        {
            QFile f(chosen);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(p.bytes);
        }
        test::DialogScript dialogs;
        restoreThroughWindow(dialogs, chosen);
        const QString text = dialogs.lastText();
        EXPECT_TRUE(text.contains(QStringLiteral("The backup file %1 is damaged: ")
                                      .arg(QDir::toNativeSeparators(chosen))))
            << text.toStdString();
        EXPECT_FALSE(text.contains(data::CompanyDatabaseName.left(12))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Nothing was restored.")));
        EXPECT_EQ(dataFolders(), QStringList{QStringLiteral("Data 1")});
    }

    {
        QFile company(file);
        ASSERT_TRUE(company.open(QIODevice::WriteOnly | QIODevice::Truncate));
        company.write(flipped(fileBytes(sound), {100}));
    }
    const companies::DailyBackupResult r =
        companies::runDailyBackup(QStringLiteral("Alpha"), folder, root, monday.addDays(1), {});
    EXPECT_EQ(r.kind, companies::DailyBackupResult::Kind::Damaged);
    EXPECT_EQ(r.number, db::err::CorruptDatabase);
    EXPECT_EQ(r.description, QStringLiteral("The company file %1 is damaged: it could not be "
                                            "opened as a database.")
                                 .arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(r.lastSoundCopy, sound);
}
