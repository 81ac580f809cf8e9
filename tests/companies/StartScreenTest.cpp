/*
 * Drives the start screen and the data path window with real key presses and mouse clicks, over
 * company files each test builds under its own application folder. The order matters: files are
 * made first and their connections closed, then a DialogScript is set up to catch and answer
 * boxes, and then the window is opened, which lists the companies it finds. Results are read from
 * the list rows, the scripted boxes and state shared with the program: data::DataPath, the open
 * company database and the login counter. settle() comes before checks that a window has closed.
 * The compaction and damage tests also open the files directly, to show what another connection
 * sees or to spoil them.
 */
#include "CompaniesFixture.h"

#include "companies/CompanyStore.h"
#include "companies/DataFiles.h"
#include "companies/frmChangeDatabasePath.h"
#include "companies/frmCompanyMaster.h"
#include "platform/core/AppFolder.h"
#include "support/LongWork.h"
#include "support/OldDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

// The define has to come before the include, because sqlite3.h declares sqlite3_key only when it
// is set.
#define SQLITE_HAS_CODEC 1 // sqlite3_key, to write a file as another program would
#include <sqlite3.h>

namespace {

// Collects one column of the top-level rows from top to bottom, so a test can compare a whole
// listing, order included, with a single QStringList.
QStringList rowTexts(const frmCompanyMaster *w, int column = frmCompanyMaster::ColCompany)
{
    QStringList texts;
    for (int i = 0; i < w->LV1->topLevelItemCount(); ++i)
        texts << w->LV1->topLevelItem(i)->text(column);
    return texts;
}

} // namespace

// Adds nothing to CompaniesTest; it only gives the tests below a suite name of their own.
class StartScreen : public CompaniesTest
{
};

// Eight folders give six rows, in the order Data 1, Data 1/Branch, Data 4, Data 5, Data 6, Data
// 10. Branch follows its parent before the next sibling, and the numbers sort as numbers: sorted
// as plain text, Data 10 would come straight after Data 1.
TEST_F(StartScreen, ListsCompanyDatabasesDepthFirstAndGoesOnPastAnUnreadableOne)
{
    makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha Dry Cleaners"),
                QDate(2024, 4, 1));
    makeCompany(app.path(QStringLiteral("Data 1/Branch")), QStringLiteral("Beta Laundry"));
    makeCompany(app.path(QStringLiteral("Data 2")), QString()); // no Company row: not listed
    // The file is a proper template whose name differs from the company file name only in letter
    // case. Data 3 gives no row, not even an unreadable one, so the name is matched exactly.
    const QString wrongCase = app.copyTemplateTo(app.path(QStringLiteral("Data 3")));
    QFile::rename(wrongCase, app.path(QStringLiteral("Data 3/revirorera12.mdb")));
    QDir().mkpath(app.path(QStringLiteral("Data 4")));
    QFile garbage(app.path(QStringLiteral("Data 4/Revirorera12.mdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Filled with bytes that are no database, this file takes the unreadable path without being
    // empty. The empty file in Data 6 has its own wording, checked separately.
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    // An empty company file is read as no company, and stays empty.
    QDir().mkpath(app.path(QStringLiteral("Data 6")));
    QFile empty(app.path(QStringLiteral("Data 6/Revirorera12.mdb")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Data 10 is made before Data 5 on purpose: the expected order then cannot come from the order
    // in which the folders were created.
    makeCompany(app.path(QStringLiteral("Data 10")), QStringLiteral("Kappa Wash"),
                QDate(2023, 4, 1));
    makeCompany(app.path(QStringLiteral("Data 5")), QStringLiteral("Epsilon Wash"),
                QDate(2025, 4, 1));

    test::DialogScript dialogs;
    auto *w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_TRUE(w);
    const QStringList names = rowTexts(w);
    // The assertion stops the test here when the count is wrong, since the checks below index into
    // the list. Data 2 and Data 3 are the two folders that must be missing.
    ASSERT_EQ(names.size(), 6) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(names[0], QStringLiteral("Alpha Dry Cleaners"));
    EXPECT_EQ(names[1], QStringLiteral("Beta Laundry"));
    EXPECT_TRUE(names[2].startsWith(QStringLiteral("Cannot be read: "))) << names[2].toStdString();
    EXPECT_EQ(names[3], QStringLiteral("Epsilon Wash"));
    EXPECT_TRUE(names[4].startsWith(QStringLiteral("Cannot be read: ")) &&
                names[4].contains(QStringLiteral("is empty")))
        << names[4].toStdString();
    EXPECT_EQ(names[5], QStringLiteral("Kappa Wash"));
    // SQLite can turn an empty file into a new database on the first write. The size of 0 and the
    // single file in the folder show that listing neither wrote to it nor left a journal beside
    // it.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_EQ(QDir(app.path(QStringLiteral("Data 6"))).entryList(QDir::Files).size(), 1);
    // Dates are shown day first. The blanks are Beta, which was made without a start date, and the
    // two unreadable rows, which stay in the list but have no year to show.
    EXPECT_EQ(rowTexts(w, frmCompanyMaster::ColYearFrom),
              (QStringList{QStringLiteral("01-04-2024"), QString(), QString(),
                           QStringLiteral("01-04-2025"), QString(), QStringLiteral("01-04-2023")}));
    // Only the last part of the path is shown: Branch, not Data 1/Branch.
    EXPECT_EQ(rowTexts(w, frmCompanyMaster::ColFolderName)[1], QStringLiteral("Branch"));
    EXPECT_EQ(rowTexts(w, frmCompanyMaster::ColDbType)[0], QStringLiteral("1"));
    EXPECT_EQ(dialogs.count(), 0);

    // The path box shows the scan root, the folder box the selected (first) row's folder.
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtDefaultPath->text()), platform::appFolder());
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtSearch->text()), app.path(QStringLiteral("Data 1")));
    // Row 3 is Epsilon Wash, so the folder box has to move from Data 1 to Data 5 through the
    // selection change alone, with no key or click.
    w->LV1->setCurrentItem(w->LV1->topLevelItem(3));
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtSearch->text()), app.path(QStringLiteral("Data 5")));
}

TEST_F(StartScreen, TheStoredDataPathDecidesTheScanRoot)
{
    const QString app_ = platform::appFolder();
    // A null value, an empty text and exactly "Data" all stand for the application folder. The
    // comparison minds letter case, so "data" is taken as a path and comes back unchanged, as does
    // an absolute path.
    EXPECT_EQ(companies::scanRoot(QVariant()), app_);
    EXPECT_EQ(companies::scanRoot(QString()), app_);
    EXPECT_EQ(companies::scanRoot(QStringLiteral("Data")), app_);
    EXPECT_EQ(companies::scanRoot(QStringLiteral("data")), QStringLiteral("data"));
    EXPECT_EQ(companies::scanRoot(QStringLiteral("/srv/shop")), QStringLiteral("/srv/shop"));

    makeCompany(app.path(QStringLiteral("Shop/Data 1")), QStringLiteral("Shop One"));
    // This company lies under the application folder but outside Shop. Its absence from the list
    // shows that the stored path replaces the default root and is not added to it.
    makeCompany(app.path(QStringLiteral("Data 9")), QStringLiteral("Elsewhere"));
    setDataPath(app.path(QStringLiteral("Shop")));
    test::DialogScript dialogs;
    auto *w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    EXPECT_EQ(rowTexts(w), QStringList{QStringLiteral("Shop One")});

    // A path that names no folder: the message, and an empty list.
    setDataPath(app.path(QStringLiteral("Gone")));
    // Activation reads the stored path again, so the open window notices the change and drops the
    // row it listed before.
    w->Form_Activate();
    EXPECT_EQ(w->LV1->topLevelItemCount(), 0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Path is not Valid\nPlease Enter a valid path"));
}

TEST_F(StartScreen, OpeningACompanyUpgradesItAndHandsOverToTheLogin)
{
    const QString file = makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"));
    {
        // An older company file: the open brings it up to the current layout.
        auto db = db::Database::open(file, password());
        // Taking these columns away makes the file look older. The inner scope closes the
        // connection before the start screen opens the file, and finding GSTNo again further down
        // proves that the upgrade ran during the open.
        test::dropColumns(*db, QStringLiteral("Company"),
                          {QStringLiteral("State"), QStringLiteral("GSTNo")});
    }
    makeCompany(app.path(QStringLiteral("Data 2")), QStringLiteral("Beta"));
    test::DialogScript dialogs;
    QPointer<frmCompanyMaster> w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 2);

    // Enter acts on the selected row, which after opening is the first one, so Alpha in Data 1 is
    // opened without any selection being made here.
    QTest::keyClick(w->LV1, Qt::Key_Return);
    settle();
    EXPECT_EQ(loginsOpened, 1);
    EXPECT_TRUE(w.isNull()); // the start screen closed
    EXPECT_EQ(data::DataPath, app.path(QStringLiteral("Data 1")));
    // This counts the companies listed, not those opened: both Alpha and Beta are in it.
    EXPECT_EQ(companies::ListedCompanyCount, 2);
    ASSERT_TRUE(data::isCompanyDatabaseOpen());
    EXPECT_TRUE(data::CompanyDb().hasColumn(QStringLiteral("Company"), QStringLiteral("GSTNo")));
    EXPECT_EQ(dialogs.count(), 0);
}

// Opening an older company file upgrades it with a bar and its caption in view, over a start
// screen that goes on painting; a file already up to date opens with nothing shown. The first
// step (rebuilding the letter-case indexes) cannot tell how far it has come: its bar moves
// without a figure rather than stand at 0 %.
TEST_F(StartScreen, TheUpgradeOfAnOlderFileShowsItsBarWhileTheWindowPaints)
{
    const QString older = makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"));
    {
        auto db = db::Database::open(older, password());
        // Version 0 is what SQLite reports for a file that never set one, so the file counts as
        // older. Dropping a table takes along only the triggers attached to it, so the triggers
        // are dropped by name first; one left on another table could still refer to the missing
        // LineTexts.
        db->executeScript(QStringLiteral(
            "PRAGMA user_version = 0; DROP TRIGGER tr_LineTexts_Insert; DROP TRIGGER "
            "tr_LineTexts_Delete; DROP TRIGGER tr_LineTexts_Update; DROP TRIGGER "
            "tr_LineTexts_Came; DROP TRIGGER tr_LineTexts_Went; DROP TABLE LineTexts;"));
    }
    makeCompany(app.path(QStringLiteral("Data 2")), QStringLiteral("Beta"));
    test::DialogScript dialogs;
    QPointer<frmCompanyMaster> w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(rowTexts(w), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    showActive(w);
    {
        // The watch must exist before the key press, because the upgrade runs inside it: the
        // checks below read the watch without calling settle() first.
        test::LongWorkWatch watch(w, older);
        QTest::keyClick(w->LV1, Qt::Key_Return);
        EXPECT_TRUE(watch.boxSeen);
        EXPECT_EQ(watch.caption, QStringLiteral("Upgrading the company file..."));
        EXPECT_TRUE(watch.barMoving);
        EXPECT_TRUE(watch.windowPainted);
    }
    settle();
    EXPECT_EQ(loginsOpened, 1);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(data::CompanyDb().hasTable(QStringLiteral("LineTexts")));
    EXPECT_EQ(dialogs.count(), 0);

    closeWindows();
    // The second half opens Beta, which is already up to date, as the contrast: no bar at all. The
    // login counter runs on from the first half, hence 2.
    w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    w->LV1->setCurrentItem(w->LV1->topLevelItem(1));
    showActive(w);
    test::LongWorkWatch watch(w);
    QTest::keyClick(w->LV1, Qt::Key_Return);
    settle();
    EXPECT_EQ(loginsOpened, 2);
    EXPECT_EQ(data::DataPath, app.path(QStringLiteral("Data 2")));
    EXPECT_EQ(watch.barsShown, 0);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(StartScreen, ACompanyThatCannotBeOpenedKeepsTheStartScreen)
{
    makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"));
    test::DialogScript dialogs;
    QPointer<frmCompanyMaster> w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
    // The file goes bad after it was listed.
    QFile::remove(app.path(QStringLiteral("Data 1/Revirorera12.mdb")));
    // The point is taken while the row is still there, in viewport coordinates. The events go to
    // the viewport too, since that is the widget in an item view that receives the mouse.
    const QPoint row = w->LV1->visualItemRect(w->LV1->topLevelItem(0)).center();
    QTest::mousePress(w->LV1->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseRelease(w->LV1->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(w->LV1->viewport(), Qt::LeftButton, {}, row);
    settle();
    EXPECT_EQ(loginsOpened, 0);
    ASSERT_FALSE(w.isNull());
    // A press, a release and a double click together must give just one box, so the single click
    // may not try to open the company as well.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : 3024")));

    // Enter on an empty list does nothing; Esc closes the start screen.
    w->LV1->clear();
    QTest::keyClick(w->LV1, Qt::Key_Return);
    EXPECT_EQ(dialogs.count(), 1);
    QTest::keyClick(w->LV1, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(loginsOpened, 0);
}

TEST_F(StartScreen, FoldersChosenOrTypedAreListedForThisListingOnly)
{
    makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"));
    makeCompany(app.path(QStringLiteral("Other/Data 1")), QStringLiteral("Other One"));
    test::DialogScript dialogs;
    auto *w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 2);

    // F3: the folder picker; cancelling changes nothing.
    dialogs.cancel();
    QTest::keyClick(w->LV1, Qt::Key_F3);
    EXPECT_EQ(w->LV1->topLevelItemCount(), 2);
    dialogs.answerText(app.path(QStringLiteral("Other")));
    QTest::keyClick(w->LV1, Qt::Key_F3);
    EXPECT_EQ(rowTexts(w), QStringList{QStringLiteral("Other One")});
    // Entry 0 is the picker that was cancelled, entry 1 the one that was answered.
    EXPECT_EQ(dialogs.shown[1].kind, ui::Dialog::Kind::Folder);
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("Please select a folder"));

    // F2 unlocks the path box; a typed folder that does not exist keeps the list.
    QTest::keyClick(w->LV1, Qt::Key_F2);
    EXPECT_FALSE(w->txtDefaultPath->isReadOnly());
    w->txtDefaultPath->setText(app.path(QStringLiteral("Nowhere")));
    QTest::keyClick(w->txtDefaultPath, Qt::Key_Return);
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Path not Valid"));
    EXPECT_EQ(dialogs.shown.last().icon, ui::Icon::Information);
    EXPECT_EQ(w->LV1->topLevelItemCount(), 1);
    // After a refused path the box stays unlocked, so the text can be corrected and entered again.
    // It locks only once a folder has been listed, as checked below.
    EXPECT_FALSE(w->txtDefaultPath->isReadOnly());

    w->txtDefaultPath->setText(app.path(QStringLiteral("Data 1")));
    QTest::keyClick(w->txtDefaultPath, Qt::Key_Return);
    // Data 1 is now the scan root itself, and its own company file is listed: the scan covers the
    // root folder and not just the folders below it.
    EXPECT_EQ(rowTexts(w), QStringList{QStringLiteral("Alpha")});
    EXPECT_TRUE(w->txtDefaultPath->isReadOnly());

    // Becoming active again lists the stored data path.
    w->Form_Activate();
    // Neither the picked nor the typed folder was stored, so the scan goes back to the application
    // folder, where Alpha and Other One are both found.
    EXPECT_EQ(w->LV1->topLevelItemCount(), 2);
}

TEST_F(StartScreen, TheDataPathWindowShowsAndStoresThePath)
{
    test::DialogScript dialogs;
    QPointer<frmChangeDatabasePath> w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    EXPECT_EQ(w->txtPath->text(), QString());

    dialogs.answerText(app.path(QStringLiteral("Shop")));
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtPath->text()), app.path(QStringLiteral("Shop")));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Please Select a Folder"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Database Path Successfully Changed"));
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(companies::storedDataPath().toString(), app.path(QStringLiteral("Shop")));

    // A path longer than fifty characters is kept whole; cancelling the picker empties the box.
    const QString deep =
        app.path(QStringLiteral("a-rather-long-folder-name/and-another-long-one/shop"));
    w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtPath->text()), app.path(QStringLiteral("Shop")));
    // The part below the application folder is already 25 + 1 + 20 + 1 + 4 = 51 characters long,
    // so the path exceeds fifty wherever that folder lies.
    dialogs.answerText(deep);
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    // The box holds the long path at this point, so finding it empty afterwards shows that
    // cancelling clears it and does not keep the earlier choice. The path is then picked once more
    // to be saved.
    dialogs.cancel();
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    EXPECT_EQ(w->txtPath->text(), QString());
    dialogs.answerText(deep);
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    settle();
    EXPECT_EQ(companies::storedDataPath().toString(), deep);

    // Without the Path row: the standard error box, and nothing stored.
    data::CompanyListDb().execute(QStringLiteral("DELETE FROM Path"));
    w = openWindow<frmChangeDatabasePath>("frmChangeDatabasePath");
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 3021\n")));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 3021\n")));
    // A successful save closes the window, as above; a failed one leaves it open.
    EXPECT_FALSE(w.isNull());
}

TEST_F(StartScreen, CompactionWaitsForNoOneAndLosesNoOtherProgramsWrite)
{
    const QString file =
        makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"), QDate(2024, 4, 1));
    // Each count opens a connection of its own and closes it on return. It therefore reads what is
    // really in the file, and holds nothing when the next compaction starts.
    const auto accounts = [&] {
        auto db = db::Database::open(file, password());
        return db->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt();
    };

    // Another program reading the file: refused, saying what became of the file, and its later
    // write is kept.
    {
        auto other = db::Database::open(file, password());
        // The query makes sure this connection has read the file, which is the state in which
        // compaction must be refused. The raw connection further down shows the other case.
        other->scalar(QStringLiteral("SELECT count(*) FROM Company"));
        try {
            companies::CompactRepairAccessDB(file, password());
            ADD_FAILURE() << "compacted while held";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.number(), db::err::Locked);
            EXPECT_EQ(e.description(),
                      QStringLiteral("The company file '%1' is in use by another program. It was "
                                     "not compacted: the file was left as it was.")
                          .arg(QDir::toNativeSeparators(file)));
        }
        // Had the refused compaction swapped the file all the same, this row would go into the
        // replaced one, and the fresh count below would be 0 instead of 1.
        other->execute(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (1, 'A')"));
    }
    EXPECT_EQ(accounts(), 1);

    // A program that opened the file and has not read it yet holds no lock: the compaction
    // goes ahead, and what that program writes afterwards lands in the compacted file.
    sqlite3 *raw = nullptr;
    // The plain SQLite interface is used because opening and setting the key do not read the file
    // yet, which leaves the connection without a lock.
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const QByteArray key = password().toUtf8();
    // The key has to be set before the first statement, since that statement is what reads the
    // encrypted pages.
    ASSERT_EQ(sqlite3_key(raw, key.constData(), int(key.size())), SQLITE_OK);
    companies::CompactRepairAccessDB(file, password());
    // This is the first statement on a handle opened before the compaction. Were the compacted
    // copy put in place as a different file, the handle would still point to the old one and row 2
    // would be lost; the count of 2 shows both rows in the file at that path.
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Account (AccountID, AccountName) VALUES (2, 'B')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(accounts(), 2);
    auto db = db::Database::open(file, password());
    EXPECT_EQ(db->integrityCheck(), QStringLiteral("ok"));
}

TEST_F(StartScreen, F7CompactsTheSelectedCompanyAndKeepsItsDataAndPassword)
{
    const QString file =
        makeCompany(app.path(QStringLiteral("Data 1")), QStringLiteral("Alpha"), QDate(2024, 4, 1));
    {
        auto db = db::Database::open(file, password());
        // One transaction around everything spares 3000 separate commits.
        db->execute(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 3000; ++i)
            db->execute(
                QStringLiteral(
                    "INSERT INTO Account (AccountID, AccountName, Address) VALUES (?, ?, ?)"),
                {i, QStringLiteral("Customer %1").arg(i), QString(200, QLatin1Char('x'))});
        // Some 600,000 characters of addresses were written and only 2,000 remain. SQLite normally
        // keeps the freed pages in the file, so it stays large until compacted; the size check
        // after F7 relies on that.
        db->execute(QStringLiteral("DELETE FROM Account WHERE AccountID > 10"));
        db->execute(QStringLiteral("COMMIT"));
    }
    test::DialogScript dialogs;
    auto *w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
    const QByteArray before = fileBytes(file);

    dialogs.answer(ui::Answer::No);
    QTest::keyClick(w->LV1, Qt::Key_F7);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Are you sure to refresh this company file"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Refresh Database"));
    EXPECT_EQ(dialogs.shown[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, ui::Icon::Question);
    // Answering No must leave the file the same byte for byte, not merely the same in content.
    EXPECT_EQ(fileBytes(file), before);

    // A compacted copy left by a compaction cut short goes with the next one.
    const QString temp = app.path(QStringLiteral("Data 1/tmpRevirorera12.mdb"));
    // The empty suffix gives the temporary copy itself, the other its write-ahead log. Each QFile
    // is closed at the end of its pass, so the text is on disk before F7 is pressed.
    for (const char *name : {"", "-wal"}) {
        QFile leftover(temp + QLatin1String(name));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("half written");
    }
    dialogs.answer(ui::Answer::Yes);
    QTest::keyClick(w->LV1, Qt::Key_F7);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Company has been refreshed successfully"));
    // Below half the former size is a loose limit: 10 of 3000 rows are left, but the tables and
    // indexes of an empty company still take their room.
    EXPECT_LT(QFileInfo(file).size(), before.size() / 2);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("-wal")));
    {
        auto db = db::Database::open(file, password());
        EXPECT_EQ(db->integrityCheck(), QStringLiteral("ok"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 10);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                  QStringLiteral("Alpha"));
    }
    // The compacted file must still be locked by the password; a copy written without it would
    // pass the data checks above.
    EXPECT_THROW(db::Database::open(file, QStringLiteral("wrong")), db::DbError);

    // The company still opens from the start screen.
    QTest::keyClick(w->LV1, Qt::Key_Return);
    EXPECT_EQ(loginsOpened, 1);

    // F7 with nothing listed is reported.
    auto *again = new frmCompanyMaster;
    again->LV1->clear();
    QTest::keyClick(again->LV1, Qt::Key_F7);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : 91\n")));
    delete again;
}

// A company file whose schema the engine cannot read is named damaged, in the engine's words,
// where the clerk opens it (with the last sound copy the day's copies hold) and where F7
// compacts it.
TEST_F(StartScreen, ADamagedCompanyFileIsNamedWhereItIsOpened)
{
    const QString folder = app.path(QStringLiteral("Data 1"));
    const QString file = makeCompany(folder, QStringLiteral("Alpha"), QDate(2024, 4, 1));
    // The copy is taken before the damage is done, which makes it the sound copy both messages
    // must name.
    const QString copy = companies::takeDailyBackup(folder, app.path(QStringLiteral("Backup")),
                                                    QStringLiteral("Alpha"),
                                                    QStringLiteral("Data 1"), QDate(2024, 6, 3));
    ASSERT_FALSE(copy.isEmpty());
    {
        auto db = db::Database::open(file, password());
        // With writable_schema on, SQLite lets the table's row be deleted from sqlite_master while
        // the rows of its indexes stay. The next connection to read the schema then meets an index
        // whose table is gone.
        db->executeScript(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master "
                                         "WHERE type = 'table' AND name = 'Voucher';"));
    }
    // The engine names the first index it finds on the table lost.
    const auto damaged = [&](const QString &before, const QString &after) {
        using E = QRegularExpression;
        // The whole text has to match, not just a part of it. The fixed pieces are escaped, as the
        // path, brackets and dots would otherwise be read as pattern signs; only the index name
        // after ix_Voucher_ is left open.
        return E(E::anchoredPattern(
            E::escape(before + QStringLiteral("The company file ") +
                      QDir::toNativeSeparators(file) +
                      QStringLiteral(" is damaged: malformed database schema (")) +
            QStringLiteral("ix_Voucher_\\w+") +
            E::escape(QStringLiteral(") - no such table: main.Voucher.") + after)));
    };
    test::DialogScript dialogs;
    QPointer<frmCompanyMaster> w = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);

    QTest::keyClick(w->LV1, Qt::Key_Return);
    settle();
    EXPECT_EQ(loginsOpened, 0);
    ASSERT_FALSE(w.isNull());
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(damaged(QStringLiteral("Information Message No. : 3049\n"),
                        QStringLiteral(" The company was not opened. The last sound copy is ") +
                            QDir::toNativeSeparators(copy) + QLatin1Char('.'))
                    .match(dialogs.lastText())
                    .hasMatch())
        << dialogs.lastText().toStdString();

    // Clearing the earlier box lets the count below cover F7 alone: the question, then the report
    // of the damage.
    dialogs.shown.clear();
    dialogs.answer(ui::Answer::Yes); // refresh this company file
    QTest::keyClick(w->LV1, Qt::Key_F7);
    ASSERT_EQ(dialogs.count(), 2);
    // F7 reports the same damage under its own heading, and adds that the file was left as it was
    // before naming the copy.
    EXPECT_TRUE(damaged(QStringLiteral("Info No. : 3049\n"),
                        QStringLiteral(" It was not compacted: the file was left as it was. The "
                                       "last sound copy is ") +
                            QDir::toNativeSeparators(copy) + QLatin1Char('.'))
                    .match(dialogs.lastText())
                    .hasMatch())
        << dialogs.lastText().toStdString();
}
