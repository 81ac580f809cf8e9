/*
 * Signs users in through the login window, or asks shell::findUser directly, and checks what is
 * left behind: the current-user globals, the Login table, the main caption, the ribbon and the
 * day's backup. The fixture seeds one company, one financial year and one super user before it
 * opens the window, and signIn types into that window. A successful sign-in closes the window by a
 * deferred delete, so tests send those events before they expect the pointer to be null.
 * DialogScript counts the messages from its creation on, so it stands before the step that raises
 * them. The backup runs on its own thread: tests wait for it, then process events so that its
 * result reaches the status line.
 */
#include "ShellFixture.h"

#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Passwords.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/ui/Idle.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Ribbon.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/SignIn.h"
#include "shell/frmLogin.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace test;

namespace {

class Login : public ShellTest
{
protected:
    // The order counts: the window shows data of the company as it opens, so the rows must be in
    // place first, and the main window must exist to hold it. The admin is the first user added,
    // and later tests rely on his UserID being 1. A failed ASSERT here keeps the test body from
    // running with a null window.
    void SetUp() override
    {
        ShellTest::SetUp();
        data::ExecuteOnCompany(QStringLiteral("DELETE FROM Company"));
        // InstalledBy and InstalledByMobile are the two texts the login window shows in lblH1 and
        // lblH2; name and city go into the caption.
        data::ExecuteOnCompany(
            QStringLiteral("INSERT INTO Company (CompanyName, City, InstalledBy, "
                           "InstalledByMobile) VALUES ('Fresh Wash', 'Pune', 'Asha', '98200')"));
        data::ExecuteOnCompany(QStringLiteral("DELETE FROM FinancialYear"));
        data::ExecuteOnCompany(
            QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
            {QDate(2024, 4, 1), QDate(2025, 3, 31)});
        addUser(QStringLiteral("admin"), QStringLiteral("Secret"), shell::SuperUser);
        createMain();
        login = qobject_cast<shell::frmLogin *>(ui::openWindow(QStringLiteral("frmLogin")));
        ASSERT_NE(login, nullptr);
    }

    // Types into the boxes as a user would, so the key handling of the window is exercised as
    // well. The window must be open: after a successful sign-in, a test has to open another and
    // assign it to login before calling this again.
    void signIn(const QString &name, const QString &password)
    {
        QTest::mouseClick(login->txtUserName, Qt::LeftButton);
        // The boxes start out with an initial text. Selecting it lets the first key replace it; an
        // empty string sends no key at all, so that case needs clear() or the initial text would
        // be taken as the entry.
        login->txtUserName->selectAll();
        if (name.isEmpty())
            login->txtUserName->clear();
        else
            QTest::keyClicks(login->txtUserName, name);
        login->txtPassword->selectAll();
        if (password.isEmpty())
            login->txtPassword->clear();
        else
            QTest::keyClicks(login->txtPassword, password);
        QTest::mouseClick(login->cmdLogin, Qt::LeftButton);
    }

    // Counts the sign-ins of all users together, so 0 after a refusal means that nothing was
    // recorded for anybody.
    int loginRows()
    {
        return data::CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Login")).toInt();
    }

    // Turns null by itself when the window is destroyed, which is how the tests tell a closed
    // window from one still waiting for input.
    QPointer<shell::frmLogin> login;
};

} // namespace

TEST_F(Login, GoodSignInRecordsItAndLeavesTheUserAtTheRibbon)
{
    EXPECT_EQ(login->lblH1->text(), QStringLiteral("Asha"));
    EXPECT_EQ(login->lblH2->text(), QStringLiteral("98200"));
    EXPECT_EQ(login->txtPassword->echoMode(), QLineEdit::Normal); // the hint shows in clear
    // A row numbered 4 is there beforehand, so the sign-in has to write 5. A number taken from the
    // count of rows would give 2 instead.
    data::ExecuteOnCompany(QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (4, 0)"));

    // Both entries differ in case from the stored "admin" and "Secret" and must still match. The
    // caption below shows ADMIN, the name as typed, not as stored.
    signIn(QStringLiteral("ADMIN"), QStringLiteral("secret"));
    // No event loop runs in the test, and a deferred delete waits for one, so it is sent by hand.
    // Without this the window would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(login.isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty()); // its frame went with it
    EXPECT_EQ(data::CurrentUserPosition, shell::SuperUser);
    EXPECT_EQ(data::CurrentUserID, 1);
    const QString expected =
        shell::programFileName() +
        QStringLiteral(" #200127    [Fresh Wash, Pune] [FY = 01-04-24 to 31-03-25] User=ADMIN "
                       "[SUPER USER]  @") +
        QDir::toNativeSeparators(company);
    EXPECT_EQ(main->windowTitle(), expected);
    const db::Recordset rows = data::OpenCompanyRecordset(
        QStringLiteral("SELECT LoginNo, UserID, LoginTime FROM Login ORDER BY LoginNo"));
    // Stops here on a wrong count, because the checks below read the second row. Sorted by
    // LoginNo, that is the new one, behind the seeded 4.
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.at(1, QStringLiteral("LoginNo")).toInt(), 5);
    EXPECT_EQ(rows.at(1, QStringLiteral("UserID")).toInt(), 1);
    EXPECT_LT(db::variantDateTime(rows.at(1, QStringLiteral("LoginTime")))
                  .secsTo(QDateTime::currentDateTime()),
              60);
    EXPECT_TRUE(main->ACPRibbon2->isVisible());
    EXPECT_NE(main->ACPRibbon2->button(QStringLiteral("7")), nullptr); // Profile: SUPER USER
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuClose"))->isEnabled());
}

TEST_F(Login, FailedAttemptsSayWhyAndChangeNothing)
{
    struct Case
    {
        QString name, password, message;
    };
    // The name is checked before the password, so two empty boxes give "Invalid User Name". A
    // wrong password and an unknown name give the same "Access Denied!", which does not tell which
    // of the two was wrong. Names holding quotes and SQL words must be compared as plain text and
    // match nobody.
    const QList<Case> cases = {
        {QString(), QStringLiteral("x"), QStringLiteral("Invalid User Name")},
        {QString(), QString(), QStringLiteral("Invalid User Name")},
        {QStringLiteral("admin"), QString(), QStringLiteral("Invalid Password")},
        {QStringLiteral("admin"), QStringLiteral("wrong"), QStringLiteral("Access Denied!")},
        {QStringLiteral("nobody"), QStringLiteral("Secret"), QStringLiteral("Access Denied!")},
        {QStringLiteral("' OR 1=1 --"), QStringLiteral("x"), QStringLiteral("Access Denied!")},
        {QStringLiteral("admin' OR '1'='1"), QStringLiteral("Secret"),
         QStringLiteral("Access Denied!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.password.toStdString());
        // Made anew in each turn, so the count starts at zero and one message per attempt can be
        // asserted.
        DialogScript dialogs;
        signIn(c.name, c.password);
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(dialogs.shown[0].icon, c.message == QLatin1String("Access Denied!")
                                             ? ui::Icon::Exclamation
                                             : ui::Icon::None);
        // The next turn types into the same window, so the test cannot go on once a refusal has
        // closed it.
        ASSERT_FALSE(login.isNull());
        EXPECT_TRUE(login->isVisible());
    }
    EXPECT_EQ(loginRows(), 0);
    EXPECT_FALSE(main->ACPRibbon2->isVisible());
    EXPECT_TRUE(data::CurrentUserPosition != shell::SuperUser);
}

// Compares the number of password derivations, not the time taken, which would vary from run to
// run. An unknown name has no stored password to check, yet must cost one derivation too, so that
// the answer comes no sooner than for a known name.
TEST_F(Login, AnUnknownNameCostsTheSamePasswordCheckAsAKnownOne)
{
    for (const QString &name : {QStringLiteral("admin"), QStringLiteral("nobody")}) {
        SCOPED_TRACE(name.toStdString());
        // The counter runs on through the whole process, so it is read again before each call and
        // just the difference is checked.
        const quint64 before = data::passwordDerivations();
        EXPECT_FALSE(shell::findUser(name, QStringLiteral("wrong")).has_value());
        EXPECT_EQ(data::passwordDerivations(), before + 1);
    }
}

TEST_F(Login, NamesMatchRegardlessOfCaseInAnyScript)
{
    addUser(QStringLiteral("élodie"), QStringLiteral("Zoë"), shell::SuperUser);
    // Folding ASCII letters alone would leave É and é different, and the user would not be found.
    // The name returned is the stored spelling, not the typed one.
    const std::optional<shell::SignedInUser> user =
        shell::findUser(QStringLiteral("ÉLODIE"), QStringLiteral("ZOË"));
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->userName, QStringLiteral("élodie"));
}

// Blanks typed around the name are no part of it, and a user stored with a blank at the end of
// his name before names were trimmed signs in with the name as it is shown.
TEST_F(Login, TheNameTypedIsReadWithoutBlanksAtItsEnds)
{
    addUser(QStringLiteral("ravi "), QStringLiteral("pw"), shell::SuperUser);
    // Blanks are dropped from both sides for the comparison, and a tab counts as one: " RAVI  "
    // and the stored "ravi " both come down to the same name. What comes back is the name as
    // stored, so the last two cases expect the blank at its end.
    const struct
    {
        const char *typed, *password, *user;
    } cases[] = {
        {" admin", "Secret", "admin"},
        {"ADMIN\t ", "Secret", "admin"},
        {"ravi", "pw", "ravi "},
        {" RAVI  ", "pw", "ravi "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto user = shell::findUser(QLatin1String(c.typed), QLatin1String(c.password));
        ASSERT_TRUE(user.has_value());
        EXPECT_EQ(user->userName, QLatin1String(c.user));
    }

    // The same through the window: "  admin " is shown in the caption as admin, without its
    // blanks.
    signIn(QStringLiteral("  admin "), QStringLiteral("Secret"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(login.isNull());
    EXPECT_EQ(data::CurrentUserID, 1);
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral(" User=admin [SUPER USER] ")))
        << main->windowTitle().toStdString();
}

TEST_F(Login, PlainStoredPasswordSignsInAndIsReplacedByItsHash)
{
    // The last argument stores the password as plain text instead of a hash. The typed PASS1 must
    // match Pass1 regardless of case before the hash takes its place.
    addUser(QStringLiteral("Ravi"), QStringLiteral("Pass1"), QStringLiteral("COUNTER"), false);
    // Without this row the position COUNTER would not exist and the user would be refused, as the
    // test on a missing position shows.
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, 'COUNTER')"));
    signIn(QStringLiteral("ravi"), QStringLiteral("PASS1"));
    EXPECT_EQ(data::CurrentUserPosition, QStringLiteral("COUNTER"));
    // The admin of the fixture has UserID 1, so Ravi is 2.
    const QString stored =
        data::CompanyDb()
            .scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = 2"))
            .toString();
    EXPECT_TRUE(data::isPasswordHash(stored));
    EXPECT_EQ(main->ACPRibbon2->button(QStringLiteral("7")), nullptr);
}

// A user whose position was deleted (an older file could hold one) would have every right: he is
// not signed in, and told to ask the super user, who always signs in and gives him another.
TEST_F(Login, AUserOnAPositionNoLongerThereIsRefusedAndTheSuperUserSignsIn)
{
    // No Position row is added for CASHIER, which makes it a deleted position. The name and
    // password are right, so the refusal can come from the position alone.
    addUser(QStringLiteral("ravi"), QStringLiteral("pw"), QStringLiteral("CASHIER"));
    DialogScript dialogs;
    signIn(QStringLiteral("ravi"), QStringLiteral("pw"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "Your position CASHIER no longer exists: ask the super user.")});
    EXPECT_FALSE(login.isNull());
    EXPECT_EQ(loginRows(), 0);
    EXPECT_NE(data::CurrentUserPosition, QStringLiteral("CASHIER"));
    EXPECT_FALSE(main->ACPRibbon2->isVisible());

    // Uses the window the refusal left open. SUPER USER has no Position row in this test either
    // and is let in without one; the message count stays at 1, so this sign-in raised none.
    signIn(QStringLiteral("admin"), QStringLiteral("Secret"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(login.isNull());
    EXPECT_EQ(data::CurrentUserPosition, shell::SuperUser);
    EXPECT_EQ(loginRows(), 1);
}

TEST_F(Login, AUserWithoutPositionIsReportedAndNotSignedIn)
{
    // A null position is another case than a missing one: there is no name to put into a message,
    // so it ends in a numbered error. The password is right, and still no Login row may be
    // written.
    addUser(QStringLiteral("ghost"), QStringLiteral("x"), QVariant());
    DialogScript dialogs;
    signIn(QStringLiteral("ghost"), QStringLiteral("x"));
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 94\n")));
    EXPECT_FALSE(login.isNull());
    EXPECT_EQ(loginRows(), 0);
    EXPECT_FALSE(main->ACPRibbon2->isVisible());
}

TEST_F(Login, EscapeClosesAnOpenFormFirstThenCancelsTheLogin)
{
    // Puts the main window into the state of an open company, so the checks below can see that
    // cancelling takes it back.
    main->ShowCompanyOpenState();
    login->cmdPostFree_Click();
    QTest::keyClick(login->txtUserName, Qt::Key_Escape);
    // isHidden() tells whether the frame itself was hidden, whatever the state of its parents. The
    // first Escape must stop there and leave both the window and the company open.
    EXPECT_TRUE(login->fraJob->isHidden());
    ASSERT_FALSE(login.isNull());
    EXPECT_TRUE(data::isCompanyDatabaseOpen());
    QTest::keyClick(login->txtUserName, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(login.isNull());
    EXPECT_FALSE(main->ACPRibbon2->isVisible());
    EXPECT_EQ(main->windowTitle(), shell::programFileName());
    // Nobody signed in: the company is let go and the start screen is in front again.
    EXPECT_FALSE(data::isCompanyDatabaseOpen());
    QMdiSubWindow *front = main->mdiArea->activeSubWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->widget()->objectName(), QStringLiteral("frmCompanyMaster"));
}

TEST_F(Login, EnterMovesOnAndThePasswordIsMaskedOnceTyped)
{
    login->txtUserName->setFocus();
    QTest::keyClick(login->txtUserName, Qt::Key_Return);
    EXPECT_TRUE(login->txtPassword->hasFocus());
    // The quote and the hash sign are dropped as they are typed, so a'#b ends up as ab. endsWith
    // leaves open whether the initial text was replaced or is still in front.
    QTest::keyClicks(login->txtPassword, QStringLiteral("a'#b"));
    EXPECT_EQ(login->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(login->txtPassword->text().endsWith(QStringLiteral("ab")));
}

TEST_F(Login, AClickIntoABoxStillHoldingItsInitialTextLetsTypingReplaceIt)
{
    login->show();
    // Focus and selection depend on the window being active, so the test waits for that before it
    // clicks.
    QApplication::setActiveWindow(login->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(login->window()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(login->txtUserName->hasFocus());
    // The name box has the focus when the window opens: a click there drops its selection
    // unless the box selects its initial text again; the password box takes the focus by it.
    for (QLineEdit *box : {login->txtUserName, login->txtPassword}) {
        const QString initial = box->text();
        // The click lands 4 pixels from the right edge, behind a short text. If the box did not
        // select its text again, the cursor would stand at the end and the letters would be added
        // to the initial text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClicks(box, QStringLiteral("admin"));
        EXPECT_EQ(box->text(), QStringLiteral("admin")) << qPrintable(initial);
    }
    // Once something else is typed, a click into the box with the focus places the cursor.
    QTest::mouseClick(login->txtPassword, Qt::LeftButton, {},
                      QPoint(login->txtPassword->width() - 4, login->txtPassword->height() / 2));
    QCoreApplication::processEvents();
    QTest::keyClicks(login->txtPassword, QStringLiteral("1"));
    // Selecting the text again here would have left just "1".
    EXPECT_EQ(login->txtPassword->text(), QStringLiteral("admin1"));
}

TEST_F(Login, CaptionOfACompanyWithoutCityOrYear)
{
    // Only the name is set. An empty city still leaves its comma, and dates that are not set are
    // printed as 30-12-99 instead of being left out.
    shell::CompanyHeading heading;
    heading.companyName = QStringLiteral("Fresh Wash");
    EXPECT_EQ(shell::signedInCaption(heading, QStringLiteral("u"), QStringLiteral("P"),
                                     QStringLiteral("D")),
              shell::programFileName() +
                  QStringLiteral(" #200127    [Fresh Wash, ] [FY = 30-12-99 to 30-12-99] "
                                 "User=u [P]  @D"));
}

// The login window shows the tutorial tab kept in the company and writes nothing (an opening
// whose sign-in is cancelled saves nothing); the sign-in moves it on for the next opening.
TEST_F(Login, EachSignInAdvancesTheTutorialTabAndAnOpeningAloneWritesNothing)
{
    // Removes the window the fixture opened, since each case below builds its own after the stored
    // tab is set.
    delete login.data();
    struct Case
    {
        QVariant stored;
        int shown, next;
    };
    // Tabs run from 0 to 7 and the next one wraps: 3 leads to 4, 7 leads to 0. Null and 12 name no
    // tab and count as 0, so the next is 1; a plain addition would have turned 12 into 13.
    const Case cases[] = {{QVariant(), 0, 1}, {3, 3, 4}, {7, 7, 0}, {12, 0, 1}};
    const auto storedTab = [] {
        return data::CompanyDb().scalar(
            QStringLiteral("SELECT ON1 FROM Warning WHERE Event = 'Cash Negative'"));
    };
    for (const Case &c : cases) {
        data::ExecuteOnCompany(QStringLiteral("UPDATE Warning SET ON1 = ? WHERE Event = ?"),
                               {c.stored, QStringLiteral("Cash Negative")});
        shell::frmLogin window;
        EXPECT_EQ(window.selectedTab(), c.shown);
        EXPECT_FALSE(window.galleries[c.shown]->isHidden());
        // Compared as text because toInt() gives 0 for null as well: an opening that replaced null
        // with 0 would go unnoticed.
        EXPECT_EQ(storedTab().toString(), c.stored.toString());
        EXPECT_TRUE(window.fraInformation->isHidden());
        // Called directly, without a sign-in in the window, to show that recording the login is
        // what moves the tab on.
        shell::recordLogin(1, QDateTime::currentDateTime());
        EXPECT_EQ(storedTab().toInt(), c.next);
    }
}

// Each sign-in leaves the day's copy of the company in the "Backup" folder, taken beside the
// work: the sign-in is done while the copy still runs, the status line tells how it went,
// and a failure is shown only once the clerk stops typing.
TEST_F(Login, SignInTakesTheDaysBackupBesideTheWorkAndAFailureWaitsForAPause)
{
    // The gate and the idle delay outlast the test, so they are put back even when an ASSERT
    // leaves it early.
    const auto unhook = qScopeGuard([] {
        companies::setDailyBackupGate({});
        ui::setIdleDelayMs(3000);
    });
    // Set by the test and read on the backup's thread, hence atomic.
    std::atomic<bool> release{false};
    // Holds the copy back until the test lets it go, so "still running" can be checked without
    // depending on how fast the copy is. It also gives way when the backup is cancelled, or
    // waiting for that would not end. release stays true afterwards, so the second sign-in passes
    // straight through.
    companies::setDailyBackupGate([&](const std::function<bool()> &cancelled) {
        while (!release && !cancelled())
            QThread::msleep(1);
    });
    signIn(QStringLiteral("admin"), QStringLiteral("Secret"));
    QCoreApplication::processEvents();
    // The deferred delete has not been sent here, so the window may still exist, but must be out
    // of sight.
    EXPECT_TRUE(!login || !login->isVisible());
    EXPECT_TRUE(main->ACPRibbon2->isVisible());
    EXPECT_TRUE(companies::isDailyBackupRunning());
    EXPECT_EQ(main->lblBackup->text(), QStringLiteral("Taking today's backup of Fresh Wash..."));
    release = true;
    // The wait ends the copying; the status line is checked after the events that follow it have
    // been processed.
    companies::waitForDailyBackup();
    QCoreApplication::processEvents();
    const QString expected = companies::dailyBackupFile(
        platform::appPath(QStringLiteral("Backup")), QStringLiteral("Fresh Wash"),
        QFileInfo(company).fileName(), QDate::currentDate());
    EXPECT_EQ(main->lblBackup->text(), QStringLiteral("Today's backup of Fresh Wash is taken: ") +
                                           QFileInfo(expected).fileName());
    EXPECT_EQ(main->lblBackup->toolTip(), QDir::toNativeSeparators(expected));
    EXPECT_TRUE(QFileInfo(expected).isFile()) << expected.toStdString();
    {
        // Opens and reads the copy, since a file that merely exists proves little. The block
        // closes the database again before the folder is removed below, which an open file could
        // prevent.
        auto copy = db::Database::open(expected, platform::Settings::companyPassword());
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                  QStringLiteral("Fresh Wash"));
    }

    // A file where the folder should be: the copy fails, and its box waits while the clerk
    // types.
    QDir(platform::appPath(QStringLiteral("Backup"))).removeRecursively();
    // A plain file of that name keeps the folder from being created, so the copy fails in a way
    // that can be repeated.
    QFile blocker(platform::appPath(QStringLiteral("Backup")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::setIdleDelayMs(1000);
    login = qobject_cast<shell::frmLogin *>(ui::openWindow(QStringLiteral("frmLogin")));
    ASSERT_NE(login, nullptr);
    DialogScript dialogs;
    signIn(QStringLiteral("admin"), QStringLiteral("Secret"));
    QCoreApplication::processEvents();
    companies::waitForDailyBackup();
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        main->lblBackup->text().startsWith(QStringLiteral("Today's backup of Fresh Wash failed: ")))
        << main->lblBackup->text().toStdString();
    // Fifteen keys 100 ms apart take about 1.5 s, longer than the idle delay of 1 s. If the keys
    // did not start the wait afresh, the box would have come up during the loop.
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(main, Qt::Key_A);
        QTest::qWait(100);
    }
    EXPECT_EQ(dialogs.count(), 0);
    // 2.5 s without a key is well past the delay, so the box that was held back must be there now,
    // and just once.
    QTest::qWait(2500);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.shown[0].title.startsWith(QStringLiteral("Info No. : ")));
    // The failed backup must not undo the sign-in.
    EXPECT_EQ(data::CurrentUserPosition, shell::SuperUser);
    EXPECT_TRUE(main->ACPRibbon2->isVisible());
}

// While another program holds the company's backup folder, taking the day's copy, the status
// line says so: not that the copy was taken earlier.
TEST_F(Login, ADaysBackupAnotherProgramIsTakingIsSaidSo)
{
    // Despite its use as a path for mkpath, this is the folder of today's copy; the folder above
    // it belongs to the company and holds the lock file. Creating the inner one creates both.
    const QString weekday =
        QFileInfo(companies::dailyBackupFile(platform::appPath(QStringLiteral("Backup")),
                                             QStringLiteral("Fresh Wash"),
                                             QFileInfo(company).fileName(), QDate::currentDate()))
            .absolutePath();
    ASSERT_TRUE(QDir().mkpath(weekday));
    QLockFile other(
        QDir(QFileInfo(weekday).absolutePath()).filePath(QStringLiteral("~lorvane.lock")));
    // A QLockFile keeps out other lock objects in the same process too, so this one can stand in
    // for another program. A timeout of 0 tries once without waiting.
    ASSERT_TRUE(other.tryLock(0));
    signIn(QStringLiteral("admin"), QStringLiteral("Secret"));
    QCoreApplication::processEvents();
    companies::waitForDailyBackup();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->lblBackup->text(),
              QStringLiteral("Today's backup of Fresh Wash is being taken by another program."));

    // Once the other program lets the folder go, the next sign-in takes the copy.
    other.unlock();
    // The first sign-in closed its window, so another is opened. The refused backup left no copy
    // for today, which is why this sign-in still has one to take.
    login = qobject_cast<shell::frmLogin *>(ui::openWindow(QStringLiteral("frmLogin")));
    ASSERT_NE(login, nullptr);
    signIn(QStringLiteral("admin"), QStringLiteral("Secret"));
    QCoreApplication::processEvents();
    companies::waitForDailyBackup();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->lblBackup->text().startsWith(
        QStringLiteral("Today's backup of Fresh Wash is taken: ")))
        << main->lblBackup->text().toStdString();
}

// A company file whose pages the day's copy cannot read is named damaged at the next pause,
// with the last sound copy: the company's copies are found by its key, so those taken under the
// name it had before it was renamed are named as well.
class LoginDamaged : public Login, public ::testing::WithParamInterface<bool>
{
};

// Takes a sound copy for yesterday, then renames the company if asked, then damages its file. That
// order matters: the copy must be made from the intact file and under the old name.
TEST_P(LoginDamaged, ADamagedCompanyFileIsReportedWithItsLastSoundCopy)
{
    const bool renamed = GetParam();
    const auto unhook = qScopeGuard([] { ui::setIdleDelayMs(3000); });
    // With no delay the box may come up at the first pause, so a short wait is enough at the end.
    ui::setIdleDelayMs(0);
    const QString root = platform::appPath(QStringLiteral("Backup"));
    // The key is the file name, which a rename of the company leaves as it is. That is what leads
    // from the new name to the copy taken under the old one.
    const QString key = QFileInfo(company).fileName();
    const QString sound = companies::takeDailyBackup(company, root, QStringLiteral("Fresh Wash"),
                                                     key, QDate::currentDate().addDays(-1));
    ASSERT_FALSE(sound.isEmpty());
    const QString name =
        renamed ? QStringLiteral("Fresh Wash & Dry") : QStringLiteral("Fresh Wash");
    if (renamed)
        data::ExecuteOnCompany(QStringLiteral("UPDATE Company SET CompanyName = ?"), {name});
    {
        QFile file(data::companyDatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 middle = file.size() / 2;
        file.seek(middle);
        // peek() does not move the position, so the write lands on the byte just read. XOR with a
        // mask other than zero changes whatever value is there, 0x00 to 0x5a for example, while
        // the file keeps its size. Leaving the block closes the file, so the change is written out
        // before the sign-in.
        const char byte = file.peek(1).at(0);
        file.write(QByteArray(1, char(byte ^ 0x5a)));
    }
    DialogScript dialogs;
    signIn(QStringLiteral("admin"), QStringLiteral("Secret"));
    QCoreApplication::processEvents();
    companies::waitForDailyBackup();
    QCoreApplication::processEvents();
    // In the renamed run the message must carry the new name, although the copy it leads to was
    // taken under the old one.
    EXPECT_EQ(main->lblBackup->text(),
              QStringLiteral("The company file of %1 is damaged: today's backup was not "
                             "taken.")
                  .arg(name));
    QTest::qWait(500);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Damaged Company File"));
    const QString text = dialogs.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The company file of %1 is damaged, so "
                                               "today's backup was not taken:\n")
                                    .arg(name)))
        << text.toStdString();
    // sound is the path returned before the damage, so the message has to name that very file. The
    // time behind "written on" is left unchecked because it differs from run to run.
    EXPECT_TRUE(text.contains(QStringLiteral("The last sound copy is\n") +
                              QDir::toNativeSeparators(sound) + QStringLiteral("\nwritten on ")))
        << text.toStdString();
}

// Bool() yields false and true, so the test runs once with the name unchanged and once after the
// rename.
INSTANTIATE_TEST_SUITE_P(BeforeAndAfterARename, LoginDamaged, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Gives the two runs readable names in place of 0 and 1. GoogleTest
                             // accepts letters, digits and underscores here, and the names must
                             // differ.
                             return std::string(info.param ? "Renamed" : "AsNamed");
                         });
