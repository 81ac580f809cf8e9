#include "OrderFixture.h"
#include "data/Globals.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "masters/AccountStore.h"
#include "masters/Windows.h"
#include "masters/frmAccounts.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderPrintPanel.h"
#include "orders/OrderStore.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"
#include "support/AppFixture.h" // readable QString failures
#include "support/DialogScript.h"
#include "support/FakeTime.h"
#include "support/SelfProcess.h"
#include "support/StagedRows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include <gtest/gtest.h>

using namespace orders;

namespace {

// A new order for ABC TRADERS with a line of two shirts, not saved yet.
void enterTwoShirts(frmOrderFormGST1 &form)
{
    QTest::mouseClick(form.cmdNew, Qt::LeftButton);
    form.txtAccountName->setFocus();
    QTest::keyClicks(form.txtAccountName, QStringLiteral("abc traders"));
    QTest::keyClick(form.txtAccountName, Qt::Key_Return);
    ASSERT_EQ(form.accountId(), 1);
    form.txtQty->setText(QStringLiteral("2"));
    form.txtItemName->setFocus();
    QTest::keyClicks(form.txtItemName, QStringLiteral("SH"));
    QTest::keyClick(form.txtItemName, Qt::Key_Return);
    QTest::mouseClick(form.cmdAddItem, Qt::LeftButton);
    ASSERT_EQ(form.LV1->topLevelItemCount(), 1);
}

class OrderSavingForm : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        registerOrdersWindows();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        data::ModifyMode = 0;
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (2, 'B')"));
    }
    void TearDown() override
    {
        delete form;
        data::ModifyMode = 0;
        ui::clearWindowRegistry();
    }
    // The dispatcher's hand-over: ModifyMode 1 and the voucher's row, then a new window.
    void openSaved(qint64 id)
    {
        data::ModifyMode = 1;
        data::ModifyVoucher =
            db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
        open();
    }
    void enterTwoShirts() { ::enterTwoShirts(*form); }
    void open()
    {
        form =
            qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1")));
        ASSERT_NE(form, nullptr);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // Save on the order of ABC TRADERS, deleted meanwhile: refused, nothing stored.
    void expectSaveRefusedForTheGoneCustomer()
    {
        test::DialogScript dialogs;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("ABC TRADERS is no longer a "
                                                              "customer: choose the customer "
                                                              "again.")});
        EXPECT_EQ(count("Voucher"), 0);
    }
    int count(const char *table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    frmOrderFormGST1 *form = nullptr;
};

} // namespace

TEST_F(OrderSavingForm, ASavedOrderOpensUpdatesAndDeletesInTheForm)
{
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    openSaved(id);
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
    EXPECT_EQ(form->cmdClose->text(), QStringLiteral("Canc&el"));
    EXPECT_TRUE(form->cmdDelete->isEnabled());
    EXPECT_EQ(form->txtVchNo->text(), QStringLiteral("12"));
    EXPECT_EQ(form->voucherId(), id);
    EXPECT_EQ(form->LV1->topLevelItemCount(), 2);
    EXPECT_EQ(form->LV3->topLevelItemCount(), 3);
    EXPECT_EQ(form->LV6->topLevelItemCount(), 1);
    EXPECT_EQ(form->txtCashAmt->text(), QStringLiteral("60"));
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("637.2"));

    // Update: stored again under its id, the documents staged, the form idle afterwards.
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok); // "Order Form Saved"
        dialogs.answer(ui::Answer::No); // no print
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Order Form Saved"),
                                                QStringLiteral("Do you want to Print ...?")}));
    }
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("\"Transaction\""), 2);
    EXPECT_EQ(count("BillSundryTransaction1"), 1);
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                  .toInt(),
              3);

    // Opened again by id, and deleted after the question.
    ASSERT_TRUE(QMetaObject::invokeMethod(form, "ModifyFields", Q_ARG(qint64, id)));
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
        EXPECT_EQ(count("Voucher"), 1);
        dialogs.answer(ui::Answer::Yes);
        dialogs.answer(ui::Answer::Ok);
        QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), 3);
        EXPECT_EQ(dialogs.shown[1].text,
                  QStringLiteral("Date: 10-03-2024\nType: Order Form\nAre you sure you want to "
                                 "Delete this Voucher?"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Deleted."));
    }
    for (const char *table :
         {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_FALSE(form->cmdDelete->isEnabled());
    EXPECT_EQ(form->voucherId(), 0);
}

TEST_F(OrderSavingForm, TheSeriesProposesTheNextNumberAndAUsedOneIsReported)
{
    saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("A7")));
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    form->cboSeriesName->setFocus();
    QTest::keyClick(form->cboSeriesName, Qt::Key_Return);
    EXPECT_EQ(form->txtVchNo->text(), QStringLiteral("A8"));

    form->txtVchNo->setText(QStringLiteral("a7"));
    form->txtVchNo->setFocus();
    test::DialogScript dialogs;
    form->txtRefNo->setFocus();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Order No. Already exists."));
    EXPECT_TRUE(form->txtVchNo->hasFocus());
}

TEST_F(OrderSavingForm, PagingStepsByDateAmongTheSmallerOrLargerIdsOfTheBook)
{
    // A (id 1) on the 10th, B (id 2) on the 5th, C (id 3) on the 12th; a "My Order" between.
    const auto dated = [this](const char *no, int day, const char *type = "Order Form") {
        OrderRecord o = order(QLatin1String(no));
        o.date = QDate(2024, 3, day);
        o.transactionType = QLatin1String(type);
        return saveOrder(db(), test::FullRights, policy(), o).voucherId;
    };
    const qint64 a = dated("A", 10), b = dated("B", 5), c = dated("C", 12);
    dated("M", 1, "My Order");
    ASSERT_EQ((QList<qint64>{a, b, c}), (QList<qint64>{1, 2, 3}));

    open();
    const struct
    {
        qint64 from; // 0: nothing on screen
        QPushButton *frmOrderFormGST1::*button;
        qint64 shows; // 0: "No More Records"
    } cases[] = {
        {0, &frmOrderFormGST1::cmdFirst, b}, {0, &frmOrderFormGST1::cmdNext, b},
        {0, &frmOrderFormGST1::cmdPrev, c},  {0, &frmOrderFormGST1::cmdLast, c},
        {c, &frmOrderFormGST1::cmdPrev, a},  {a, &frmOrderFormGST1::cmdPrev, 0},
        {a, &frmOrderFormGST1::cmdFirst, 0}, {c, &frmOrderFormGST1::cmdFirst, b},
        {a, &frmOrderFormGST1::cmdNext, b},  {b, &frmOrderFormGST1::cmdNext, c},
        {a, &frmOrderFormGST1::cmdLast, c},  {c, &frmOrderFormGST1::cmdNext, 0},
        {c, &frmOrderFormGST1::cmdLast, 0},
    };
    for (const auto &t : cases) {
        const std::string name = (form->*t.button)->objectName().toStdString();
        if (t.from == 0)
            form->ClearOrderForm();
        else
            form->ModifyFields(t.from);
        test::DialogScript dialogs;
        QTest::mouseClick(form->*t.button, Qt::LeftButton);
        const qint64 expected = t.shows ? t.shows : t.from;
        EXPECT_EQ(form->voucherId(), expected) << name << " from " << t.from;
        if (t.shows == 0) {
            ASSERT_EQ(dialogs.count(), 1) << name << " from " << t.from;
            EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("No More Records"));
            EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("That's All"));
        } else {
            EXPECT_EQ(dialogs.count(), 0) << name << " from " << t.from;
            // shown once, in update state, whatever was on screen before
            EXPECT_EQ(form->LV1->topLevelItemCount(), 2) << name;
            EXPECT_EQ(form->LV3->topLevelItemCount(), 3) << name;
            EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update")) << name;
            EXPECT_TRUE(form->cmdEditDelivery->isVisibleTo(form)) << name;
        }
    }

    // The second book pages among its own orders only.
    form->lblHeader->setText(QStringLiteral("MY ORDER"));
    form->ClearOrderForm();
    QTest::mouseClick(form->cmdFirst, Qt::LeftButton);
    EXPECT_EQ(form->voucherId(), 4);
    EXPECT_EQ(form->lblHeader->text(), QStringLiteral("MY ORDER"));
    test::DialogScript dialogs;
    QTest::mouseClick(form->cmdNext, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No More Records"));
}

TEST_F(OrderSavingForm, DeliveryOpensANewDeliveryWindowOnTheOrderShown)
{
    registerDeliveryWindows();
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    open();
    EXPECT_FALSE(form->cmdEditDelivery->isVisibleTo(form)); // no saved order on screen
    form->ModifyFields(id);
    ASSERT_TRUE(form->cmdEditDelivery->isVisibleTo(form));

    const auto deliveryWindows = [] {
        QList<frmDeliveryGST *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmDeliveryGST *>(w))
                found << d;
        return found;
    };
    QTest::mouseClick(form->cmdEditDelivery, Qt::LeftButton);
    QList<frmDeliveryGST *> opened = deliveryWindows();
    ASSERT_EQ(opened.size(), 1);
    frmDeliveryGST *delivery = opened.first();
    EXPECT_TRUE(delivery->isVisible());
    EXPECT_EQ(delivery->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(delivery->LV2->topLevelItemCount(), 2); // both garment lines to hand over
    EXPECT_TRUE(delivery->fraDelivery->isVisible());
    // The order form is left as it was.
    EXPECT_EQ(form->voucherId(), id);
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
    EXPECT_EQ(form->LV1->topLevelItemCount(), 2);

    // Each click opens a window of its own.
    QTest::mouseClick(form->cmdEditDelivery, Qt::LeftButton);
    opened = deliveryWindows();
    EXPECT_EQ(opened.size(), 2);
    qDeleteAll(opened);
}

// A garment line taken back for a change is put back at Save or Update; when it cannot be
// (its item box no longer names its item) the save stops with nothing written, and the line
// is still there to mend.
TEST_F(OrderSavingForm, ALineTakenBackThatCannotBePutBackStopsTheSave)
{
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    const struct
    {
        const char *item;
        const char *message;
    } cases[] = {
        {"Shirts", "Item Name is not Valid.\nPlease Select a Valid Item Name From List"},
        {"", "Item Name is not valid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        delete form;
        openSaved(id);
        QTreeWidgetItem *second = form->LV1->topLevelItem(1);
        form->LV1->setCurrentItem(second);
        emit form->LV1->itemDoubleClicked(second, 0);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        form->txtItemName->setText(QLatin1String(c.item));

        test::DialogScript dialogs;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
        EXPECT_EQ(count("\"Transaction\""), 2);
        EXPECT_EQ(count("Details"), 3);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total1 FROM Voucher")).toDouble(), 637.2);
    }

    // Its item named again, the line goes back in and the order is stored whole.
    form->txtItemName->setText(QStringLiteral("Shirt"));
    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::Ok);
    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Order Form Saved")));
    EXPECT_EQ(count("\"Transaction\""), 2);
    EXPECT_EQ(count("Details"), 3);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total1 FROM Voucher")).toDouble(), 637.2);
}

// An amount no shop can hold, or a negative discount, is refused as it is entered, when its
// line is added and when the order is saved; nothing is written meanwhile.
TEST_F(OrderSavingForm, AmountsNoShopCanHoldAreRefusedAsTheyAreEntered)
{
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    openSaved(id);
    const QString tooLarge = QStringLiteral(" is too large: an amount may not pass "
                                            "10,000,000,000.00.");
    const struct
    {
        QLineEdit *frmOrderFormGST1::*box;
        const char *typed;
        QString message;
    } entered[] = {
        {&frmOrderFormGST1::txtTotalDiscountPercentage, "-10",
         QStringLiteral("Disc % cannot be less than 0.")},
        {&frmOrderFormGST1::txtDiscount, "-5",
         QStringLiteral("Discount Amt cannot be less than 0.")},
        {&frmOrderFormGST1::txtDiscount, "1e400", QStringLiteral("Discount Amt must be a number.")},
        {&frmOrderFormGST1::txtDiscount, "99999999999", QStringLiteral("Discount Amt") + tooLarge},
        {&frmOrderFormGST1::txtBasicAmount, "10000000000.5", QStringLiteral("Net Amt") + tooLarge},
    };
    for (const auto &c : entered) {
        QLineEdit *box = form->*c.box;
        SCOPED_TRACE(box->objectName().toStdString() + " " + c.typed);
        const QString before = box->text();
        box->setFocus();
        box->setText(QLatin1String(c.typed));
        test::DialogScript dialogs;
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(box->hasFocus());
        box->setText(before);
    }

    // A line's amount as it is added again: the line stays in the entry, and the order unsaved.
    QTreeWidgetItem *first = form->LV1->topLevelItem(0);
    form->LV1->setCurrentItem(first);
    emit form->LV1->itemDoubleClicked(first, 0);
    form->txtBasicAmount->setText(QStringLiteral("99999999999"));
    {
        test::DialogScript dialogs;
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Net Amt of Shirt") + tooLarge});
        EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.count(), 2);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Net Amt of Shirt") + tooLarge);
    }
    form->txtBasicAmount->setText(QStringLiteral("354"));
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    ASSERT_EQ(form->LV1->topLevelItemCount(), 2);

    // The foot at Save, a paid amount among them.
    form->txtChequeAmt->setText(QStringLiteral("20000000000"));
    {
        test::DialogScript dialogs;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cheque Amt") + tooLarge});
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ChequeAmt FROM Voucher")).toDouble(), 0);
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
}

// A clerk whose position may not add orders books none: the New button follows the right
// after a reopened order is cancelled and after every save, and New and the Save of a new
// order ask the right themselves.
TEST_F(OrderSavingForm, WithoutTheAddRightNoNewOrderIsBooked)
{
    exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, [Add], Modify, [Delete], View, "
                        "Print) VALUES ('Clerk', 'Purchase', 'N', 'Y', 'Y', 'Y', 'Y')"));
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    open();
    EXPECT_FALSE(form->cmdNew->isVisible());

    // Reopened (Modify is Y: Update shows), then cancelled: no New.
    form->ModifyFields(id);
    EXPECT_TRUE(form->cmdNew->isVisible());
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    }
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_FALSE(form->cmdNew->isVisible());

    // Reopened and updated: no New after the save either.
    form->ModifyFields(id);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok); // "Order Form Saved"
        dialogs.answer(ui::Answer::No); // no print
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.count(), 2);
    }
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_FALSE(form->cmdNew->isVisible());

    // The command itself refuses, however the button came to be pressed.
    form->cmdNew->show();
    {
        test::DialogScript dialogs;
        form->cmdNew->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No Rights")});
    }
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_FALSE(form->fraItem->isEnabled());
    EXPECT_EQ(count("Voucher"), 1);
}

// A number typed at one counter and stored by another meanwhile is refused at Save: nothing
// is stored and the clerk is taken back to the number.
TEST_F(OrderSavingForm, ANumberStoredMeanwhileIsRefusedAtSave)
{
    open();
    ASSERT_NO_FATAL_FAILURE(enterTwoShirts());
    form->txtVchNo->setText(QStringLiteral("B9"));

    saveOrder(db(), test::FullRights, policy(),
              order(QStringLiteral("b9"))); // at the other counter
    test::DialogScript dialogs;
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Order No. Already exists.")});
    EXPECT_TRUE(form->txtVchNo->hasFocus());
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Save"));
}

// A number another order holds, left for Save with a click, is told once: not by the box as
// the focus leaves it for Save, nor again as the box that tells it takes the focus. Leaving it
// for another field tells it there, once.
TEST_F(OrderSavingForm, ANumberTakenIsToldOnceASave)
{
    saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("B9")));
    open();
    ASSERT_NO_FATAL_FAILURE(enterTwoShirts());
    const QStringList once{QStringLiteral("Order No. Already exists.")};
    form->txtVchNo->setFocus();
    form->txtVchNo->setText(QStringLiteral("b9"));
    {
        test::DialogScript dialogs;
        dialogs.boxesTakeFocus = true;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), once);
        EXPECT_TRUE(dialogs.windowBack());
        EXPECT_TRUE(form->txtVchNo->hasFocus());
    }
    {
        test::DialogScript dialogs;
        dialogs.boxesTakeFocus = true;
        form->txtRefNo->setFocus();
        EXPECT_EQ(dialogs.texts(), once);
        EXPECT_TRUE(dialogs.windowBack());
        EXPECT_TRUE(form->txtVchNo->hasFocus());
    }
    EXPECT_EQ(count("Voucher"), 1);
}

// The customer box's F3 opens the customer master; the customer deleted there, back at the
// form Save refuses the order by the customer's name and stores nothing, the entry kept.
TEST_F(OrderSavingForm, ACustomerDeletedInTheMasterIsRefusedAtSave)
{
    registerMastersWindows();
    open();
    enterTwoShirts();
    form->txtVchNo->setText(QStringLiteral("5"));
    form->txtAccountName->setFocus();
    QTest::keyClick(form->txtAccountName, Qt::Key_F3);
    QWidget *master = ui::openSingleWindow(QStringLiteral("frmAccounts"));
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->isVisible());
    delete master;
    {
        // The master opened on the customer from its list, and Delete.
        data::ModifyMode = 1;
        data::ModifyAccountID = 1;
        auto *accounts =
            qobject_cast<frmAccounts *>(ui::createWindow(QStringLiteral("frmAccounts")));
        ASSERT_NE(accounts, nullptr);
        accounts->show();
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        QTest::mouseClick(accounts->cmdDelete, Qt::LeftButton);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Account deleted."));
        delete accounts;
        data::ModifyMode = 0;
    }
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    expectSaveRefusedForTheGoneCustomer();
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
}

// Another counter's customer master, as a program of its own: "delete <id>" deletes the
// customer as the master does once its window has asked, and says how it went.
TEST(CustomerMasterCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OrderSavingForm.ACustomerDeletedAtAnotherCounterIsRefusedAtSave";
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        try {
            masters::deleteAccount(test::FullRights,
                                   command.section(QLatin1Char(' '), 1).toLongLong());
            test::SelfProcess::say(QStringLiteral("result"), QStringLiteral("deleted"));
        } catch (const platform::Refusal &r) {
            test::SelfProcess::say(QStringLiteral("result"), r.text);
        }
    }
    data::CloseAllDatabases();
}

// The customer deleted at another counter while the order is entered here: the save refuses
// it. An order saved here on a customer after the other counter's master found her unused: its
// delete checks again inside its own transaction and deletes nothing.
TEST_F(OrderSavingForm, ACustomerDeletedAtAnotherCounterIsRefusedAtSave)
{
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                        "(2, 'ASHA', 0, 'D')"));
    test::SelfProcess counter(QStringLiteral("CustomerMasterCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    open();
    enterTwoShirts();
    form->txtVchNo->setText(QStringLiteral("5"));
    counter.send(QStringLiteral("delete 1"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("deleted"));
    expectSaveRefusedForTheGoneCustomer();

    OrderRecord asha = order();
    asha.accountId = 2;
    asha.accountName = QStringLiteral("ASHA");
    saveOrder(db(), test::FullRights, policy(), asha);
    counter.send(QStringLiteral("delete 2"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("result")),
              QStringLiteral("This master has been used in transaction and can not be deleted"));
    EXPECT_EQ(count("Account WHERE AccountID = 2"), 1);
    EXPECT_TRUE(counter.finish());
}

// An order number is no longer than its barcode prints whole: in each of the three forms the
// box refuses a longer one in words as it is left, with the focus back on it, and so do the save
// and the store of every form, nothing stored; one at the bound is taken.
TEST_F(OrderSavingForm, AnOrderNumberIsNoLongerThanItsBarcodePrintsWhole)
{
    const QString atTheBound = QStringLiteral("ORD-5678901234567890");
    const QString pastIt = atTheBound + QLatin1Char('1');
    ASSERT_EQ(atTheBound.size(), orders::MaxOrderNoLength);
    const QStringList tooLong{QStringLiteral(
        "Order No. can be at most 20 characters long: its barcode would not print whole.")};
    for (const char *name : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<OrderFormWindow> w(
            qobject_cast<OrderFormWindow *>(ui::createWindow(QLatin1String(name))));
        ASSERT_TRUE(w);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(w->cmdNew, Qt::LeftButton);
        for (const QString &number : {pastIt, atTheBound}) {
            w->txtVchNo->setFocus();
            w->txtVchNo->setText(number);
            test::DialogScript dialogs;
            w->txtAccountName->setFocus();
            EXPECT_EQ(dialogs.texts(), number == pastIt ? tooLong : QStringList());
            EXPECT_EQ(w->txtVchNo->hasFocus(), number == pastIt);
        }
    }
    // The store (the two further forms' too: VariantStore).
    EXPECT_THROW(saveOrder(db(), test::FullRights, policy(), order(pastIt)),
                 orders::OrderNumberTooLong);
    EXPECT_EQ(count("Voucher"), 0);
    // The save of a whole order in the form.
    open();
    ASSERT_NO_FATAL_FAILURE(enterTwoShirts());
    form->txtVchNo->setText(pastIt);
    {
        test::DialogScript dialogs;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), tooLong);
        EXPECT_TRUE(form->txtVchNo->hasFocus());
        EXPECT_EQ(count("Voucher"), 0);
    }
    EXPECT_NO_THROW(saveOrder(db(), test::FullRights, policy(), order(atTheBound)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VchNo FROM Voucher")).toString(), atTheBound);
}

namespace {

// The clerk's steps at the form of the counter left open over midnight, as a program of its
// own whose clock libfaketime holds on the last day of the company's year and, once the order is
// on screen, sets going at 23:59:50 (however long the program took to start). It is handed the id
// of an order of May, and says the order date (and the delivery date) shown at each step.
void midnightCounter(qint64 olderOrder)
{
    auto *form =
        qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1")));
    ASSERT_NE(form, nullptr);
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    test::DialogScript dialogs;
    const auto say = [form](const char *step, bool delivery) {
        QString shown = form->dtpDate->date().toString(Qt::ISODate);
        if (delivery)
            shown += u' ' + form->dtpDeliveryDate->date().toString(Qt::ISODate);
        test::SelfProcess::say(QString::fromLatin1(step), shown);
    };
    const auto saveAs = [&](const char *number) {
        form->txtVchNo->setText(QString::fromLatin1(number));
        dialogs.answer(ui::Answer::Ok); // saved
        dialogs.answer(ui::Answer::No); // no print
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    };
    const auto cancel = [&] {
        dialogs.answer(ui::Answer::Yes);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    };
    const auto clickNew = [&] {
        cancel();
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    };
    say("loaded", false);
    enterTwoShirts(*form);
    say("new", true);
    // The order on screen is saved after midnight: the test sets the clock going.
    test::SelfProcess::listen();
    QDeadlineTimer deadline(60000);
    const QDate opened = QDate::currentDate();
    while (QDate::currentDate() == opened && !deadline.hasExpired())
        QTest::qWait(100);
    test::SelfProcess::say(QStringLiteral("midnight"), QDate::currentDate().toString(Qt::ISODate));
    saveAs("101");
    // The year ended yesterday: New falls back to the latest document's day, also after an
    // order of May was opened.
    form->ModifyFields(olderOrder);
    say("opened", false);
    clickNew();
    say("year ended", true);
    cancel();
    // The year runs on: New takes the new day, and so it does after the order of May.
    data::CompanyDb().execute(QStringLiteral("UPDATE FinancialYear SET EndDate = ?"),
                              {QDate(2027, 3, 31)});
    enterTwoShirts(*form);
    say("new day", true);
    saveAs("102");
    form->ModifyFields(olderOrder);
    clickNew();
    say("after the older", true);
    cancel();
    delete form;
}

} // namespace

TEST(OrderFormAtMidnight, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OrderSavingForm.NewAndTheOpeningTakeTheWorkingDayAcrossMidnight";
    registerOrdersWindows();
    data::CurrentUserPosition = QStringLiteral("Clerk");
    data::ModifyMode = 0;
    midnightCounter(test::SelfProcess::listen().toLongLong());
    ui::clearWindowRegistry();
    data::CloseAllDatabases();
}

// The form of a counter left open over midnight (a program of its own, its clock set by
// libfaketime to the last day of the year, and to 23:59:50 once its order is on screen): the order
// begun before midnight and saved after it keeps the day on screen; New after midnight, with the
// year ended, shows the day the working day falls back to (the latest document's), not the order of
// May opened before; with the year running on, New shows and stores the new day, its delivery date
// two days on, and so again after the order of May was opened.
TEST_F(OrderSavingForm, NewAndTheOpeningTakeTheWorkingDayAcrossMidnight)
{
    const QString library = test::fakeTimeLibrary();
    ASSERT_FALSE(library.isEmpty()) << "the faketime package is not installed";
    exec(QStringLiteral("DELETE FROM FinancialYear"));
    exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
         {QDate(2026, 4, 1), QDate(2026, 6, 30)});
    exec(QStringLiteral("UPDATE Options SET ON1 = 2"));
    OrderRecord may = order(QStringLiteral("3"));
    may.date = may.payment.chequeDate = QDate(2026, 5, 10);
    may.deliveryDate = QDate(2026, 5, 12);
    const qint64 older = saveOrder(db(), test::FullRights, policy(), may).voucherId;

    auto environment = test::SelfProcess::companyEnvironment(app.folder(), data::DataPath);
    const QString clock = app.path("fake-clock.rc");
    environment.insert(
        test::fakeClockFileEnvironment(library, clock, QStringLiteral("2026-06-30 12:00:00")));
    test::SelfProcess counter(QStringLiteral("OrderFormAtMidnight.Run"), environment);
    counter.send(QString::number(older));
    EXPECT_EQ(counter.waitFor(QStringLiteral("loaded")), QStringLiteral("2026-06-30"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("new")), QStringLiteral("2026-06-30 2026-07-02"));
    ASSERT_TRUE(test::setFakeClock(clock, QDateTime(QDate(2026, 6, 30), QTime(23, 59, 50))));
    counter.send(QStringLiteral("go"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("midnight")), QStringLiteral("2026-07-01"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("opened")), QStringLiteral("2026-05-10"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("year ended")),
              QStringLiteral("2026-06-30 2026-07-02"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("new day")), QStringLiteral("2026-07-01 2026-07-03"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("after the older")),
              QStringLiteral("2026-07-01 2026-07-03"));
    EXPECT_TRUE(counter.finish());
    const db::Recordset stored = db().query(
        QStringLiteral("SELECT VchNo, Date, DeliveryDate FROM Voucher WHERE VchNo IN ('101', "
                       "'102') ORDER BY VchNo"));
    ASSERT_EQ(stored.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(stored.at(i, QStringLiteral("VchNo")).toString().toStdString());
        const QDate day = i == 0 ? QDate(2026, 6, 30) : QDate(2026, 7, 1);
        EXPECT_EQ(db::variantDate(stored.at(i, QStringLiteral("Date"))), day);
        EXPECT_EQ(db::variantDate(stored.at(i, QStringLiteral("DeliveryDate"))), day.addDays(2));
    }
}
