// A morning at the counter by the keyboard alone, through the real main window and its
// windows: every key goes to the control that has the focus, as a clerk's keyboard sends it, and
// after every step the focus is inside the window in front, on the control the next key needs.
#include "CounterFixture.h"

#include "data/Globals.h"
#include "data/Passwords.h"
#include "delivery/frmDeliveryList.h"
#include "masters/Windows.h"
#include "platform/ui/EntryForm.h"
#include "platform/widgets/Ribbon.h"
#include "reports/Windows.h"
#include "reports/frmOrderList.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/Windows.h"
#include "shell/frmLogin.h"
#include "support/FocusNames.h"
#include "support/ScreenServer.h"
#include "support/SelfProcess.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {

class KeyboardWalk : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        shell::registerShellWindows();
        registerReportsWindows();
        registerMastersWindows();
        exec(QStringLiteral("INSERT INTO Users (UserName, Password, UserPosition) VALUES "
                            "('asha', ?, ?)"),
             {data::hashPassword(QStringLiteral("pw")), shell::SuperUser});
        // This morning lies in the company's year: every window starts on today.
        const QDate today = QDate::currentDate();
        const QDate april(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1);
        exec(QStringLiteral("UPDATE FinancialYear SET StartDate = ?, EndDate = ?"),
             {april, april.addYears(1).addDays(-1)});
        // The bill's reprint is previewed.
        exec(QStringLiteral("UPDATE Options SET OT1 = 'N'"));
        for (const char *file : {"Order.rpt", "Delivery.rpt"})
            QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(file),
                        app.path(QLatin1String(file)));
        // The main window, the only window the test activates itself.
        main = new shell::MdiMain;
        main->resize(1366, 768);
        main->show();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override
    {
        delete main.data();
        CounterFixture::TearDown();
    }

    // A key to the control that has the focus (to the window in front while none has), and
    // the event loop run once over as after a real key.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
        // A button's Alt key clicks it once its pressed look has shown.
        if (modifiers & Qt::AltModifier)
            QTest::qWait(300);
        settleKeys();
    }
    void type(const QString &text)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << text.toStdString();
        QTest::keyClicks(target, text);
        settleKeys();
    }
    static void settleKeys()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // A key whose handler shows the program's real boxes, each answered in turn by keys sent
    // to the box itself as listed (its text, its answer); the next key waits until the window
    // manager has given the window back.
    void pressAnswering(Qt::Key key, Qt::KeyboardModifiers modifiers,
                        const QList<std::pair<QString, ui::Answer>> &boxes)
    {
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        for (const auto &[text, answer] : boxes)
            dialogs.answer(answer, text);
        press(key, modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); },
                                    test::DialogScript::DeadlineMs))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        givenBack();
    }
    void givenBack()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return QApplication::activeWindow() == main && main->isActiveWindow(); },
            test::DialogScript::DeadlineMs))
            << "the main window was never given back";
        settleKeys();
        // A window manager gives the window back in steps of its own.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QTest::qWait(200);
    }

    // The window the clerk works in: the child window in front, else the main window.
    QWidget *front() const
    {
        QMdiSubWindow *sub = main->mdiArea->activeSubWindow();
        return sub ? sub->widget() : main.data();
    }
    template <class W> W *frontAs() const { return qobject_cast<W *>(front()); }

    // The focus is on `expected`, inside the window in front.
    void at(const QWidget *expected, const char *step)
    {
        // On a screen the window manager moves the activation in steps of its own.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QTest::qWaitFor([expected] { return QApplication::focusWidget() == expected; }, 5000);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && test::liesInside(front(), focus))
            << step << ": the focus is on " << test::controlName(focus) << ", outside "
            << test::controlName(front());
        EXPECT_EQ(focus, expected) << step << ": the focus is on " << test::controlName(focus)
                                   << ", not on " << test::controlName(expected);
    }
    // Enter until the focus reaches `target`, every stop inside the window in front.
    void enterTo(const QWidget *target, const char *step, int most = 12)
    {
        for (int i = 0; i < most && QApplication::focusWidget() != target; ++i) {
            press(Qt::Key_Return);
            if (!test::liesInside(front(), QApplication::focusWidget()))
                break;
        }
        at(target, step);
    }
    // Tab along the ribbon until the button `id` has the focus.
    void tabToRibbon(const char *id)
    {
        QAbstractButton *button = main->ACPRibbon2->button(QLatin1String(id));
        ASSERT_NE(button, nullptr) << id;
        for (int i = 0; i < 30 && QApplication::focusWidget() != button; ++i) {
            press(Qt::Key_Tab);
            ASSERT_TRUE(test::liesInside(main->ACPRibbon2, QApplication::focusWidget()))
                << "Tab left the ribbon for " << test::controlName(QApplication::focusWidget());
        }
        at(button, id);
    }

    QPointer<shell::MdiMain> main;
};

} // namespace

TEST_F(KeyboardWalk, AMorningAtTheCounterByKeysAlone)
{
    // Started again on a screen of its own, the walk runs there.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb"))
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Sign-in: the program opens the login window once a company is chosen.
    ui::openWindow(QStringLiteral("frmLogin"));
    settleKeys();
    auto *login = frontAs<shell::frmLogin>();
    ASSERT_NE(login, nullptr);
    at(login->txtUserName, "the login opens");
    type(QStringLiteral("asha"));
    press(Qt::Key_Return);
    at(login->txtPassword, "the user name");
    type(QStringLiteral("pw"));
    press(Qt::Key_Return);
    at(login->cmdLogin, "the password");
    press(Qt::Key_Return);
    ASSERT_EQ(data::CurrentUserPosition, shell::SuperUser);
    at(main->ACPRibbon2->findChild<QTabBar *>(), "signed in: the ribbon");

    // The order form from the ribbon, by Enter on its button.
    tabToRibbon("31");
    press(Qt::Key_Return);
    auto *form = frontAs<OrderFormWindow>();
    ASSERT_NE(form, nullptr);
    at(form->cmdNew, "the order form opens");

    // A new customer's order, paid in the payment pop-up, saved by Enter on Save.
    press(Qt::Key_N, Qt::AltModifier);
    at(form->dtpDate, "New");
    enterTo(form->txtAccountName, "to the customer");
    EXPECT_EQ(form->txtVchNo->text(), QStringLiteral("1"));
    type(QStringLiteral("RAVI KUMAR"));
    press(Qt::Key_Return);
    at(form->txtMobile, "a new customer's mobile");
    type(QStringLiteral("9820012345"));
    enterTo(form->txtQty, "to the garments");
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    at(form->txtItemName, "the quantity");
    type(QStringLiteral("SH"));
    enterTo(form->cboRemarks, "to the remarks");
    press(Qt::Key_Return);
    at(form->LynxGrid1, "the job frame opens");
    press(Qt::Key_Space);
    at(form->txtBasicAmount, "the jobs continued");
    enterTo(form->cmdAddItem, "to Add");
    press(Qt::Key_Return);
    at(form->txtQty, "the garment added");
    EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
    press(Qt::Key_Return);
    at(form->txtTotalDiscountPercentage, "an empty quantity goes to the bill");
    enterTo(form->cmdPaymentOptions, "to the payment");
    press(Qt::Key_Return);
    at(form->txtCashAmt, "the payment pop-up opens");
    type(QStringLiteral("200"));
    enterTo(form->cmdOK, "to OK");
    press(Qt::Key_Return);
    EXPECT_FALSE(form->fraPayment->isVisible());
    EXPECT_EQ(form->txtAdvance->text(), QStringLiteral("200"));
    enterTo(form->cmdNew, "to Save");
    pressAnswering(Qt::Key_Return, Qt::NoModifier,
                   {{QStringLiteral("Order Form Saved"), ui::Answer::Ok},
                    {QStringLiteral("Do you want to Print ...?"), ui::Answer::No}});
    at(form->cmdNew, "saved by Enter");
    EXPECT_EQ(form->cmdNew->text(), ui::caption::New);

    // A known customer's order, with money received, saved by Alt+S from the amount received.
    press(Qt::Key_Return);
    at(form->dtpDate, "New by Enter");
    enterTo(form->txtAccountName, "to the customer");
    type(QStringLiteral("ASHA RAO"));
    enterTo(form->txtQty, "a known customer");
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    type(QStringLiteral("SH"));
    enterTo(form->cboRemarks, "to the remarks");
    press(Qt::Key_Return);
    at(form->LynxGrid1, "the job frame opens");
    press(Qt::Key_Space);
    enterTo(form->cmdAddItem, "to Add");
    press(Qt::Key_Return);
    at(form->txtQty, "the garment added");
    press(Qt::Key_F2);
    at(form->txtTotal1, "F2 to the totals");
    enterTo(form->txtAdvance, "to the amount received");
    type(QStringLiteral("100"));
    pressAnswering(Qt::Key_S, Qt::AltModifier,
                   {{QStringLiteral("Order Form Saved"), ui::Answer::Ok},
                    {QStringLiteral("Do you want to Print ...?"), ui::Answer::No}});
    at(form->cmdNew, "saved by Alt+S from a box");

    // The next order started, for two customers new to the shop entered in their master by
    // F3 from the customer box: each saved there by its real box, the master closed gives the
    // keyboard back to the customer box, whatever the form did before.
    press(Qt::Key_N, Qt::AltModifier);
    at(form->dtpDate, "New by Alt+N");
    enterTo(form->txtAccountName, "to the customer");
    press(Qt::Key_F3);
    QWidget *accounts = front();
    ASSERT_EQ(accounts->objectName(), QStringLiteral("frmAccounts"));
    auto *accountNew = accounts->findChild<QPushButton *>(QStringLiteral("cmdAdd"));
    at(QApplication::focusWidget(), "the customers' master opens");
    for (const char *name : {"MEERA SHAH", "JOHN DSOUZA"}) {
        press(Qt::Key_N, Qt::AltModifier);
        at(accounts->findChild<QLineEdit *>(QStringLiteral("txtAccountName")), name);
        type(QLatin1String(name));
        pressAnswering(Qt::Key_S, Qt::AltModifier,
                       {{QStringLiteral("New Account has been Added."), ui::Answer::Ok}});
        at(accountNew, name);
    }
    press(Qt::Key_F4, Qt::ControlModifier);
    at(form->txtAccountName, "the master closed: back to the customer box");
    EXPECT_EQ(count(QStringLiteral("Account"), QStringLiteral("AccountName IN ('MEERA SHAH', "
                                                              "'JOHN DSOUZA')")),
              2);
    type(QStringLiteral("ASHA RAO"));
    enterTo(form->txtQty, "a known customer");
    pressAnswering(Qt::Key_E, Qt::AltModifier,
                   {{QStringLiteral("Do you want to Cancel Transaction?"), ui::Answer::Yes}});
    at(form->cmdNew, "cancelled");
    QPointer<OrderFormWindow> closing(form);
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(closing.isNull());
    at(main->ACPRibbon2->button(QStringLiteral("31")), "the order form closed");

    const auto order = [this](const char *number) {
        return db().query(QStringLiteral("SELECT VoucherID, AccountName, ON1 FROM Voucher WHERE "
                                         "TransactionType = 'Order Form' AND VchNo = ?"),
                          {QLatin1String(number)});
    };
    const db::Recordset first = order("1"), second = order("2");
    ASSERT_EQ(first.recordCount(), 1);
    ASSERT_EQ(second.recordCount(), 1);
    EXPECT_EQ(first.text(QStringLiteral("AccountName")), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(second.text(QStringLiteral("AccountName")), QStringLiteral("ASHA RAO"));
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Order Form'")),
              2);

    // The first order delivered, the frame filled in as it opens.
    tabToRibbon("32");
    press(Qt::Key_Return);
    auto *delivery = frontAs<frmDeliveryGST>();
    ASSERT_NE(delivery, nullptr);
    at(delivery->txtSearch, "the delivery window opens");
    type(QStringLiteral("1"));
    press(Qt::Key_Down);
    at(delivery->LV1->list(), "down to the orders");
    // Done with nothing ticked is refused, the keyboard left on Done; Esc puts the frame away.
    press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(delivery->fraDelivery->isVisible());
    enterTo(delivery->cmdDone, "to Done, nothing ticked");
    pressAnswering(Qt::Key_Return, Qt::NoModifier,
                   {{QStringLiteral("No Items are selected to deliver"), ui::Answer::Ok}});
    at(delivery->cmdDone, "nothing ticked: refused");
    press(Qt::Key_Escape);
    EXPECT_FALSE(delivery->fraDelivery->isVisible());
    at(delivery->cmdUpdate, "the frame put away: back on the button that opened it");
    press(Qt::Key_S, Qt::AltModifier);
    at(delivery->chkSelectAll, "every line ticked");
    press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(delivery->fraDelivery->isVisible());
    at(delivery->dtpDate, "the delivery frame opens");
    press(Qt::Key_Return);
    at(delivery->txtDeliveredTo, "the date");
    type(QStringLiteral("Self"));
    enterTo(delivery->txtAmountReceived, "to the amount received");
    type(QStringLiteral("154"));
    enterTo(delivery->cmdDone, "to Done");
    pressAnswering(Qt::Key_Return, Qt::NoModifier,
                   {{QStringLiteral("Orders Delivered Successfully"), ui::Answer::Ok}});
    at(delivery->txtSearch, "delivered");
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Sale'")), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT OT2 FROM Voucher WHERE TransactionType = 'Sale'")).toString(),
        QStringLiteral("Self"));
    press(Qt::Key_Escape);
    at(main->ACPRibbon2->button(QStringLiteral("32")), "Esc closed the delivery window");

    // The bill opened from the delivery book and deleted: its window closes itself after the
    // box, the keyboard back in the book.
    tabToRibbon("303");
    press(Qt::Key_Return);
    auto *book = frontAs<frmDeliveryList>();
    ASSERT_NE(book, nullptr);
    for (int i = 0; i < 30 && QApplication::focusWidget() != book->LV1->list(); ++i)
        press(Qt::Key_Tab);
    at(book->LV1->list(), "Tab to the deliveries");
    press(Qt::Key_Return);
    auto *bill = frontAs<frmDeliveryGST>();
    ASSERT_NE(bill, nullptr);
    ASSERT_TRUE(bill->cmdDelete->isVisible());
    for (int i = 0; i < 30 && QApplication::focusWidget() != bill->cmdDelete; ++i)
        press(Qt::Key_Tab);
    at(bill->cmdDelete, "Tab to Delete");
    QPointer<frmDeliveryGST> deleting(bill);
    pressAnswering(Qt::Key_Return, Qt::NoModifier,
                   {{QStringLiteral("Delete bill 1 of %1, with 154.00 received and 0.00 "
                                    "discount? Its pieces go back to order 1.")
                         .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))),
                     ui::Answer::Yes},
                    {QStringLiteral("Deleted Successfully"), ui::Answer::Ok}});
    EXPECT_TRUE(deleting.isNull());
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Sale'")), 0);
    at(book->LV1->list(), "the bill deleted: back in the book");
    press(Qt::Key_Escape);
    at(main->ACPRibbon2->button(QStringLiteral("303")), "Esc closed the delivery book");

    // A quick receipt for the known customer.
    tabToRibbon("34");
    press(Qt::Key_Return);
    auto *receipt = frontAs<frmQuickPayment>();
    ASSERT_NE(receipt, nullptr);
    at(receipt->dtpDate, "the quick receipt opens");
    press(Qt::Key_Return);
    at(receipt->txtVchNo, "the date");
    type(QStringLiteral("0")); // over the number proposed: refused at the save
    press(Qt::Key_Return);
    ASSERT_TRUE(test::liesInside(receipt->cboAccountName, QApplication::focusWidget()))
        << test::controlName(QApplication::focusWidget());
    type(QStringLiteral("ASHA"));
    press(Qt::Key_Return);
    at(receipt->txtPaymentAmount, "the customer chosen");
    type(QStringLiteral("50"));
    press(Qt::Key_Return);
    at(receipt->txtDiscountAmount, "the amount");
    press(Qt::Key_Return);
    ASSERT_TRUE(receipt->fraRef->isVisible());
    ASSERT_TRUE(test::liesInside(receipt->GridRef, QApplication::focusWidget()))
        << test::controlName(QApplication::focusWidget());
    for (int i = 0; i < 10 && receipt->fraRef->isVisible(); ++i)
        press(Qt::Key_Return);
    EXPECT_FALSE(receipt->fraRef->isVisible());
    at(receipt->cboShortNarration, "the bills adjusted");
    pressAnswering(Qt::Key_S, Qt::AltModifier,
                   {{QStringLiteral("Receipt No. must be a whole number from 1 to 999999999."),
                     ui::Answer::Ok}});
    at(receipt->txtVchNo, "the number refused");
    EXPECT_EQ(receipt->txtVchNo->text(), QStringLiteral("0")) << "the number typed is kept";
    type(QStringLiteral("1"));
    pressAnswering(Qt::Key_S, Qt::AltModifier,
                   {{QStringLiteral("Receipt Saved Successfully"), ui::Answer::Ok}});
    at(receipt->txtVchNo, "the receipt saved");
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Receipt'")), 1);
    // The receipt saved is deleted from the day's list by Delete, once asked.
    for (int i = 0; i < 20 && QApplication::focusWidget() != receipt->LVDr; ++i)
        press(Qt::Key_Tab);
    at(receipt->LVDr, "Tab to the day's receipts");
    ASSERT_NE(receipt->LVDr->currentItem(), nullptr);
    pressAnswering(Qt::Key_Delete, Qt::NoModifier,
                   {{QStringLiteral("Are you sure to delete this entry\rEntry No. : 1\rName : "
                                    "ASHA RAO : Pune"),
                     ui::Answer::Yes},
                    {QStringLiteral("Entry has been deleted successfully"), ui::Answer::Ok}});
    at(receipt->LVDr, "the receipt deleted");
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Receipt'")), 0);
    press(Qt::Key_F4, Qt::ControlModifier);
    at(main->ACPRibbon2->button(QStringLiteral("34")), "Ctrl+F4 closed the receipt");

    // A reprint of the first order's bill, found in the order list.
    tabToRibbon("41");
    press(Qt::Key_Return);
    auto *list = frontAs<frmOrderList>();
    ASSERT_NE(list, nullptr);
    at(list->dtpFromDate, "the order list opens");
    enterTo(list->cmdOK, "to OK");
    press(Qt::Key_Return);
    at(list->cmdOK, "the orders listed");
    for (int i = 0; i < 8 && QApplication::focusWidget() != list->lv1; ++i)
        press(Qt::Key_Tab);
    at(list->lv1, "Tab to the list");
    ASSERT_NE(list->lv1->currentItem(), nullptr);
    ASSERT_EQ(list->lv1->currentItem()->text(3), QStringLiteral("RAVI KUMAR"));
    press(Qt::Key_Return);
    auto *opened = frontAs<OrderFormWindow>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->txtVchNo->text(), QStringLiteral("1"));
    at(opened->dtpDate, "the order opens");
    press(Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(opened->fraPrint->isVisible());
    at(opened->cmdPrintBill, "the print panel opens");
    press(Qt::Key_Return);
    QWidget *preview = front();
    ASSERT_EQ(preview->objectName(), QStringLiteral("frmCRViewer"));
    at(QApplication::focusWidget(), "the bill's preview in front");
    press(Qt::Key_F4, Qt::ControlModifier);
    at(opened->cmdPrintBill, "the preview closed");
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(opened->fraPrint->isVisible());
    at(opened->cmdPrint, "the print panel closed");
    pressAnswering(Qt::Key_E, Qt::AltModifier,
                   {{QStringLiteral("Do you want to Cancel Transaction?"), ui::Answer::Yes}});
    at(opened->cmdNew, "the order put away");
    press(Qt::Key_E, Qt::AltModifier);
    at(list->lv1, "the order form closed: back to the list");
    press(Qt::Key_Escape);
    at(main->ACPRibbon2->button(QStringLiteral("41")), "Esc closed the order list");
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
}

// The same morning on a screen of its own, a virtual X server with a window manager, both
// started here: the windows and boxes are given the keyboard as a clerk's screen gives it,
// the window coming back after each box once its handler has run. The walk runs in this
// program started again on that screen.
TEST(KeyboardWalkOnScreen, TheMorningOnAScreenWithAWindowManager)
{
    test::ScreenServer screen;
    ASSERT_TRUE(screen.started()) << screen.error().toStdString();
    test::SelfProcess walk(QStringLiteral("KeyboardWalk.AMorningAtTheCounterByKeysAlone"),
                           {{QStringLiteral("DISPLAY"), screen.display()},
                            {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}});
    EXPECT_TRUE(walk.finishWithin(240000));
}
