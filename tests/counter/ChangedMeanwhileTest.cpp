// A stored document opened here and changed meanwhile by another program on the company file
// (a process of its own, its write acknowledged before anything is clicked here) is never
// written over: an order in each of the three order forms, saved again or deleted, and a
// delivery bill, saved again or undone, are refused in words naming the document, every table's
// rows stay as the other program left them, and the window keeps what the clerk typed. The delivery
// window that saved a bill itself saves it again. A delivery of whole lines opened again does not
// write over its receipt changed meanwhile, nor is it undone over a change to it.

#include "CounterFixture.h"
#include "OtherProgramWrites.h"

#include "data/Globals.h"
#include "movement/Windows.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"

namespace {

// A change the other program makes to the document whose VoucherID it is given, and how the
// save here is refused: the document changed, or no longer stored under its number.
struct ChangeMeanwhile
{
    const char *name;
    QStringList sql; // each bound to the document's VoucherID
    bool gone = false;
};

const QString ChangedWords = QStringLiteral(
    " was changed after it was opened here: nothing was saved. Close it and open it again to "
    "see it as it is now.");
const QString GoneWords =
    QStringLiteral(" is no longer stored: it was deleted or renumbered meanwhile.");

const QList<ChangeMeanwhile> OrderChanges = {
    {"a voucher field",
     {QStringLiteral("UPDATE Voucher SET DeliveryDate = '2024-06-20' WHERE VoucherID = ?")}},
    {"a line added",
     {QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, ItemID, ItemName, "
                     "Qty, Subtotal) SELECT max(TransactionID) + 50, ?, 1, 'Shirt', 1, 150 FROM "
                     "\"Transaction\"")}},
    {"a line removed",
     {QStringLiteral("DELETE FROM Details WHERE VoucherID = ?"),
      QStringLiteral("DELETE FROM \"Transaction\" WHERE VoucherID = ?")}},
    {"a job's amount", {QStringLiteral("UPDATE Details SET Amount = 99 WHERE VoucherID = ?")}},
    {"a line's pieces", {QStringLiteral("UPDATE \"Transaction\" SET Qty = 3 WHERE VoucherID = ?")}},
    {"deleted", {QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?")}, true},
    {"renumbered",
     {QStringLiteral("UPDATE Voucher SET VchNo = '9' || VchNo WHERE VoucherID = ?")},
     true},
};

const QList<ChangeMeanwhile> BillChanges = {
    {"a voucher field",
     {QStringLiteral("UPDATE Voucher SET OT3 = '9822000000' WHERE VoucherID = ?")}},
    {"a tax line added",
     {QStringLiteral("INSERT INTO VAT (VoucherID, TransactionType, TaxableAmt) VALUES (?, 'Sale', "
                     "10)")}},
    {"a posting removed", {QStringLiteral("DELETE FROM Tran WHERE VoucherID = ?")}},
    {"a posting's amount", {QStringLiteral("UPDATE Tran SET Amount = 99 WHERE VoucherID = ?")}},
    {"a line's pieces", {QStringLiteral("UPDATE BillPieces SET Pieces = 1 WHERE VoucherID = ?")}},
    {"its line's delivery",
     {QStringLiteral("UPDATE \"Transaction\" SET OT2 = 'Neighbour' WHERE ON2 = ?")}},
    {"its shares", {QStringLiteral("UPDATE BillShares SET BillAmount = 1 WHERE VoucherID = ?")}},
    {"deleted", {QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?")}, true},
    {"renumbered",
     {QStringLiteral("UPDATE Voucher SET PurchaseBillNo = '9' || PurchaseBillNo WHERE VoucherID "
                     "= ?")},
     true},
};

// The receipt of a delivery of whole lines, bound to its VoucherID; deleted, it keeps the words
// the delivery has always had for it.
const QList<ChangeMeanwhile> WholeLineReceiptChanges = {
    {"a voucher field",
     {QStringLiteral("UPDATE Voucher SET LongNarration = 'At the shop' WHERE VoucherID = ?")}},
    {"a posting added",
     {QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, DC, Amount, "
                     "ShortNarration) VALUES (?, 'Receipt', 1, 'C', 5, 'Discount on Delivery')")}},
    {"a posting removed", {QStringLiteral("DELETE FROM Tran WHERE VoucherID = ?")}},
    {"a posting's amount", {QStringLiteral("UPDATE Tran SET Amount = 99 WHERE VoucherID = ?")}},
    {"the money taken",
     {QStringLiteral("UPDATE Voucher SET TotalAmount = 50 WHERE VoucherID = ?"),
      QStringLiteral("UPDATE Tran SET Amount = 50 WHERE VoucherID = ?")}},
    {"renumbered", {QStringLiteral("UPDATE Voucher SET VchNo = '9' || VchNo WHERE VoucherID = ?")}},
    {"deleted",
     {QStringLiteral("DELETE FROM Tran WHERE VoucherID = ?"),
      QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?")},
     true},
};

// A change to a delivery of whole lines, bound to its order's VoucherID.
const QList<ChangeMeanwhile> WholeLineDeliveryChanges = {
    {"its receipt's money",
     {QStringLiteral("UPDATE Tran SET Amount = 99 WHERE VoucherID IN (SELECT VoucherID FROM "
                     "Voucher WHERE ON2 = ? AND TransactionType = 'Receipt')")}},
    {"its receipt deleted",
     {QStringLiteral("DELETE FROM Voucher WHERE ON2 = ? AND TransactionType = 'Receipt'")}},
    {"a line's delivery details",
     {QStringLiteral("UPDATE \"Transaction\" SET OT4 = 'At the door' WHERE VoucherID = ?")}},
    {"its lines undone",
     {QStringLiteral("UPDATE \"Transaction\" SET Status = 'Due' WHERE VoucherID = ?")}},
    {"the order renumbered",
     {QStringLiteral("UPDATE Voucher SET VchNo = '9' || VchNo WHERE VoucherID = ?")},
     true},
    {"the order deleted", {QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?")}, true},
};

class ChangedMeanwhile : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        registerMovementWindows();
    }
    void TearDown() override
    {
        other.finish();
        CounterFixture::TearDown();
    }

    void elsewhere(const ChangeMeanwhile &change, qint64 voucher)
    {
        for (const QString &sql : change.sql)
            other.write(app.folder(), data::DataPath, sql, {voucher});
    }

    // Two shirts washed, stored as `form` stores them.
    qint64 storeOrder(const char *form, const QString &number)
    {
        const orders::OrderFormPolicy *policy = orders::policyNamed(QLatin1String(form));
        EXPECT_NE(policy, nullptr) << form;
        if (!policy)
            return 0;
        return policy
            ->save(db(), test::FullRights,
                   twoShirtsOrder(day, number, QStringLiteral("ASHA RAO"), QStringLiteral("Wash")),
                   false)
            .voucherId;
    }

    // The order opened in its form, its narration typed over, changed elsewhere: Update and
    // Delete are refused in `words`, nothing written, the narration kept.
    void orderRefused(const char *form, const ChangeMeanwhile &change, const QString &number)
    {
        SCOPED_TRACE(std::string(form) + ": " + change.name);
        const qint64 order = storeOrder(form, number);
        auto *w = openedOn<OrderFormWindow>(order);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), QLatin1String(form));
        w->txtLongNarration->setText(QStringLiteral("typed here"));
        elsewhere(change, order);
        const QStringList left = everyRow();
        const QString words =
            QStringLiteral("Order ") + number + (change.gone ? GoneWords : ChangedWords);
        {
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::No;
            QTest::mouseClick(w->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{words});
        }
        EXPECT_EQ(movedSince(left), QStringList());
        EXPECT_EQ(w->txtLongNarration->text(), QStringLiteral("typed here"));
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Yes);
            QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
            EXPECT_EQ(dialogs.lastText(), words);
        }
        EXPECT_EQ(movedSince(left), QStringList());
        EXPECT_EQ(w->txtVchNo->text(), number);
        closeWindows();
    }

    void eachOrderChangeIn(const char *form)
    {
        int n = 40;
        for (const ChangeMeanwhile &change : OrderChanges)
            orderRefused(form, change, QString::number(n++));
    }

    test::OtherProgramWrites other;
};

} // namespace

TEST_F(ChangedMeanwhile, AnOrderInTheFormTaxingTheDiscountedValueIsNotWrittenOver)
{
    eachOrderChangeIn("frmOrderFormGST1");
}

TEST_F(ChangedMeanwhile, AnOrderInTheFormTaxingTheGrossValueIsNotWrittenOver)
{
    eachOrderChangeIn("frmOrderFormGST");
}

TEST_F(ChangedMeanwhile, AnOrderInTheFormWithoutGstIsNotWrittenOver)
{
    eachOrderChangeIn("frmOrderForm");
}

// The bill opened again in the delivery window, its remarks typed over, changed elsewhere:
// Done and Delete (its undo) are refused, nothing written, the remarks kept.
TEST_F(ChangedMeanwhile, ABillIsNotWrittenOverNorUndone)
{
    int n = 40;
    for (const ChangeMeanwhile &change : BillChanges) {
        SCOPED_TRACE(change.name);
        const QString number = QString::number(n++);
        storeOrder("frmOrderFormGST1", number);
        const qint64 bill = deliver(number, {}, QStringLiteral("100"));
        ASSERT_GT(bill, 0);
        const QString billNo = scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE "
                                                     "VoucherID = ?"),
                                      {bill})
                                   .toString();
        ASSERT_FALSE(billNo.isEmpty());
        frmDeliveryGST *w = nullptr;
        {
            test::DialogScript dialogs;
            w = openedOn<frmDeliveryGST>(bill);
        }
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->fraDelivery->isVisible());
        w->txtRemarks->setText(QStringLiteral("typed here"));
        elsewhere(change, bill);
        const QStringList left = everyRow();
        const QString called = QStringLiteral("Bill ") + billNo;
        {
            test::DialogScript dialogs;
            w->cmdDone->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{called + (change.gone ? GoneWords : ChangedWords)});
        }
        EXPECT_EQ(movedSince(left), QStringList());
        EXPECT_EQ(w->txtRemarks->text(), QStringLiteral("typed here"));
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Yes);
            w->cmdDelete->click();
            // A bill deleted is named as the undo has always named it.
            EXPECT_EQ(dialogs.lastText(),
                      change.sql.first().startsWith(QLatin1String("DELETE FROM Voucher"))
                          ? QStringLiteral("This bill has been deleted meanwhile.")
                          : called + (change.gone ? GoneWords : ChangedWords));
        }
        EXPECT_EQ(movedSince(left), QStringList());
        closeWindows();
    }
}

// The delivery window that saved a bill stays on it and saves it again; a change elsewhere after
// that save is still refused.
TEST_F(ChangedMeanwhile, TheDeliveryWindowThatSavedABillSavesItAgain)
{
    storeOrder("frmOrderFormGST1", QStringLiteral("40"));
    const qint64 bill = deliver(QStringLiteral("40"));
    // The frame stays on the bill it saved.
    exec(QStringLiteral("UPDATE Options SET ON6 = 5"));
    frmDeliveryGST *w = nullptr;
    {
        test::DialogScript dialogs;
        w = openedOn<frmDeliveryGST>(bill);
    }
    ASSERT_NE(w, nullptr);
    for (const char *remarks : {"first", "second"}) {
        w->txtRemarks->setText(QLatin1String(remarks));
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::No;
        w->cmdDone->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Orders Delivered Successfully")});
        ASSERT_TRUE(w->fraDelivery->isVisible());
        EXPECT_EQ(scalar(QStringLiteral("SELECT OT4 FROM Voucher WHERE VoucherID = ?"), {bill})
                      .toString(),
                  QLatin1String(remarks));
    }
    elsewhere(BillChanges.first(), bill);
    w->txtRemarks->setText(QStringLiteral("third"));
    {
        test::DialogScript dialogs;
        w->cmdDone->click();
        EXPECT_EQ(dialogs.texts().value(0),
                  QStringLiteral("Bill ") +
                      scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE "
                                            "VoucherID = ?"),
                             {bill})
                          .toString() +
                      ChangedWords);
    }
    closeWindows();
}

// A delivery of whole lines opened again in its window, its remarks typed over, its receipt
// changed elsewhere: Done is refused, nothing written, the remarks kept.
TEST_F(ChangedMeanwhile, AWholeLineDeliverysReceiptIsNotWrittenOver)
{
    int n = 40;
    for (const ChangeMeanwhile &change : WholeLineReceiptChanges) {
        SCOPED_TRACE(change.name);
        const QString number = QString::number(n++);
        const qint64 order = storeOrder("frmOrderFormGST1", number);
        const qint64 receipt = handOverWhole(number, QStringLiteral("100"));
        ASSERT_GT(receipt, 0);
        auto *w = openActive<frmDelivery>("frmDelivery");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->ModifyFields(order));
        ASSERT_EQ(w->txtVoucherID1->text(), QString::number(receipt));
        w->txtRemarks->setText(QStringLiteral("typed here"));
        elsewhere(change, receipt);
        const QStringList left = everyRow();
        {
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::No;
            w->cmdDone->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{change.gone
                                      ? QStringLiteral("The receipt of this delivery has been "
                                                       "changed at another counter meanwhile. "
                                                       "Open the order again.")
                                      : QStringLiteral("Receipt ") + number + ChangedWords});
        }
        EXPECT_EQ(movedSince(left), QStringList());
        EXPECT_EQ(w->txtRemarks->text(), QStringLiteral("typed here"));
        closeWindows();
    }
}

// A delivery of whole lines opened again in its window and changed elsewhere: Delete is refused,
// nothing undone, neither this delivery's lines nor another counter's receipt.
TEST_F(ChangedMeanwhile, AWholeLineDeliveryChangedElsewhereIsNotUndone)
{
    int n = 60;
    for (const ChangeMeanwhile &change : WholeLineDeliveryChanges) {
        SCOPED_TRACE(change.name);
        const QString number = QString::number(n++);
        const qint64 order = storeOrder("frmOrderFormGST1", number);
        ASSERT_GT(handOverWhole(number, QStringLiteral("100")), 0);
        auto *w = openActive<frmDelivery>("frmDelivery");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->ModifyFields(order));
        elsewhere(change, order);
        const QStringList left = everyRow();
        {
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::Yes;
            w->cmdDelete->click();
            EXPECT_EQ(
                dialogs.texts(),
                QStringList({QStringLiteral("Are you sure to Delete Delivery of This Order..?"),
                             change.gone ? QStringLiteral("Order ") + number + GoneWords
                                         : QStringLiteral("The delivery of order ") + number +
                                               ChangedWords}));
        }
        EXPECT_EQ(movedSince(left), QStringList());
        closeWindows();
    }
}
