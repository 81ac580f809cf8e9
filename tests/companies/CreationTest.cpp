/*
 * Checks how a company comes into being and how its details are edited later, mostly by driving
 * frmCreateCompany as a user would. A creation runs from the window's fields through a new
 * numbered folder and a copy of the template to rows in the new database and in the company list,
 * and ends at the login window. The same window also edits the open company when
 * showCompanyDetails opens it. Some tests call the folder and financial year functions directly.
 * The tests share global state such as data::DataPath, and call settle() where a window has to
 * finish closing before it is checked.
 */
#include "CompaniesFixture.h"

#include "companies/CompanyCreation.h"
#include "companies/CompanyStore.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmCreateCompany.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Passwords.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowShape.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

class Creation : public CompaniesTest
{
protected:
    // Reaches creation by the start screen's own button, then fetches the window that the click
    // opened; openSingleWindow looks it up and gives null when none is open, so callers check the
    // result. The unnamed parameter makes the caller have a DialogScript in place before any
    // window can show a message.
    frmCreateCompany *startCreation(test::DialogScript &)
    {
        QPointer<frmCompanyMaster> start = openWindow<frmCompanyMaster>("frmCompanyMaster");
        QTest::mouseClick(start->cmdCreateCompany, Qt::LeftButton);
        settle();
        EXPECT_TRUE(start.isNull());
        EXPECT_EQ(data::DataPath, QString());
        return qobject_cast<frmCreateCompany *>(
            ui::openSingleWindow(QStringLiteral("frmCreateCompany")));
    }

    // Opens the list database first, so it can be called before or after a creation has used the
    // list.
    static db::Recordset listRows()
    {
        data::OpenCompanyListDatabase();
        return data::OpenCompanyListRecordset(
            QStringLiteral("SELECT * FROM Company ORDER BY CompanyID"));
    }
};

TEST_F(Creation, MakesTheCompanyFromTheTemplateAndHandsOverToTheLogin)
{
    test::DialogScript dialogs;
    // The window goes away once the company is made, and the QPointer turns null with it. A plain
    // pointer would dangle and could not show that the window closed.
    QPointer<frmCreateCompany> w = startCreation(dialogs);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Create Company"));
    // No data path stored: companies are made in the application folder, and the label says so.
    EXPECT_EQ(w->lblPath->text(), QStringLiteral("Current Database Path = ") +
                                      QDir::toNativeSeparators(platform::appFolder()));
    EXPECT_EQ(w->txtUserName->text(), platform::Settings::defaultUserName());
    EXPECT_EQ(w->txtPassword->text(), platform::Settings::defaultPassword());
    EXPECT_EQ(w->cboCountry->count(), 234);
    EXPECT_EQ(w->cboCountry->currentIndex(), 95);
    EXPECT_EQ(w->cboCountry->currentText(), QStringLiteral("India   {91}"));
    // The financial year that holds today.
    const QDate today = QDate::currentDate();
    // January to March belong to the year that began the previous April: in February 2026
    // startYear is 2025, and the year runs from 01-04-2025 to 31-03-2026.
    const int startYear = today.month() >= 4 ? today.year() : today.year() - 1;
    const QDate yearStart(startYear, 4, 1), yearEnd(startYear + 1, 3, 31);
    EXPECT_EQ(w->dtpStartDate->date(), yearStart);
    EXPECT_EQ(w->dtpEndDate->date(), yearEnd);

    w->txtCompanyName->setFocus();
    // Apostrophes and brackets are dropped and, once Return is pressed, the words typed in small
    // letters begin with capitals.
    QTest::keyClicks(w->txtCompanyName, QStringLiteral("star w'ash [pvt]. ltd."));
    QTest::keyClick(w->txtCompanyName, Qt::Key_Return);
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Star Wash Pvt. Ltd."));
    QTest::keyClicks(w->txtCity, QStringLiteral("Pune"));
    QTest::keyClicks(w->txtMobile, QStringLiteral("9876543210"));
    // Typing completes the entry from the list but keeps the typed small letters. Return then
    // takes the list's own spelling and fills the empty state code with 27.
    QTest::keyClicks(w->cboState, QStringLiteral("maha"));
    EXPECT_EQ(w->cboState->currentText(), QStringLiteral("maharashtra"));
    QTest::keyClick(w->cboState, Qt::Key_Return);
    EXPECT_EQ(w->cboState->currentText(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(w->txtSubName->text(), QStringLiteral("27"));
    QTest::keyClicks(w->txtGSTNo, QStringLiteral("27AAAAA0000A1Z2"));

    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    settle();
    ASSERT_EQ(dialogs.count(), 1) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Company Created Successfully"));
    EXPECT_EQ(dialogs.shown[0].icon, ui::Icon::Information);
    EXPECT_EQ(
        dialogs.lastText(),
        QStringLiteral("New Company has been successfully created.\n\nIn the next screen you "
                       "will be prompted to login to the company\n\nBy Default: Username = "
                       "%1   Password  =  %2 is given")
            .arg(platform::Settings::defaultUserName(), platform::Settings::defaultPassword()));
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(loginsOpened, 1);

    // An empty stored data path stands for the application folder.
    const QString folder = app.path(QStringLiteral("Data 1"));
    // After creation DataPath names the new company's own folder, not the root that holds the
    // company folders.
    EXPECT_EQ(data::DataPath, folder);
    ASSERT_TRUE(data::isCompanyDatabaseOpen());
    EXPECT_EQ(data::CompanyDb().path(), QDir(folder).filePath(QStringLiteral("Revirorera12.mdb")));

    const db::Recordset list = listRows();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.id(QStringLiteral("CompanyID")), 1);
    EXPECT_EQ(list.text(QStringLiteral("CompanyName")), QStringLiteral("Star Wash Pvt. Ltd."));
    EXPECT_EQ(list.text(QStringLiteral("City")), QStringLiteral("Pune"));
    EXPECT_EQ(list.text(QStringLiteral("Mobile")), QStringLiteral("9876543210"));
    EXPECT_EQ(list.text(QStringLiteral("Path")), folder);
    EXPECT_EQ(list.date(QStringLiteral("StartDate")), yearStart);
    // CSTNo was left blank in the window, and is stored as empty text rather than Null.
    EXPECT_FALSE(list.isNull(QStringLiteral("CSTNo")));

    const db::Recordset company =
        data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Company"));
    ASSERT_EQ(company.recordCount(), 1);
    // The country entry "India   {91}" is split in two: the name goes to ISDCode with two of its
    // three trailing spaces, and the number between the braces goes to Country.
    EXPECT_EQ(company.text(QStringLiteral("ISDCode")), QStringLiteral("India  "));
    EXPECT_EQ(company.text(QStringLiteral("Country")), QStringLiteral("91"));
    EXPECT_EQ(company.number(QStringLiteral("CountryIndex")), 95);
    EXPECT_EQ(company.text(QStringLiteral("GSTNo")), QStringLiteral("27AAAAA0000A1Z2"));
    EXPECT_EQ(company.text(QStringLiteral("StateCode")), QStringLiteral("27"));
    EXPECT_FALSE(company.isNull(QStringLiteral("DealsIn")));
    EXPECT_FALSE(company.isNull(QStringLiteral("Area")));
    EXPECT_FALSE(company.isNull(QStringLiteral("InstalledBy")));
    const db::Recordset year =
        data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM FinancialYear"));
    ASSERT_EQ(year.recordCount(), 1);
    EXPECT_EQ(year.date(QStringLiteral("EndDate")), yearEnd);

    const db::Recordset users = data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Users"));
    ASSERT_EQ(users.recordCount(), 1);
    EXPECT_EQ(users.text(QStringLiteral("UserName")), platform::Settings::defaultUserName());
    EXPECT_EQ(users.text(QStringLiteral("UserFullName")), platform::Settings::defaultUserName());
    EXPECT_EQ(users.text(QStringLiteral("UserPosition")), QStringLiteral("SUPER USER"));
    const QString stored = users.text(QStringLiteral("Password"));
    // The password is stored as a hash, so it can only be checked through verifyPassword, not by
    // comparing texts.
    EXPECT_NE(stored, platform::Settings::defaultPassword());
    EXPECT_TRUE(data::isPasswordHash(stored));
    EXPECT_TRUE(data::verifyPassword(platform::Settings::defaultPassword(), stored));

    // The start screen finds it by its file.
    auto *start = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_EQ(start->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(start->LV1->topLevelItem(0)->text(0), QStringLiteral("Star Wash Pvt. Ltd."));
    EXPECT_EQ(start->LV1->topLevelItem(0)->text(3),
              yearStart.toString(QStringLiteral("dd-MM-yyyy")));
}

// A new company's year is the financial year (1 April to 31 March) that holds the day.
TEST(CreationYear, TheFinancialYearHoldingTheDay)
{
    // The rows sit on the edges of the year: its first day, its last day, a leap day and New
    // Year's Day. For example 31-03-2027 still belongs to the year from 01-04-2026, whereas
    // 01-04-2026 already opens it.
    const struct
    {
        QDate day, start, end;
    } cases[] = {
        {QDate(2026, 12, 15), QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {QDate(2026, 4, 1), QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {QDate(2027, 3, 31), QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {QDate(2028, 2, 29), QDate(2027, 4, 1), QDate(2028, 3, 31)},
        {QDate(2027, 1, 1), QDate(2026, 4, 1), QDate(2027, 3, 31)},
    };
    for (const auto &c : cases) {
        const companies::YearBounds year = companies::financialYearHolding(c.day);
        EXPECT_EQ(year.start, c.start) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(year.end, c.end) << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Creation, AChangedUserGetsTwoParagraphsAndTheNextNumber)
{
    // A relative data path is taken from the application folder, so "Data" means the folder of
    // that name inside it. Data 1 is made beforehand to force the search on to the next free
    // number.
    setDataPath(QStringLiteral("Data"));
    QDir().mkpath(app.path(QStringLiteral("Data/Data 1")));
    test::DialogScript dialogs;
    auto *w = openWindow<frmCreateCompany>("frmCreateCompany");
    EXPECT_EQ(w->lblPath->text(), QStringLiteral("Current Database Path = ") +
                                      QDir::toNativeSeparators(app.path(QStringLiteral("Data"))));
    // A name typed wholly in capitals is kept as it is, unlike the small letters in the creation
    // test above.
    QTest::keyClicks(w->txtCompanyName, QStringLiteral("CITY CLEANERS"));
    QTest::keyClick(w->txtCompanyName, Qt::Key_Return);
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("CITY CLEANERS"));
    w->txtUserName->setText(QStringLiteral("owner"));
    w->txtPassword->setText(QStringLiteral("Secret7"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 1);
    // The paragraph that names the default user and password is left out, since this company's
    // user was given another name and password.
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New Company has been successfully created.\n\nIn "
                                                 "the next screen you will be prompted to login "
                                                 "to the company"));
    // "Data": the folder number moves past Data 1, the company number stays 1.
    EXPECT_EQ(data::DataPath, app.path(QStringLiteral("Data/Data 2")));
    EXPECT_EQ(listRows().id(QStringLiteral("CompanyID")), 1);
    const db::Recordset users = data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Users"));
    EXPECT_TRUE(
        data::verifyPassword(QStringLiteral("Secret7"), users.text(QStringLiteral("Password"))));
}

TEST_F(Creation, CompanyFoldersFollowTheDataPath)
{
    const QString A = platform::appFolder();
    const QString shop = app.path(QStringLiteral("Shop"));
    // These folders occupy numbers under three different roots, so each case below has to step
    // over what its own root holds.
    QDir().mkpath(shop + QStringLiteral("/Data 5"));
    QDir().mkpath(A + QStringLiteral("/Data/Data 3"));
    QDir().mkpath(A + QStringLiteral("/Data/Data 4"));
    QDir().mkpath(A + QStringLiteral("/Data 7"));

    // Each row gives a root and a wanted company number. Under "Data" with 3, folders 3 and 4 are
    // taken, so Data 5 is made but the company number stays 3. Under the absolute path, 5 is taken
    // and both become 6. With an empty root and 7, both ways make Data 8, but creation numbers the
    // company 8 and a restore keeps 7.
    const struct
    {
        bool restore;
        QString root;
        int number;
        QString folder;
        int expectedNumber;
    } cases[] = {
        {false, QStringLiteral("Data"), 3, A + QStringLiteral("/Data/Data 5"), 3},
        {false, shop, 5, shop + QStringLiteral("/Data 6"), 6},
        {false, QString(), 7, A + QStringLiteral("/Data 8"), 8},
        {false, QStringLiteral("data"), 2, A + QStringLiteral("/data/Data 2"), 2},
        {true, QStringLiteral("Data"), 3, A + QStringLiteral("/Data/Data 5"), 3},
        {true, shop, 5, shop + QStringLiteral("/Data 6"), 6},
        {true, QString(), 7, A + QStringLiteral("/Data 8"), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.root + QStringLiteral(" restore=%1").arg(c.restore)).toStdString());
        const companies::NewCompanyFolder made =
            c.restore ? companies::makeRestoreFolder(c.root, c.number)
                      : companies::makeCreationFolder(c.root, c.number);
        EXPECT_EQ(made.folder, c.folder);
        EXPECT_EQ(made.companyNumber, c.expectedNumber);
        // What creation's window names as the data path is where the folder was made.
        if (!c.restore) {
            EXPECT_EQ(QFileInfo(made.folder).path(), companies::creationRoot(c.root));
        }
        EXPECT_TRUE(QFileInfo(made.folder).isDir());
        // The folder is removed before the next row, because later rows expect the same numbers to
        // be free: Data 5 is expected once from creation and once from a restore.
        made.remove();
        EXPECT_FALSE(QFileInfo::exists(made.folder));
    }
    // A missing "Data" base is made, and taken away again with the company folder.
    QDir(A + QStringLiteral("/Data")).removeRecursively();
    const companies::NewCompanyFolder made =
        companies::makeCreationFolder(QStringLiteral("Data"), 1);
    EXPECT_EQ(made.folder, A + QStringLiteral("/Data/Data 1"));
    // This call made the base folder as well, so remove() takes both away. In the loop above the
    // base already held other folders and had to stay.
    made.remove();
    EXPECT_FALSE(QFileInfo::exists(A + QStringLiteral("/Data")));

    // A root whose parent does not exist makes nothing.
    for (bool restore : {false, true}) {
        try {
            // The results are dropped because both calls are expected to throw. Only the last
            // folder of a root may be missing: here "No" is absent too, and it must not be made on
            // the way to "No/Such".
            restore ? companies::makeRestoreFolder(app.path(QStringLiteral("No/Such")), 1)
                    : companies::makeCreationFolder(app.path(QStringLiteral("No/Such")), 1);
            ADD_FAILURE() << "no error";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.number(), 76);
        }
        EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("No"))));
    }
}

TEST_F(Creation, AFailedCreationLeavesNoHalfMadeCompany)
{
    test::DialogScript dialogs;
    auto *w = openWindow<frmCreateCompany>("frmCreateCompany");
    w->txtCompanyName->setText(QStringLiteral("Alpha"));

    // A missing template is found before any folder is made.
    const QString templ = data::templateFile();
    // The good template is kept in memory so that the retry at the end can put it back.
    const QByteArray good = fileBytes(templ);
    QFile::remove(templ);
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("mstdb.mst File does not exist at \n") +
                                      QDir::toNativeSeparators(templ));
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Data 1"))));

    // A template that is no database fails after the copy: the folder goes again.
    QFile bad(templ);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file exists, so the first check passes and the copy is made; only opening the copy as a
    // database fails. That puts the failure at a point where there is already a folder to take
    // away.
    bad.write(QByteArray(4096, 'z'));
    bad.close();
    // A recognisable path is set so that a failed creation can be seen to leave DataPath as it was
    // before, not pointing at the removed folder.
    data::DataPath = QStringLiteral("/previous");
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : 3031")));
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Data 1"))));
    EXPECT_EQ(data::DataPath, QStringLiteral("/previous"));
    EXPECT_EQ(listRows().recordCount(), 0);
    EXPECT_EQ(loginsOpened, 0);

    // The retry makes Data 1 at the top, not inside a half-made folder.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write(good);
    bad.close();
    // The same window is used again with the name still in it, so a failure must leave it open and
    // ready for another try.
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Company Created Successfully"));
    EXPECT_EQ(data::DataPath, app.path(QStringLiteral("Data 1")));
    EXPECT_EQ(listRows().recordCount(), 1);
    EXPECT_EQ(loginsOpened, 1);
}

TEST_F(Creation, TheFieldsCheckAndHelpAsTheyAreTyped)
{
    test::DialogScript dialogs;
    auto *w = openWindow<frmCreateCompany>("frmCreateCompany");
    // The label under the mobile number follows the keyboard focus, and focus events only arrive
    // reliably in an active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Each row leaves one required field empty and fills the other two, so the message can only
    // come from that field.
    const struct
    {
        QString name, user, password, message;
    } checks[] = {
        {QString(), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("Fill up Company Name")},
        {QStringLiteral("A"), QString(), QStringLiteral("1"), QStringLiteral("Fill up user name.")},
        {QStringLiteral("A"), QStringLiteral("1"), QString(), QStringLiteral("Fill up Password.")},
    };
    for (const auto &c : checks) {
        w->txtCompanyName->setText(c.name);
        w->txtUserName->setText(c.user);
        w->txtPassword->setText(c.password);
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(dialogs.shown.last().icon, ui::Icon::Information);
    }
    EXPECT_EQ(listRows().recordCount(), 0);

    // The start date carries the end date's year along.
    w->dtpStartDate->setDate(QDate(2021, 7, 15));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2022, 3, 31));

    // A state code typed already stays.
    w->txtSubName->setText(QStringLiteral("99"));
    // Return still corrects the spelling to the list's, but the code is filled in only when its
    // box is empty, so 99 is not replaced.
    w->cboState->setEditText(QStringLiteral("kerala"));
    QTest::keyClick(w->cboState, Qt::Key_Return);
    EXPECT_EQ(w->cboState->currentText(), QStringLiteral("Kerala"));
    EXPECT_EQ(w->txtSubName->text(), QStringLiteral("99"));

    // The character count under the mobile number.
    w->txtMobile->setFocus();
    QTest::keyClicks(w->txtMobile, QStringLiteral("98765"));
    EXPECT_TRUE(w->lblTip->isVisible());
    EXPECT_EQ(w->lblTip->text(), QStringLiteral("No. of Characters = 5"));
    w->txtEmail->setFocus();
    EXPECT_FALSE(w->lblTip->isVisible());

    // The password shows plainly until a key is released in it.
    EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Normal);
    // keyClick sends both the press and the release, and it is the release that hides the text.
    QTest::keyClick(w->txtPassword, Qt::Key_X);
    EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);

    // Close in creation mode brings a fresh start screen back and writes nothing.
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    settle();
    EXPECT_NE(ui::openSingleWindow(QStringLiteral("frmCompanyMaster")), nullptr);
    EXPECT_EQ(listRows().recordCount(), 0);
}

TEST_F(Creation, DetailsModeEditsTheOpenCompanysRow)
{
    app.createCompany(1);
    // The Null and filled columns each have a purpose: a Null City must show as empty, a Null
    // CountryIndex must fall back to entry 95, the filled InstalledBy must be locked while its
    // empty mobile number stays open, and Area must come through the save unchanged.
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Company (CompanyName, City, InstalledBy, "
                       "CountryIndex, Area) VALUES ('Alpha', NULL, 'Ravi', NULL, 'Kothrud')"));
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO FinancialYear VALUES ('2024-04-01', '2025-03-31')"));
    test::DialogScript dialogs;
    QPointer<frmCreateCompany> w =
        qobject_cast<frmCreateCompany *>(companies::showCompanyDetails());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save Company Info"));
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(w->fraSuperUser->isVisibleTo(w));
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(w->txtCity->text(), QString());
    EXPECT_TRUE(w->txtInstalledBy->isReadOnly());
    EXPECT_FALSE(w->txtInstalledByMobile->isReadOnly());
    EXPECT_EQ(w->cboCountry->currentIndex(), 95);
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2025, 3, 31));
    EXPECT_EQ(w->lblPath->text(),
              QStringLiteral("Data Stored at : ") + QDir::toNativeSeparators(data::DataPath));

    w->txtCompanyName->setText(QStringLiteral("Alpha Fabricare"));
    w->txtInstalledByMobile->setText(QStringLiteral("9000000001"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Company Info Saved successfully"));
    EXPECT_TRUE(w.isNull());
    const db::Recordset company =
        data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Company"));
    ASSERT_EQ(company.recordCount(), 1);
    EXPECT_EQ(company.text(QStringLiteral("CompanyName")), QStringLiteral("Alpha Fabricare"));
    EXPECT_FALSE(company.isNull(QStringLiteral("City"))); // Null comes back as empty text
    EXPECT_EQ(company.text(QStringLiteral("Area")), QStringLiteral("Kothrud"));
    // The stored country was Null, so the save writes the parts of the entry the window fell back
    // to.
    EXPECT_EQ(company.text(QStringLiteral("ISDCode")), QStringLiteral("India  "));
    EXPECT_EQ(company.text(QStringLiteral("InstalledByMobile")), QStringLiteral("9000000001"));
    // Saving details neither adds a user nor enters the company in the list; those steps belong to
    // creation alone.
    EXPECT_EQ(data::OpenCompanyRecordset(QStringLiteral("SELECT count(*) AS n FROM Users"))
                  .number(QStringLiteral("n")),
              0);
    EXPECT_EQ(listRows().recordCount(), 0);

    // Next time the stored contact shows locked; Close writes nothing and shows no start screen.
    w = qobject_cast<frmCreateCompany *>(companies::showCompanyDetails());
    // The mobile number saved a moment ago is now a stored contact, so its box is locked as
    // InstalledBy was the first time.
    EXPECT_TRUE(w->txtInstalledByMobile->isReadOnly());
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    settle();
    EXPECT_EQ(ui::openSingleWindow(QStringLiteral("frmCompanyMaster")), nullptr);
}

// Company Info whose right was taken away while its window stood open is not saved, and the
// window says why in the right's words.
TEST_F(Creation, CompanyInfoSavedAfterItsRightWasTakenAwayIsRefused)
{
    app.createCompany(1);
    data::ExecuteOnCompany(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Alpha')"));
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO FinancialYear VALUES ('2024-04-01', '2025-03-31')"));
    data::CurrentUserPosition = QStringLiteral("Clerk");
    // The position is a global that other tests would inherit. The guard clears it even when an
    // ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { data::CurrentUserPosition.clear(); });
    test::DialogScript dialogs;
    QPointer<frmCreateCompany> w =
        qobject_cast<frmCreateCompany *>(companies::showCompanyDetails());
    ASSERT_TRUE(w);
    w->txtCompanyName->setText(QStringLiteral("Alpha Fabricare"));
    // The right is withdrawn after the window has opened, so the refusal can only come from a
    // check made at the time of saving.
    data::ExecuteOnCompany(QStringLiteral("INSERT INTO UserProfile (Position, Entry, View) "
                                          "VALUES ('Clerk', 'My Info', 'N')"));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    settle();
    // The whole list of texts is compared, so a success message shown after the refusal would fail
    // the test too.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("You are not allowed to change Company Info.")});
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(data::CompanyField(QStringLiteral("CompanyName")).toString(),
              QStringLiteral("Alpha"));
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    settle();
}

// The financial year's date boxes take a date as every date box does: typed with dashes or as
// digits alone; the start date carries the end date's year along.
TEST_F(Creation, TheYearsDatesTakeDatesTypedWithDashesOrDigitsAlone)
{
    test::DialogScript dialogs;
    QPointer<frmCreateCompany> w = startCreation(dialogs);
    ASSERT_TRUE(w);
    showActive(w);
    // The rows build on each other in one window. The second sets the start to 01-04-2025, and the
    // third changes the end alone and expects that start to stand. This leaves a span of two years
    // without a message, since the length is not checked while dates are typed.
    const struct
    {
        QDateEdit *frmCreateCompany::*box;
        const char *typed;
        QDate start, end;
    } cases[] = {
        {&frmCreateCompany::dtpStartDate, "01-04-2026", QDate(2026, 4, 1), QDate(2027, 3, 31)},
        {&frmCreateCompany::dtpStartDate, "01042025", QDate(2025, 4, 1), QDate(2026, 3, 31)},
        {&frmCreateCompany::dtpEndDate, "31-03-2027", QDate(2025, 4, 1), QDate(2027, 3, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // QPointer has no ->* operator, so the raw pointer is taken to reach the box through the
        // pointer to member.
        QDateEdit *box = w.data()->*c.box;
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QLatin1String(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(w->dtpStartDate->date(), c.start);
        EXPECT_EQ(w->dtpEndDate->date(), c.end);
    }
    EXPECT_EQ(dialogs.count(), 0);
}

// A financial year closes after it starts and at most 12 months on; otherwise Create and
// Save refuse with the focus on the closing date, and nothing is made or written.
TEST_F(Creation, AYearClosingBeforeItStartsOrPastTwelveMonthsIsRefused)
{
    // The limits are an end later than the start and no later than 12 months on, so a year from
    // 01-01-2025 may close by 31-12-2025. A start on 29-02-2024 may close on 28-02-2025, a day
    // later than addYears(1).addDays(-1) would give in Qt, because addYears already falls back to
    // 28 February.
    const struct
    {
        QDate start, end;
        const char *refusal; // nullptr: a year
    } years[] = {
        {QDate(2025, 4, 1), QDate(2026, 3, 31), nullptr},
        {QDate(2025, 1, 1), QDate(2025, 12, 31), nullptr},
        {QDate(2024, 2, 29), QDate(2025, 2, 28), nullptr},
        {QDate(2025, 4, 1), QDate(2025, 9, 30), nullptr},
        {QDate(2026, 4, 1), QDate(2026, 3, 31),
         "The financial year must close after it starts (01-04-2026)."},
        {QDate(2026, 4, 1), QDate(2026, 4, 1),
         "The financial year must close after it starts (01-04-2026)."},
        {QDate(2025, 1, 1), QDate(2026, 3, 31),
         "A financial year is at most 12 months: starting on 01-01-2025, it closes by "
         "31-12-2025."},
        {QDate(2024, 2, 29), QDate(2025, 3, 1),
         "A financial year is at most 12 months: starting on 29-02-2024, it closes by "
         "28-02-2025."},
    };
    for (const auto &y : years) {
        SCOPED_TRACE(y.end.toString().toStdString());
        try {
            companies::checkFinancialYear(y.start, y.end);
            // Both outcomes are checked: a year that should be refused but passes fails here, and
            // a good year that is refused fails in the handler, where its text is compared with an
            // empty one.
            EXPECT_EQ(y.refusal, nullptr);
        } catch (const platform::Refusal &refusal) {
            EXPECT_EQ(refusal.text, QString::fromLatin1(y.refusal ? y.refusal : ""));
        }
    }

    test::DialogScript dialogs;
    QPointer<frmCreateCompany> w = startCreation(dialogs);
    ASSERT_TRUE(w);
    showActive(w);
    w->txtCompanyName->setText(QStringLiteral("Alpha"));
    // The picks are by position: row 4 closes before it starts and row 6 runs past 12 months. Both
    // carry a refusal text, which the comparison below needs, so rows added above them would shift
    // the choice.
    for (const auto &y : {years[4], years[6]}) {
        // The start has to be set first, because changing it moves the end date's year; the other
        // order would overwrite the end under test.
        w->dtpStartDate->setDate(y.start);
        w->dtpEndDate->setDate(y.end);
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        settle();
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(dialogs.lastText(), QString::fromLatin1(y.refusal));
        EXPECT_EQ(QApplication::focusWidget(), w->dtpEndDate);
    }
    EXPECT_EQ(listRows().recordCount(), 0);
    // The creation window is closed before Company Details is opened, as both use the same window
    // class.
    ui::closeWindow(w);
    settle();

    // Company Details likewise.
    app.createCompany(1);
    data::ExecuteOnCompany(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Alpha')"));
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO FinancialYear VALUES ('2024-04-01', '2025-03-31')"));
    w = qobject_cast<frmCreateCompany *>(companies::showCompanyDetails());
    ASSERT_TRUE(w);
    // 01-04-2025 is one day past the last allowed closing date for a year that starts on
    // 01-04-2024.
    w->dtpEndDate->setDate(QDate(2025, 4, 1));
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    settle();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("A financial year is at most 12 months: starting "
                                                 "on 01-04-2024, it closes by 31-03-2025."));
    // The date is read back from the database, since the box still shows the refused one.
    EXPECT_EQ(data::OpenCompanyRecordset(QStringLiteral("SELECT EndDate FROM FinancialYear"))
                  .date(QStringLiteral("EndDate")),
              QDate(2025, 3, 31));
    ui::closeWindow(w);
    settle();
}
