#include "ShellFixture.h"

#include "companies/frmCreateCompany.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/VoucherDispatch.h"
#include "platform/core/AppFolder.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Ribbon.h"
#include "shell/Commands.h"
#include "shell/MdiMain.h"
#include "shell/Windows.h"
#include "support/DialogScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace test;

namespace {

// The loop runs on past the first match, so the last window of that name in childWindows() wins.
// The result is null when none is open, and also when that last one is a real window, since the
// cast to StandIn then fails.
StandIn *lastOpen(shell::MdiMain &main, const QString &name)
{
    StandIn *found = nullptr;
    for (QWidget *w : main.childWindows())
        if (w->objectName() == name)
            found = qobject_cast<StandIn *>(w);
    return found;
}

// The program's own windows wherever they are built; stand-ins only for those still to come.
class RealWindowsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ui::clearWindowRegistry();
        shell::registerAllWindows();
        QStringList missing;
        for (const QString &name : standInNames())
            if (!ui::isWindowRegistered(name))
                missing << name;
        registerStandIns(missing);
    }
};

} // namespace

TEST_F(RealWindowsTest, EachRibbonButtonOpensItsWindow)
{
    struct Case
    {
        const char *id, *window;
        bool newEntry; // the command starts a new entry (ModifyMode 0)
    };
    const Case cases[] = {
        {"21", "frmAddressBook", true},
        {"22", "frmCategory", false},
        {"24", "frmDeliveryMode", false},
        {"25", "frmItemsList", true},
        {"26", "frmJob", false},
        {"27", "frmSeries", false},
        {"32", "frmDeliveryGST", true},
        {"34", "frmQuickPayment", false},
        {"41", "frmOrderList", false},
        {"44", "frmReceiptRegister", false},
        {"51", "frmSummary", false},
        {"53", "frmOrderDetails", false},
        {"54", "frmOutstandingRecievable", false},
        {"55", "frmCustomerStatement", false},
        {"101", "frmStore", false},
        {"102", "frmShop", false},
        {"107", "frmStockChecking", false},
        {"108", "frmSMSTemplate", false},
        {"205", "frmOutstandingRecievableSummary", false},
        {"301", "frmTaxReport", false},
        {"303", "frmDeliveryList", false},
        {"304", "frmPending", false},
    };
    createMain();
    main->MakeMenuOn();
    DialogScript dialogs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QLatin1String(c.id), window = QLatin1String(c.window);
        // Set to 1 before each button, so that a 0 found afterwards can only come from the command
        // itself.
        data::ModifyMode = 1;
        QAbstractButton *button = main->ACPRibbon2->button(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        // Every click opens one more independent window, but a window kept once.
        QWidget *w = nullptr;
        for (QWidget *open : main->childWindows())
            if (open->objectName() == window)
                w = open;
        ASSERT_NE(w, nullptr);
        // The registry decides what two clicks should have left: if the window it keeps for this
        // name is the one found, exactly one may be open, otherwise there must be two.
        EXPECT_EQ(countOpen(window), ui::openSingleWindow(window) == w ? 1 : 2);
        EXPECT_TRUE(w->isVisible());
        if (c.newEntry) {
            if (auto *standIn = qobject_cast<StandIn *>(w))
                EXPECT_EQ(standIn->modifyModeAtLoad, 0);
            else
                EXPECT_EQ(data::ModifyMode, 0);
        }
    }
    // Checked once for the whole table: 22 buttons clicked twice each must not bring up a single
    // box.
    EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
}

TEST_F(ShellTest, MyInfoOpensTheOpenCompanysDetailsForEditing)
{
    // The table is emptied first, so the row inserted next is the only company the window can
    // show.
    data::ExecuteOnCompany(QStringLiteral("DELETE FROM Company"));
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES ('Café Wash', 'Pune')"));
    createMain();
    main->MakeMenuOn();
    QTest::mouseClick(main->ACPRibbon2->button(QStringLiteral("2")), Qt::LeftButton);
    frmCreateCompany *w = nullptr;
    for (QWidget *child : main->childWindows())
        if (auto *c = qobject_cast<frmCreateCompany *>(child))
            w = c;
    ASSERT_NE(w, nullptr); // the real window, not a stand-in
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Café Wash"));
    EXPECT_EQ(w->txtCity->text(), QStringLiteral("Pune"));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save Company Info"));
}

// A window opened by name is set up through methods its opener calls by name: each must
// exist on the real window, with the arguments the opener passes.
TEST_F(RealWindowsTest, WindowsHaveTheMethodsTheirOpenersCallByName)
{
    // The signatures are written in Qt's normalized form, without spaces or argument names,
    // because indexOfMethod compares them as text.
    QList<QPair<QString, QByteArray>> contracts{
        {QStringLiteral("frmCreateCompany"), "ModifyFields()"},
        {QStringLiteral("frmOrderRegister"), "DoSearch()"},
    };
    // Routes that open a document through ModifyFields pass its id, so their windows need the
    // overload with a qint64, unlike the company window's version without arguments.
    for (const data::VoucherRoute &route : data::voucherRoutes())
        if (route.opening == data::VoucherOpening::ModifyFields)
            contracts.append({route.window, "ModifyFields(qint64)"});
    int checked = 0;
    for (const auto &[name, method] : contracts) {
        SCOPED_TRACE(name.toStdString());
        // The window is created directly, not through the main window, so the test owns it and
        // deletes it at the end of the round.
        QWidget *w = ui::createWindow(name);
        ASSERT_NE(w, nullptr);
        if (!qobject_cast<StandIn *>(w)) {
            // indexOfMethod finds only what the meta-object knows: a method that is neither a
            // slot, a signal nor marked Q_INVOKABLE gives -1 here, even if it compiles and can be
            // called from C++.
            EXPECT_GE(w->metaObject()->indexOfMethod(method.constData()), 0) << method.constData();
            ++checked;
        }
        delete w;
    }
    // The company window is built: the contract is checked on the real one at least.
    EXPECT_GE(checked, 1);
}

TEST_F(RealWindowsTest, SingleWindowsComeToTheFrontInsteadOfOpeningAgain)
{
    // The position is set before the main window is created and its menu turned on, so that both
    // see a super user.
    data::CurrentUserPosition = shell::SuperUser;
    createMain();
    main->MakeMenuOn();
    for (const char *id : {"3", "6", "7"}) {
        QTest::mouseClick(main->ACPRibbon2->button(QLatin1String(id)), Qt::LeftButton);
        QTest::mouseClick(main->ACPRibbon2->button(QLatin1String(id)), Qt::LeftButton);
    }
    // The buttons were clicked twice each, so a window that opened again would count 2, and one
    // that no button reached would count 0.
    for (const QString &name : singleWindowNames())
        EXPECT_EQ(countOpen(name), 1) << name.toStdString();

    // The hidden menus keep their ledger and balances windows once, apart from the ribbon's.
    main->ACPRibbon2_ButtonClick(QStringLiteral("54"), QString());
    main->mnuAmountReceivable_Click();
    main->mnuAmountReceivable_Click();
    main->mnuCalendar_Click();
    main->mnuCalendar_Click();
    // One window came from the ribbon and one from the menu, whose second click reused its own.
    // Three would mean the menu opened another, one that it had borrowed the ribbon's.
    EXPECT_EQ(countOpen(QStringLiteral("frmOutstandingRecievable")), 2);
    EXPECT_EQ(countOpen(QStringLiteral("frmCalendar")), 1);
    // and while the hidden menus stand as with no company open, none of their keys acts.
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F11),
                                    QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_F5)})
        QTest::keySequence(main, key);
    EXPECT_EQ(countOpen(QStringLiteral("frmLedger")), 0);
}

// Ctrl+L shows the ledger kept once while its hidden item would be enabled (a company open
// and the account reports not denied to the position), from wherever the focus is in the
// main window; F11 starts nothing.
TEST_F(RealWindowsTest, CtrlLShowsTheLedgerWhileItsHiddenItemWouldBeEnabled)
{
    QStringList started;
    shell::setRecorder([&started](const shell::Action &a) {
        started << a.target;
        return true;
    });
    setRight(QStringLiteral("NOREPORTS"), QStringLiteral("Account Reports"), QStringLiteral("N"));
    createMain();
    // The key goes to the control with the focus, as a typed one would, and to the main window
    // when nothing has it. Deferred deletions are then carried out, so that closed windows no
    // longer count.
    const auto press = [this](const QKeySequence &key) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keySequence(focus ? focus : main.data(), key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QKeySequence ctrlL(Qt::CTRL | Qt::Key_L);
    // Each case has to start without a ledger, or the one left by the case before would be counted
    // again.
    const auto closeLedger = [this] {
        for (QWidget *w : main->childWindows())
            if (w->objectName() == QLatin1String("frmLedger"))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // The first two cases each take away one condition, the open company or the right to the
    // reports; the third has both and is the only one to get a ledger.
    const struct
    {
        const char *position;
        bool companyOpen;
        int ledgers;
    } cases[] = {
        {"CLERK", false, 0},
        {"NOREPORTS", true, 0},
        {"CLERK", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        data::CurrentUserPosition = QLatin1String(c.position);
        if (c.companyOpen)
            main->ShowCompanyOpenState();
        else
            main->ShowCompanyClosedState();
        press(ctrlL);
        press(ctrlL); // the one window comes to the front
        EXPECT_EQ(countOpen(QStringLiteral("frmLedger")), c.ledgers);
        closeLedger();
    }

    // From a box of another window: the ledger opens in front of it.
    main->MakeMenuOn();
    main->ACPRibbon2_ButtonClick(QStringLiteral("41"), QString());
    auto *box = main->childWindows().value(0)->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    ASSERT_NE(box, nullptr);
    // The focus must really be in the box, because press() sends its key there; otherwise the
    // shortcut would be tried from some other place.
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    press(ctrlL);
    ASSERT_EQ(countOpen(QStringLiteral("frmLedger")), 1);
    EXPECT_EQ(main->mdiArea->activeSubWindow()->widget()->objectName(),
              QStringLiteral("frmLedger"));

    // F11 is held to two things: the list of open windows stays as it was, and the recorder has
    // caught no action since the test began.
    const QStringList before = openWindows();
    press(QKeySequence(Qt::Key_F11));
    EXPECT_EQ(openWindows(), before);
    EXPECT_TRUE(started.isEmpty()) << started.join(QLatin1Char(' ')).toStdString();
}

// The hidden command opens a new combined receipt each time, in the standard book, and
// leaves the hand-over flag at a new entry; no ribbon button leads to it.
TEST_F(RealWindowsTest, CombinedReceiptCommandOpensANewWindowEachTime)
{
    createMain();
    main->MakeMenuOn();
    // Starts from 1, so the 0 expected below shows that the command reset the flag.
    data::ModifyMode = 1;
    main->mnuCombinedReceipt_Click();
    main->mnuCombinedReceipt_Click();
    EXPECT_EQ(countOpen(QStringLiteral("frmCombinedReceipt")), 2);
    EXPECT_EQ(data::ModifyMode, 0);
    for (QWidget *w : main->childWindows()) {
        if (w->objectName() == QLatin1String("frmCombinedReceipt")) {
            EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblHeader"))->text(),
                      QStringLiteral("RECEIPT"));
        }
    }
    for (const shell::CommandInfo &c : shell::commandTable())
        EXPECT_FALSE(c.windows.contains(QStringLiteral("frmCombinedReceipt")));
}

TEST_F(ShellTest, OrderButtonOpensTheFormTheOptionsChoose)
{
    struct Case
    {
        // QVariant lets an option be NULL as well as a number; an empty one is stored as NULL.
        QVariant on8, on9;
        const char *form;
    };
    // Only an ON8 of exactly 1 leads to a GST form, and ON9 then chooses between the two. With ON8
    // at 0, 2 or NULL the plain form opens, although ON9 is 1.
    const Case cases[] = {
        {1, 1, "frmOrderFormGST1"},         {1, 0, "frmOrderFormGST"},
        {1, QVariant(), "frmOrderFormGST"}, {0, 1, "frmOrderForm"},
        {QVariant(), 1, "frmOrderForm"},    {2, 1, "frmOrderForm"},
    };
    createMain();
    main->MakeMenuOn();
    for (const Case &c : cases) {
        // The options change while the main window is already open, so each click has to read them
        // afresh.
        data::ExecuteOnCompany(QStringLiteral("UPDATE Options SET ON8 = ?, ON9 = ?"),
                               {c.on8, c.on9});
        data::ModifyMode = 1; // left behind by a document opened for modification
        // Windows of earlier cases stay open, so the count is compared with the one before the
        // click: frmOrderForm, for instance, goes from 0 to 3 over the last three cases.
        const int before = countOpen(QLatin1String(c.form));
        QTest::mouseClick(main->ACPRibbon2->button(QStringLiteral("31")), Qt::LeftButton);
        EXPECT_EQ(countOpen(QLatin1String(c.form)), before + 1) << c.form;
        EXPECT_EQ(lastOpen(*main, QLatin1String(c.form))->modifyModeAtLoad, 0);
    }
    // The same choice is asked of orderFormName directly, without the database or a click.
    data::ShopOptions options;
    options.GstEnabled = options.DiscountBeforeTax = true;
    EXPECT_EQ(shell::orderFormName(options), QStringLiteral("frmOrderFormGST1"));
}

// A command whose window this program lacks says so (the order form a new company's options
// ask for, when only another form is built).
TEST_F(ShellTest, ACommandWithoutItsWindowSaysSo)
{
    ui::clearWindowRegistry();
    shell::registerShellWindows();
    // Only the GST1 form is registered, while the options set below ask for frmOrderForm, so the
    // button leads to a name the registry does not hold.
    test::registerStandIns({QStringLiteral("frmOrderFormGST1")});
    createMain();
    main->MakeMenuOn();
    data::ExecuteOnCompany(QStringLiteral("UPDATE Options SET ON8 = 0, ON9 = 0"));
    DialogScript dialogs;
    QTest::mouseClick(main->ACPRibbon2->button(QStringLiteral("31")), Qt::LeftButton);
    // Comparing the whole list also proves that the message is shown once and that no other box
    // comes with it.
    EXPECT_EQ(dialogs.texts(),
              QStringList{"The window \"frmOrderForm\" is not available in this program."});
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(ShellTest, RegisterButtonsOpenTheRegisterSetUpAndFilled)
{
    struct Case
    {
        const char *id, *header;
        int status;
        bool statusHidden;
    };
    // Five buttons share one window and differ in what they set on it: button 103, for example,
    // gives the heading "DUE REGISTER", status 1 and a hidden status box.
    const Case cases[] = {
        {"42", "ORDER REGISTER", 0, false},       {"103", "DUE REGISTER", 1, true},
        {"104", "DELIVERY REGISTER", 2, true},    {"105", "ORDERS MOVED TO STORE", 3, true},
        {"106", "ORDERS BRING TO SHOP", 4, true},
    };
    createMain();
    main->MakeMenuOn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        QTest::mouseClick(main->ACPRibbon2->button(QLatin1String(c.id)), Qt::LeftButton);
        StandIn *w = lastOpen(*main, QStringLiteral("frmOrderRegister"));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->searched);
        EXPECT_FALSE(w->visibleAtSearch); // filled before it is shown
        EXPECT_EQ(w->headerAtSearch, QLatin1String(c.header));
        EXPECT_EQ(w->statusAtSearch, c.status);
        EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("cboStatus"))->isHidden(),
                  c.statusHidden);
        EXPECT_TRUE(w->isVisible());
    }
    // Each button opened a register of its own, which is why the loop looks at the last one.
    EXPECT_EQ(countOpen(QStringLiteral("frmOrderRegister")), 5);
}

TEST_F(ShellTest, DispatchIgnoresUnknownIdsAndRefusesWhatTheRightsDeny)
{
    setRight(QStringLiteral("CLERK"), QStringLiteral("Order Register"), QStringLiteral("N"));
    setRight(QStringLiteral("CLERK"), QStringLiteral("To Store"), QStringLiteral("N"));
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    createMain();
    // "021" and " 21" differ from the valid "21" only by a zero and a space, so ids have to match
    // as exact text. Others in the list, such as 42 and 101, are real commands that the rights set
    // above deny.
    for (const char *id : {"9", "021", "52", "1", "10", " 21", "41", "42", "302", "101", "7"})
        main->ACPRibbon2_ButtonClick(QLatin1String(id), QStringLiteral("Customers"));
    EXPECT_TRUE(openWindows().isEmpty());
    // Command 302 writes a row to this table when it runs, so an empty table shows that it did
    // not.
    EXPECT_EQ(
        data::CompanyListDb().scalar(QStringLiteral("SELECT count(*) FROM Printing4")).toInt(), 0);
    // Two commands that are still allowed must open their windows, which shows that the silence
    // above came from the ids and rights and not from a dispatcher that does nothing.
    main->ACPRibbon2_ButtonClick(QStringLiteral("102"), QString());
    main->ACPRibbon2_ButtonClick(QStringLiteral("56"), QString());
    EXPECT_EQ(openWindows(), QStringList({"frmShop", "frmLedger"}));
}

TEST_F(ShellTest, ExitRefusesWhileACompanyIsOpen)
{
    createMain();
    main->ShowCompanyOpenState();
    {
        DialogScript dialogs;
        main->ACPRibbon2_ButtonClick(QStringLiteral("11"), QString());
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("First Close the Company"));
        EXPECT_EQ(dialogs.shown[0].icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(main->isVisible());
    main->ShowCompanyClosedState();
    main->ACPRibbon2_ButtonClick(QStringLiteral("11"), QString());
    // The window is destroyed by a deferred deletion, which has to be carried out here before the
    // guarded pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
}

// Change Financial Year shows the start screen, as the program's start does, while no company
// is open; with one open its item is disabled and does nothing.
TEST_F(ShellTest, ChangeFinancialYearShowsTheStartScreenWhileNoCompanyIsOpen)
{
    createMain();
    QAction *item = main->menuItem(QStringLiteral("mnuChangeFinancialYear"));
    ASSERT_TRUE(item);
    // The same item is triggered in both states, so only the change from open to closed can
    // explain the window that appears.
    main->ShowCompanyOpenState();
    item->trigger();
    EXPECT_TRUE(openWindows().isEmpty());
    main->ShowCompanyClosedState();
    item->trigger();
    EXPECT_EQ(openWindows(), QStringList{QStringLiteral("frmCompanyMaster")});
}

TEST_F(ShellTest, OmbrelHandOverWritesOneRowAndStartsTheProgramLater)
{
    QStringList started;
    shell::setRecorder([&](const shell::Action &a) {
        if (a.kind == shell::Action::Kind::Program)
            started << a.target;
        return true;
    });
    data::OpenCompanyListDatabase();
    // An old row is put in first, so the single row expected later proves that a hand-over
    // replaces what was there instead of adding to it.
    data::CompanyListDb().execute(QStringLiteral("INSERT INTO Printing4 (m1) VALUES ('old')"));
    createMain();
    main->MakeMenuOn();
    QAbstractButton *ombrel = main->ACPRibbon2->button(QStringLiteral("302"));
    ASSERT_NE(ombrel, nullptr);

    // The apostrophe in the folder name would break an SQL text put together by hand, so the path
    // has to reach the table unharmed.
    const QString path = app.path(QStringLiteral("Shop's Data 1"));
    data::DataPath = app.path(QStringLiteral("Data 7"));
    // The first click hands over "Data 7" and the second the path above. The table must end with
    // the second, yet both clicks start the program in the end.
    QTest::mouseClick(ombrel, Qt::LeftButton);
    data::DataPath = path;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(ombrel, Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), 1000); // the window keeps responding during the wait

    const db::Recordset rows =
        data::CompanyListDb().query(QStringLiteral("SELECT m1 FROM Printing4"));
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text(QStringLiteral("m1")), path);
    EXPECT_TRUE(started.isEmpty());
    // qWaitFor keeps the event loop running, which the delayed starts need; it ends as soon as
    // both have come, or fails after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.size() == 2; }, 5000));
    // value(0) gives an empty string when nothing was started, so the check fails cleanly where an
    // index would run past the list.
    EXPECT_EQ(started.value(0), shell::reportsProgramPath());
    EXPECT_EQ(QFileInfo(shell::reportsProgramPath()).dir().absolutePath(),
              QDir(platform::appFolder()).absolutePath());
}
