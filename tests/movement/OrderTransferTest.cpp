/*
 * Checks the moving of whole orders between shop and store, first through OrderTransferStore and
 * then through the frmSendToStore and frmSendToShop windows. Where an order stands is kept in
 * Voucher.OT1: a move to the store turns "Order" into "Store", and a move to the shop turns
 * "Store" into "Shop". A search offers the orders that can make the move, and transfer returns the
 * ids it really moved. A second database connection plays another counter that moves orders
 * between the search and the move.
 */
#include "MovementFixture.h"

#include "data/Databases.h"
#include "movement/MovementHooks.h"
#include "movement/OrderTransfer.h"
#include "movement/frmSendToShop.h"
#include "movement/frmSendToStore.h"
#include "platform/core/Refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

using movement::OrderMove;
using movement::OrderTransferStore;

namespace {

const QDate TransferDay(2024, 6, 1);

// Six orders, of which 12 and 13 are the plain ones. The others each differ in one way that a
// search must notice: 14 is a day later and its customer has no address, 15 belongs to the second
// book, 16 is already in the store and 17 is delivered. Order numbers run 11 ahead of the
// VoucherIDs, so order 12 is id 1.
class OrderTransfer : public test::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        addOrder(1, QStringLiteral("12"), 1, TransferDay, {{101, 1, 2}});
        addOrder(2, QStringLiteral("13"), 2, TransferDay, {{102, 1, 1}});
        addOrder(3, QStringLiteral("14"), 3, TransferDay.addDays(1), {{103, 1, 1}});
        addOrder(4, QStringLiteral("15"), 1, TransferDay, {{104, 1, 1}},
                 QStringLiteral("My Order"));
        addOrder(5, QStringLiteral("16"), 2, TransferDay, {{105, 1, 1}},
                 QStringLiteral("Order Form"), QStringLiteral("Store"));
        // Every line delivered: nothing to send.
        addOrder(6, QStringLiteral("17"), 1, TransferDay, {{106, 1, 1}});
        exec(QStringLiteral("UPDATE \"Transaction\" SET Status = 'Delivered' WHERE "
                            "TransactionID = 106"));
    }
    // The numbers stay in the order the search returned them, so comparing the lists checks the
    // sorting as well.
    QStringList found(OrderMove move, movement::TransferSearch s)
    {
        QStringList numbers;
        for (const movement::TransferOrder &o : OrderTransferStore(db(), move).search(s))
            numbers << o.vchNo;
        return numbers;
    }
    // The widest search of the first book. With Address as the customer field it still leaves out
    // order 14, whose customer has a NULL there; tests that want 14 switch the field to City.
    movement::TransferSearch all()
    {
        movement::TransferSearch s;
        s.from = TransferDay;
        s.to = TransferDay.addDays(1);
        s.customerField = QStringLiteral("Address");
        s.orderField = QStringLiteral("AccountName");
        return s;
    }
    QString mark(qint64 order)
    {
        return scalar(QStringLiteral("SELECT OT1 FROM Voucher WHERE VoucherID = ?"), {order})
            .toString();
    }
};

// Each case starts from a fresh all() and changes only what its function sets, so no case depends
// on the one before.
TEST_F(OrderTransfer, TheSearchOffersTheOrdersWaitingForTheMove)
{
    struct Case
    {
        const char *name;
        std::function<void(movement::TransferSearch &)> set;
        OrderMove move;
        QStringList orders;
    };
    const Case cases[] = {
        // Élodie has no address: with "Address" chosen a Null never matches.
        {"everything of the range", [](auto &) {}, OrderMove::ToStore, {"12", "13"}},
        {"City instead",
         [](auto &s) { s.customerField = QStringLiteral("City"); },
         OrderMove::ToStore,
         {"12", "13", "14"}},
        {"one day", [](auto &s) { s.to = TransferDay; }, OrderMove::ToStore, {"12", "13"}},
        {"from after to",
         [](auto &s) { s.from = TransferDay.addDays(1), s.to = TransferDay; },
         OrderMove::ToStore,
         {}},
        {"second book", [](auto &s) { s.secondBook = true; }, OrderMove::ToStore, {"15"}},
        {"customer begins",
         [](auto &s) { s.orderText = QStringLiteral("ravi & sons 100"); },
         OrderMove::ToStore,
         {"13"}},
        {"number begins",
         [](auto &s) { s.orderNo = QStringLiteral("1"); },
         OrderMove::ToStore,
         {"12", "13"}},
        {"by number field",
         [](auto &s) {
             // The same text box serves the chosen field: with VchNo chosen, "13" is looked for
             // among the order numbers instead of the customer names.
             s.orderField = QStringLiteral("VchNo");
             s.orderText = QStringLiteral("13");
         },
         OrderMove::ToStore,
         {"13"}},
        {"quote and percent",
         [](auto &s) {
             // The quote must not break the statement. No city begins with this text, so the
             // result is empty and not an error.
             s.customerField = QStringLiteral("City");
             s.customerText = QStringLiteral("Bengaluru's %");
         },
         OrderMove::ToStore,
         {}},
        {"in the store", [](auto &) {}, OrderMove::ToShop, {"16"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        movement::TransferSearch s = all();
        c.set(s);
        EXPECT_EQ(found(c.move, s), c.orders);
    }
    // The field name ends up in the SQL as a column, so a text that is no known column has to be
    // refused. Here it would otherwise widen the condition to match everything.
    movement::TransferSearch unknown = all();
    unknown.customerField = QStringLiteral("Area) OR (1=1");
    EXPECT_THROW(found(OrderMove::ToStore, unknown), db::DbError);
}

TEST_F(OrderTransfer, AnOrderMovesOnceWhoeverMovesIt)
{
    // A separate connection, so that this counter sees only what the first has written to the
    // database.
    const std::shared_ptr<db::Database> other = db().openAnother();
    // Orders that cannot make the move are passed over as long as at least one can; the result
    // names those that moved.
    EXPECT_EQ(OrderTransferStore(db(), OrderMove::ToStore).transfer({1, 2, 5}),
              QVector<qint64>({1, 2})); // 16 is in the store already
    // When none of the orders given can move, transfer throws instead of returning an empty list.
    // ADD_FAILURE is reached only if it does not throw.
    try {
        OrderTransferStore(*other, OrderMove::ToStore).transfer({1});
        ADD_FAILURE() << "moved twice";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Nothing was moved: another counter moved these pieces."));
    }
    EXPECT_EQ(mark(1), QStringLiteral("Store"));
    // Only order 1 is marked "Store". Order 3 is still "Order", so it cannot be brought to the
    // shop and keeps its mark.
    EXPECT_EQ(OrderTransferStore(*other, OrderMove::ToShop).transfer({1, 3}), QVector<qint64>{1});
    EXPECT_EQ(mark(1), QStringLiteral("Shop"));
    EXPECT_EQ(mark(3), QStringLiteral("Order"));
    // A Sale or receipt is never marked.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, OT1) VALUES (60, 'Sale', "
                        "'Order')"));
    // Voucher 60 carries the mark "Order" like a waiting order, so only its type Sale can be the
    // reason for the refusal.
    EXPECT_THROW(OrderTransferStore(db(), OrderMove::ToStore).transfer({60}), platform::Refusal);
    EXPECT_EQ(mark(60), QStringLiteral("Order"));
    // An empty list is no refusal: nothing was asked, so nothing is returned.
    EXPECT_TRUE(OrderTransferStore(db(), OrderMove::ToStore).transfer({}).isEmpty());
}

TEST_F(OrderTransfer, TheWindowMarksTheTickedOrdersAndSendsTheirMessages)
{
    QList<QVector<qint64>> messaged;
    // The hook is shared by the whole program and this lambda holds a reference to the local list,
    // so it must not outlive the test.
    movement::transferSmsHook() = [&](QWidget *, const QVector<qint64> &orders, OrderMove move) {
        EXPECT_EQ(move, OrderMove::ToStore);
        messaged << orders;
        return QString();
    };
    // Clears the hook on every way out, including the early return of a failed ASSERT. Being
    // declared after messaged, the guard runs before that list is destroyed.
    const auto unhook = qScopeGuard([] { movement::transferSmsHook() = nullptr; });
    auto *w = openWindow<frmSendToStore>(QStringLiteral("frmSendToStore"));
    showActive(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("Send To Store"));
    EXPECT_FALSE(w->chkSelectAll->isChecked());
    EXPECT_EQ(w->LV1->headerItem()->text(8), QStringLiteral("No. of Items"));
    EXPECT_EQ(w->LV1->headerItem()->text(9), QStringLiteral("Advance"));
    w->dtpFromDate->setDate(TransferDay);
    w->dtpToDate->setDate(TransferDay.addDays(1));
    // City brings in order 14 as the third row.
    w->cboSearch->setCurrentIndex(w->cboSearch->findText(QStringLiteral("City")));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->LV1->topLevelItemCount(), 3);
    const QTreeWidgetItem *first = w->LV1->topLevelItem(0);
    EXPECT_EQ(first->text(2), QStringLiteral("12"));
    EXPECT_EQ(first->text(4), QStringLiteral("Indiranagar"));
    EXPECT_EQ(first->text(8), QStringLiteral("1"));
    EXPECT_EQ(first->text(9), QStringLiteral("50.00"));
    // The totals add up the three rows: 1 item each gives 3.00, and an advance of 50 each gives
    // 150.00.
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("3.00"));
    EXPECT_EQ(w->txtV6->text(), QStringLiteral("150.00"));

    // No tick: nothing at all.
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(messaged.isEmpty());

    // Rows 0 and 2 are orders 12 and 14, ids 1 and 3. Order 13 stays unticked and must keep its
    // mark.
    w->LV1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w->LV1->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // The third is sent meanwhile from another counter: the box says so.
    OrderTransferStore(*db().openAnother(), OrderMove::ToStore).transfer({3});
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("1 Orders Successfully Transfered to Store\n\n"
                                             "Another counter had moved 1 of the orders ticked "
                                             "meanwhile: they were not moved again.")});
        EXPECT_EQ(dialogs.shown.first().title, QStringLiteral("1 Orders "));
    }
    // The hook receives only the order this window moved. Order 3 was ticked too, but the other
    // counter had moved it.
    EXPECT_EQ(messaged, QList<QVector<qint64>>{QVector<qint64>({1})});
    EXPECT_EQ(mark(1), QStringLiteral("Store"));
    EXPECT_EQ(mark(2), QStringLiteral("Order"));
    EXPECT_EQ(mark(3), QStringLiteral("Store"));
    // After the move the list is emptied, although order 13 is still waiting; a new search is
    // needed to see it.
    EXPECT_EQ(w->LV1->topLevelItemCount(), 0);
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("0.00"));

    // "Select All" ticks the rows of every search; the search panel closes before the window.
    w->chkSelectAll->click();
    w->cmdSearch_Click();
    EXPECT_TRUE(w->fraSearch->isVisible());
    // Typing searches at once, without cmdOK. Of the numbers beginning with 1, only 13 is left in
    // this book and still waiting.
    QTest::keyClicks(w->txtSearch2, QStringLiteral("1"));
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(w->LV1->topLevelItem(0)->checkState(0), Qt::Checked);
    // The first Escape closes only the panel, and the window has to stay open behind it.
    QTest::keyClick(w->txtSearch2, Qt::Key_Escape);
    EXPECT_FALSE(w->fraSearch->isVisible());
    EXPECT_TRUE(w->isVisible());

    // That order sent meanwhile from another counter: the window says so and lists it no more.
    OrderTransferStore(*db().openAnother(), OrderMove::ToStore).transfer({2});
    {
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                       "Nothing was moved: another counter moved these pieces.")});
    }
    // A refused move sends no message, so the count stays at the one from the first move.
    EXPECT_EQ(messaged.size(), 1);
    EXPECT_EQ(w->LV1->topLevelItemCount(), 0);
}

// The shop window runs the same steps the other way round. Its texts differ in small ways, such as
// "shop" in lower case and a title without a trailing space, and they are compared exactly.
TEST_F(OrderTransfer, TheShopFormAndTheBookSwitch)
{
    auto *w = openWindow<frmSendToShop>(QStringLiteral("frmSendToShop"));
    w->show();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("Bring to Shop"));
    EXPECT_EQ(w->cmdPrint->text(), QStringLiteral("Bring to Shop"));
    w->dtpFromDate->setDate(TransferDay);
    w->dtpToDate->setDate(TransferDay);
    // Select All is ticked before the search so that the row found comes up ticked, and
    // cmdPrint_Click has something to move.
    w->chkSelectAll->click();
    w->SearchTransferOrders();
    // Only order 16, id 5, is marked "Store".
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
    {
        test::DialogScript dialogs;
        w->cmdPrint_Click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("1 Orders Successfully Transfered to shop"));
        EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("1 Orders"));
    }
    EXPECT_EQ(mark(5), QStringLiteral("Shop"));

    // The option is read when F9 is pressed, not when the window opens: with ON5 at 1 the key does
    // nothing, and with 0 the same window switches to the second book.
    setOption(QStringLiteral("ON5"), 1);
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("Bring to Shop"));
    setOption(QStringLiteral("ON5"), 0);
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("Bring to My Shop"));
}

} // namespace
