#include "MovementFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "delivery/DeliveryStore.h"
#include "movement/MovementHooks.h"
#include "movement/WholeLineDelivery.h"
#include "movement/frmDelivery.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/PagedList.h"
#include "printing/AmountInWords.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"
#include "support/StagedRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using movement::WholeLineDelivery;
using movement::WholeLineDeliveryStore;

namespace {

const QDate DeliveryDay(2024, 6, 1);
const QDate Handed(2024, 6, 10);

class WholeLine : public test::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        addOrder(7, QStringLiteral("42"), 1, DeliveryDay, {{101, 1, 2}, {102, 2, 1}});
    }
    void TearDown() override
    {
        delete ui::openSingleWindow(QStringLiteral("frmCRViewer"));
        MovementFixture::TearDown();
    }

    WholeLineDelivery delivery(qint64 order, const QList<QPair<qint64, bool>> &lines,
                               const QString &received, const QString &discount,
                               qint64 earlierReceipt = 0)
    {
        WholeLineDelivery d;
        d.orderId = order;
        d.earlierReceiptId = earlierReceipt;
        d.details = {Handed,
                     QStringLiteral("Asha's son"),
                     QStringLiteral("98450 12345"),
                     QStringLiteral("At the gate — 🙂"),
                     received,
                     discount,
                     QStringLiteral("/photos/Déliveries/42.jpg")};
        // As a window that has just listed the order shows its lines.
        for (const auto &[transactionId, ticked] : lines)
            d.lines << movement::WholeLineTick{transactionId, ticked,
                                               line(transactionId).first() == "Delivered"};
        return d;
    }
    QStringList line(qint64 transactionId)
    {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT Status, DeliveredOn, OT2, OT3, OT4, OT5, OT6, OM1, Qty, ON15 "
                           "FROM \"Transaction\" WHERE TransactionID = ?"),
            {transactionId});
        QStringList out;
        for (const QVariant &v : rs.row(0))
            out << (v.isNull() ? QStringLiteral("<null>") : db::variantText(v));
        return out;
    }
    // The postings of a receipt: narration|amount|type|ON1|ON2|DC.
    QStringList postings(qint64 receipt)
    {
        const db::Recordset rs =
            db().query(QStringLiteral("SELECT ShortNarration, Amount, TranType, ON1, ON2, DC FROM "
                                      "Tran WHERE VoucherID = ? ORDER BY rowid"),
                       {receipt});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const QVariant &v : rs.row(r))
                cells << db::variantText(v);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QTreeWidgetItem *orderRow(frmDelivery *w, const QString &vchNo)
    {
        QTreeWidget *list = w->LV1->list();
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(2) == vchNo)
                return list->topLevelItem(r);
        ADD_FAILURE() << "order " << vchNo.toStdString() << " not listed";
        return nullptr;
    }
};

const QStringList DeliveredDetails = {"Delivered", "2024-06-10", "Asha's son", "98450 12345",
                                      "At the gate — 🙂"};

TEST_F(WholeLine, TheTickedLinesAreHandedOverWithOneReceiptOfTheMoneyTaken)
{
    struct Case
    {
        const char *received, *discount;
        bool receipt;
        QStringList postings;
        const char *t16, *t19;
    } cases[] = {
        {"", "", false, {}, nullptr, nullptr},
        {"0", "0.00", false, {}, nullptr, nullptr},
        {"0", "10", true, {"Discount on Delivery|10|Receipt|42|7|C"}, "0.00", "10.00"},
        {"120.5", "", true, {"Delivery|120.5|Receipt|42|7|C"}, "120.50", "0.00"},
        {"100",
         "5",
         true,
         {"Delivery|100|Receipt|42|7|C", "Discount on Delivery|5|Receipt|42|7|C"},
         "100.00",
         "5.00"},
    };
    data::openCompanyList();
    qint64 lastReceipt = 7; // the order's key
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.received) + "/" + c.discount);
        WholeLineDeliveryStore store(db());
        store.undo(test::FullRights, 7, {101, 102});
        const movement::WholeLineResult result = store.deliver(
            test::FullRights, delivery(7, {{101, true}, {102, false}}, QLatin1String(c.received),
                                       QLatin1String(c.discount)));
        EXPECT_EQ(result.delivered, 1);
        const QStringList delivered =
            DeliveredDetails + QStringList{QLatin1String(c.received), QLatin1String(c.discount),
                                           QStringLiteral("/photos/Déliveries/42.jpg"),
                                           QStringLiteral("2"), QStringLiteral("0")};
        EXPECT_EQ(line(101), delivered);
        EXPECT_EQ(line(102), QStringList({"Due", "<null>", "", "", "", "", "", "", "1", "0"}));
        EXPECT_EQ(result.receiptId != 0, c.receipt);
        EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("ON2 = 7")), c.receipt ? 1 : 0);
        if (!c.receipt)
            continue;
        // The next key: above the order's and every receipt undone before.
        EXPECT_EQ(result.receiptId, lastReceipt + 1);
        lastReceipt = result.receiptId;
        const db::Recordset v =
            data::RowOf(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), result.receiptId);
        EXPECT_EQ(v.text(QStringLiteral("TransactionType")), QStringLiteral("Receipt"));
        EXPECT_EQ(v.text(QStringLiteral("VchNo")), QStringLiteral("42"));
        EXPECT_EQ(v.text(QStringLiteral("PurchaseBillNo")), QStringLiteral("42"));
        EXPECT_EQ(v.text(QStringLiteral("LongNarration")), QStringLiteral("Delivery"));
        EXPECT_EQ(v.text(QStringLiteral("AccountName")), QStringLiteral("Asha Rao"));
        EXPECT_EQ(v.date(QStringLiteral("Date")), Handed);
        EXPECT_EQ(postings(result.receiptId), c.postings);

        movement::fillDeliveryReceiptPrint(db(), data::CompanyListDb(), test::FullRights,
                                           result.receiptId);
        const db::Recordset staged =
            test::staged(data::CompanyListDb()).query(QStringLiteral("SELECT * FROM Printing"));
        ASSERT_EQ(staged.recordCount(), 1);
        EXPECT_EQ(staged.text(QStringLiteral("T16")), QLatin1String(c.t16));
        EXPECT_EQ(staged.text(QStringLiteral("T19")), QLatin1String(c.t19));
        EXPECT_EQ(staged.text(QStringLiteral("T1")), QStringLiteral("Asha Rao"));
        EXPECT_EQ(staged.text(QStringLiteral("T9")), QStringLiteral("10-06-2024"));
        EXPECT_EQ(staged.text(QStringLiteral("T10")), QStringLiteral("42"));
        EXPECT_EQ(staged.text(QStringLiteral("M9")),
                  printing::AmountInWords((data::Money::fromText(QString::fromLatin1(c.received)) +
                                           data::Money::fromText(QString::fromLatin1(c.discount)))
                                              .toText()));
        EXPECT_EQ(staged.text(QStringLiteral("C1")), QStringLiteral("Lotus Dry Cleaners"));
        EXPECT_EQ(staged.text(QStringLiteral("C8")), QStringLiteral("29AAAAA0000A1ZY"));
        EXPECT_EQ(staged.number(QStringLiteral("N1")), double(result.receiptId));
    }
}

// Money below the paisa is taken rounded, in the receipt and on the line alike.
TEST_F(WholeLine, TheMoneyIsTakenToThePaisa)
{
    WholeLineDeliveryStore store(db());
    const movement::WholeLineResult result =
        store.deliver(test::FullRights, delivery(7, {{101, true}, {102, false}},
                                                 QStringLiteral("1.999"), QStringLiteral("0.005")));
    ASSERT_NE(result.receiptId, 0);
    EXPECT_EQ(
        postings(result.receiptId),
        (QStringList{"Delivery|2|Receipt|42|7|C", "Discount on Delivery|0.01|Receipt|42|7|C"}));
    EXPECT_EQ(line(101).mid(DeliveredDetails.size(), 2), (QStringList{"2", "0.01"}));
}

TEST_F(WholeLine, ARefusedDeliveryWritesNothing)
{
    WholeLineDeliveryStore store(db());
    const qint64 receipt =
        store.deliver(test::FullRights, delivery(7, {{101, true}}, QStringLiteral("50"), {}))
            .receiptId;
    const QStringList vouchers = rowsOf(QStringLiteral("Voucher"));
    const QStringList lines = rowsOf(QStringLiteral("Transaction"));
    const QStringList trans = rowsOf(QStringLiteral("Tran"));
    const struct
    {
        QList<QPair<qint64, bool>> lines;
        const char *received, *discount, *refusal;
    } cases[] = {
        {{{101, false}, {102, false}}, "50", "", "No Items are selected to deliver"},
        {{}, "", "", "No Items are selected to deliver"},
        {{{101, true}}, "-5", "", "Amount Received cannot be less than 0."},
        {{{101, true}}, "", "20000000000", "Discount is too large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        try {
            store.deliver(test::FullRights, delivery(7, c.lines, QLatin1String(c.received),
                                                     QLatin1String(c.discount), receipt));
            ADD_FAILURE() << "not refused";
        } catch (const platform::Refusal &r) {
            EXPECT_TRUE(r.text.startsWith(QLatin1String(c.refusal))) << r.text.toStdString();
        }
        EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
        EXPECT_EQ(rowsOf(QStringLiteral("Transaction")), lines);
        EXPECT_EQ(rowsOf(QStringLiteral("Tran")), trans);
    }
}

// The delivery is dated within the company's year and not before its order (01-06-2024).
TEST_F(WholeLine, TheDeliveryIsDatedWithinTheYearAndNotBeforeItsOrder)
{
    exec(QStringLiteral("DELETE FROM FinancialYear"));
    exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
         {QDate(2024, 4, 1), QDate(2025, 3, 31)});
    const QString within =
        QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                       "Date must be within 01-04-2024 and 31-03-2025.\r");
    const QString closed = within + QStringLiteral("The year it falls in is closed: move the "
                                                   "financial year back in Company Info to "
                                                   "change it.");
    const QString outside =
        within + QStringLiteral("Move the financial year in Company Info to go on.");
    const struct
    {
        QDate date;
        QString refusal; // empty: saved
    } cases[] = {
        {QDate(2024, 3, 31), closed},
        {QDate(2024, 5, 31),
         QStringLiteral("The bill can not be dated before its order (01-06-2024).")},
        {QDate(2025, 4, 1), outside},
        {QDate(2024, 6, 1), {}},
    };
    WholeLineDeliveryStore store(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const QStringList lines = rowsOf(QStringLiteral("Transaction"));
        WholeLineDelivery d = delivery(7, {{101, true}}, QStringLiteral("50"), {});
        d.details.date = c.date;
        if (c.refusal.isEmpty()) {
            EXPECT_NE(store.deliver(test::FullRights, d).receiptId, 0);
            continue;
        }
        try {
            store.deliver(test::FullRights, d);
            ADD_FAILURE() << "not refused";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, c.refusal);
        }
        EXPECT_EQ(rowsOf(QStringLiteral("Transaction")), lines);
        EXPECT_EQ(rowsOf(QStringLiteral("Tran")), QStringList());
    }
}

TEST_F(WholeLine, OnlyThisDeliverysOwnReceiptsAreReplacedOrUndone)
{
    // Documents that tie themselves to order 7 as well, or look like its receipt.
    addOrder(40, QStringLiteral("43"), 1, DeliveryDay, {{140, 1, 1}});
    exec(QStringLiteral("UPDATE Voucher SET ON2 = 7 WHERE VoucherID = 40")); // its tax
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, AccountID, "
                        "AccountName, TotalAmount, ON2) VALUES (50, 'Sale', '1', 1, 'Asha Rao', "
                        "100, 7), (51, 'Receipt', '9', 1, 'Asha Rao', 30, 0)"));
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, ON2) "
                        "VALUES (50, 'Sale', 1, 100, 'C', 7), (51, 'Receipt', 1, 30, 'C', 0)"));
    WholeLineDeliveryStore store(db());
    const qint64 other =
        store.deliver(test::FullRights, delivery(40, {{140, true}}, QStringLiteral("20"), {}))
            .receiptId;
    const QStringList othersVouchers = rowsOf(QStringLiteral("Voucher"));
    const QStringList othersTrans = rowsOf(QStringLiteral("Tran"));

    const qint64 first = store
                             .deliver(test::FullRights, delivery(7, {{101, true}, {102, false}},
                                                                 QStringLiteral("100"), {}))
                             .receiptId;
    EXPECT_EQ(store.load(7).receiptId, first);
    // Only the receipts of the order's book are its own.
    exec(QStringLiteral("UPDATE Voucher SET TransactionType = 'My Order' WHERE VoucherID = 7"));
    EXPECT_EQ(store.load(7).receiptId, 0);
    exec(QStringLiteral("UPDATE Voucher SET TransactionType = 'Order Form' WHERE VoucherID = 7"));

    // Delivered again on the receipt held: it is replaced (its key may well be reused).
    const QString receipts = QStringLiteral("ON2 = 7 AND TransactionType = 'Receipt'");
    const qint64 second =
        store
            .deliver(test::FullRights, delivery(7, {{101, true}, {102, true}}, QStringLiteral("80"),
                                                QStringLiteral("5"), first))
            .receiptId;
    EXPECT_EQ(count(QStringLiteral("Voucher"), receipts), 1);
    EXPECT_EQ(postings(second),
              QStringList({"Delivery|80|Receipt|42|7|C", "Discount on Delivery|5|Receipt|42|7|C"}));
    // Another order's receipt handed in by mistake stays, and this order keeps its own.
    store.deliver(test::FullRights,
                  delivery(7, {{101, true}, {102, true}}, QStringLiteral("40"), {}, other));
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = ?"), {other}), 1);
    EXPECT_EQ(count(QStringLiteral("Voucher"), receipts), 2);

    store.undo(test::FullRights, 7, {101, 102});
    EXPECT_EQ(line(101).first(), QStringLiteral("Due"));
    EXPECT_EQ(line(102).first(), QStringLiteral("Due"));
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), othersVouchers);
    EXPECT_EQ(rowsOf(QStringLiteral("Tran")), othersTrans);
}

TEST_F(WholeLine, TwoCountersOnOneOrderTouchOnlyWhatEachDelivers)
{
    // Two counters list order 7 (both lines due) before either saves, each on a connection of
    // its own.
    const std::shared_ptr<db::Database> first = db().openAnother();
    const std::shared_ptr<db::Database> second = db().openAnother();
    const WholeLineDelivery shirt =
        delivery(7, {{101, true}, {102, false}}, QStringLiteral("50"), {});
    WholeLineDelivery saree = delivery(7, {{101, false}, {102, true}}, QStringLiteral("30"), {});
    saree.details.deliveredTo = QStringLiteral("Ravi");
    const WholeLineDelivery shirtAgain =
        delivery(7, {{101, true}, {102, false}}, QStringLiteral("20"), {});
    WholeLineDeliveryStore(*first).deliver(test::FullRights, shirt);
    const QStringList shirtDelivered = line(101);

    // The saree's counter never had the shirt: it stays delivered with its own details.
    WholeLineDeliveryStore(*second).deliver(test::FullRights, saree);
    EXPECT_EQ(line(101), shirtDelivered);
    EXPECT_EQ(line(102).mid(0, 3), QStringList({"Delivered", "2024-06-10", "Ravi"}));
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("ON2 = 7")), 2);

    // A third counter that listed the shirt as due cannot hand it over, nor take money, again.
    const QStringList vouchers = rowsOf(QStringLiteral("Voucher"));
    const QStringList trans = rowsOf(QStringLiteral("Tran"));
    const QStringList lines = rowsOf(QStringLiteral("Transaction"));
    try {
        WholeLineDeliveryStore(*second).deliver(test::FullRights, shirtAgain);
        ADD_FAILURE() << "delivered twice";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Shirt has been delivered at another counter meanwhile. "
                                         "Choose the order again."));
    }
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
    EXPECT_EQ(rowsOf(QStringLiteral("Tran")), trans);
    EXPECT_EQ(rowsOf(QStringLiteral("Transaction")), lines);

    // Two windows opened on the delivered order hold the receipt of the delivery they show
    // (the saree's, the last line's): the one saved first replaces it; the other would take the
    // money beside it and is refused. The shirt's receipt stays. (An order booked meanwhile
    // holds the largest key, so the new receipt does not take the old one's.)
    addOrder(20, QStringLiteral("44"), 3, DeliveryDay, {{120, 1, 1}});
    const qint64 held = WholeLineDeliveryStore(db()).load(7).receiptId;
    const WholeLineDelivery reopened =
        delivery(7, {{101, true}, {102, true}}, QStringLiteral("45"), {}, held);
    WholeLineDeliveryStore(*first).deliver(test::FullRights, reopened);
    EXPECT_THROW(WholeLineDeliveryStore(*second).deliver(test::FullRights, reopened),
                 platform::Refusal);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE ON2 = 7")).toDouble(), 95);
}

TEST_F(WholeLine, TheMoneyMayNotPassWhatIsLeftOnTheOrderWhenTheDeliveryIsSaved)
{
    // Order 7 owes 130 as the panel showed it. Money taken elsewhere meanwhile leaves less.
    const struct
    {
        double takenElsewhere;
        const char *received, *discount;
        const char *refusal; // empty: saved
    } cases[] = {
        {0, "130", "", ""},
        {0, "125", "5", ""},
        {0, "125", "5.01", "Only 124.99 is left to pay on this order after the discount of 5.01."},
        {10, "120.5", "",
         "Only 120.00 is left to pay on this order: another counter took 10.00 meanwhile."},
        {130, "", "1", "The discount of 1.00 is more than the 0.00 left to pay on this order."},
        {0, "", "130.01",
         "The discount of 130.01 is more than the 130.00 left to pay on this order."},
        {140, "", "", ""}, // nothing taken: nothing to refuse
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.received) + "/" + c.discount);
        WholeLineDeliveryStore store(db());
        store.undo(test::FullRights, 7, {101, 102});
        exec(QStringLiteral("DELETE FROM Tran WHERE VoucherID = 90"));
        if (c.takenElsewhere != 0)
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, "
                                "ON2) VALUES (90, 'Receipt', 1, ?, 'C', 7)"),
                 {c.takenElsewhere});
        WholeLineDelivery d = delivery(7, {{101, true}, {102, true}}, QLatin1String(c.received),
                                       QLatin1String(c.discount));
        d.shownBalance = data::Money(130);
        if (QLatin1String(c.refusal).isEmpty()) {
            EXPECT_NO_THROW(store.deliver(test::FullRights, d));
            continue;
        }
        try {
            store.deliver(test::FullRights, d);
            ADD_FAILURE() << "not refused";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, QLatin1String(c.refusal));
        }
        EXPECT_EQ(line(101).first(), QStringLiteral("Due"));
        EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("ON2 = 7")), 0);
    }
}

TEST_F(WholeLine, AWindowListedBeforeAnotherCounterDeliveredLeavesThatLineAlone)
{
    auto *stale = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    stale->show();
    stale->chkSelectAll->setChecked(true);
    stale->LV1->list()->setCurrentItem(orderRow(stale, QStringLiteral("42")));
    ASSERT_EQ(stale->LV2->topLevelItemCount(), 2);
    // Meanwhile the shirt goes home at another counter.
    WholeLineDeliveryStore(*db().openAnother())
        .deliver(test::FullRights,
                 delivery(7, {{101, true}, {102, false}}, QStringLiteral("50"), {}));
    const QStringList shirt = line(101);

    stale->cmdUpdate_Click();
    stale->dtpDate->setDate(Handed);
    stale->txtDeliveredTo->setText(QStringLiteral("Ravi"));
    stale->LV2->topLevelItem(0)->setCheckState(frmDelivery::ColItem, Qt::Unchecked);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        stale->DeliverOrderLines();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(line(101), shirt);
    EXPECT_EQ(line(102).mid(0, 3), QStringList({"Delivered", "2024-06-10", "Ravi"}));

    // A window that opened the order, and so listed both lines delivered, still gives a line
    // back to "Due" when the clerk unticks it.
    auto *reopened = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    reopened->show();
    reopened->ModifyFields(7);
    reopened->LV2->topLevelItem(1)->setCheckState(frmDelivery::ColItem, Qt::Unchecked);
    reopened->txtAmountReceived->clear();
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        reopened->DeliverOrderLines();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(line(101).first(), QStringLiteral("Delivered"));
    EXPECT_EQ(line(102).first(), QStringLiteral("Due"));
}

TEST_F(WholeLine, AnOrderOfTheSecondBookWritesItsOwnReceipts)
{
    addOrder(8, QStringLiteral("43"), 1, DeliveryDay, {{103, 1, 1}}, QStringLiteral("My Order"));
    const qint64 receipt =
        WholeLineDeliveryStore(db())
            .deliver(test::FullRights,
                     delivery(8, {{103, true}}, QStringLiteral("10"), QStringLiteral("1")))
            .receiptId;
    EXPECT_EQ(data::VoucherField(receipt, QStringLiteral("TransactionType")).toString(),
              QStringLiteral("My Receipt"));
    EXPECT_EQ(postings(receipt), QStringList({"Delivery|10|My Receipt|43|8|C",
                                              "Discount on Delivery|1|My Receipt|43|8|C"}));
}

TEST_F(WholeLine, TheWindowDeliversTheTickedLinesAndStartsAfresh)
{
    setOption(QStringLiteral("OM1"), QStringLiteral("http://127.0.0.1/sms?to="));
    setOption(QStringLiteral("ON6"), 2);
    addOrder(8, QStringLiteral("43"), 2, DeliveryDay, {{103, 1, 1}}, QStringLiteral("Order Form"),
             QStringLiteral("Store"));
    QList<qint64> smsOrders;
    movement::deliverySmsHook() = [&](QWidget *, qint64 order) {
        smsOrders << order;
        return QStringLiteral("\r And SMS Status = OK");
    };
    const auto unhook = qScopeGuard([] { movement::deliverySmsHook() = nullptr; });
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    EXPECT_TRUE(w->chkSendSMS->isChecked());
    EXPECT_FALSE(w->cmdDelete->isVisible());
    EXPECT_FALSE(w->cmdPrint->isVisible());
    ASSERT_EQ(w->LV1->rowCount(), 1); // the order in the store is not offered
    w->chkSelectAll->setChecked(true);
    w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
    ASSERT_EQ(w->LV2->topLevelItemCount(), 2);
    EXPECT_EQ(w->LV2->topLevelItem(1)->text(frmDelivery::ColItem), QStringLiteral("Saree"));
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("7"));
    w->cmdUpdate_Click();
    EXPECT_TRUE(w->fraDelivery->isVisible());
    EXPECT_EQ(w->lblLedgerBal->text(), QStringLiteral("130.00 Dr."));

    w->dtpDate->setDate(Handed);
    w->txtDeliveredTo->setText(QStringLiteral("Asha's son"));
    w->txtAmountReceived->setText(QStringLiteral("130"));
    w->LV2->topLevelItem(1)->setCheckState(frmDelivery::ColItem, Qt::Unchecked);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        dialogs.answer(ui::Answer::No);
        QTest::mouseClick(w->cmdDone, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList({"Orders Delivered Successfully\r And SMS Status = OK",
                               "Do you want to Preview Receipt...?"}));
        EXPECT_EQ(dialogs.shown.first().title, QStringLiteral("Delivery Successful"));
    }
    EXPECT_EQ(smsOrders, QList<qint64>{7});
    EXPECT_EQ(line(101).first(), QStringLiteral("Delivered"));
    EXPECT_EQ(line(102).first(), QStringLiteral("Due"));
    EXPECT_FALSE(w->fraDelivery->isVisible());
    EXPECT_TRUE(w->txtDeliveredTo->text().isEmpty());
    EXPECT_TRUE(w->txtAmountReceived->text().isEmpty());
    EXPECT_EQ(w->LV2->topLevelItemCount(), 0);
    EXPECT_EQ(w->dtpDate->date(), Handed);
    // The saree is still due, so the order stays offered.
    EXPECT_EQ(w->LV1->rowCount(), 1);
}

// Done while a date is still being typed ends the typing first: what names no date is refused,
// naming it, and no line is handed over on the date the box showed before, whether the click
// moves the focus (a mouse) or not (the program's click); the button is not left down.
TEST_F(WholeLine, DoneWhileADateIsTypedDeliversNothing)
{
    for (const bool byMouse : {true, false}) {
        for (const char *typed : {"15-03-202", "31-06"}) {
            SCOPED_TRACE(std::string(typed) + (byMouse ? " by the mouse" : " by the program"));
            auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
            showActive(w);
            w->chkSelectAll->setChecked(true);
            w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
            w->cmdUpdate_Click();
            ASSERT_TRUE(w->fraDelivery->isVisible());
            w->dtpDate->setDate(Handed);
            w->dtpDate->setFocus();
            w->dtpDate->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(w->dtpDate, QLatin1String(typed));
            {
                test::DialogScript dialogs;
                if (byMouse)
                    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
                else
                    w->cmdDone->click();
                EXPECT_EQ(dialogs.texts(),
                          QStringList{QLatin1String(typed) + QStringLiteral(" is not a date.")});
            }
            EXPECT_EQ(line(101).first(), QStringLiteral("Due"));
            EXPECT_EQ(line(102).first(), QStringLiteral("Due"));
            EXPECT_EQ(w->dtpDate->date(), Handed);
            EXPECT_EQ(QApplication::focusWidget(), w->dtpDate);
            EXPECT_FALSE(w->cmdDone->isDown());
            closeWindows();
        }
    }
}

TEST_F(WholeLine, ModifyFieldsReloadsADeliveryAndAnotherOrderStartsClean)
{
    addOrder(8, QStringLiteral("43"), 2, DeliveryDay, {{103, 1, 1}});
    const qint64 receipt = WholeLineDeliveryStore(db())
                               .deliver(test::FullRights, delivery(7, {{101, true}, {102, false}},
                                                                   QStringLiteral("100"), {}))
                               .receiptId;
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    w->ModifyFields(7);
    EXPECT_TRUE(w->fraDelivery->isVisible());
    EXPECT_TRUE(w->cmdDelete->isVisible());
    EXPECT_TRUE(w->cmdPrint->isVisible());
    EXPECT_EQ(w->txtVoucherID1->text(), QString::number(receipt));
    EXPECT_EQ(w->txtDeliveredTo->text(), QStringLiteral("Asha's son"));
    EXPECT_EQ(w->txtAmountReceived->text(), QStringLiteral("100"));
    EXPECT_EQ(w->dtpDate->date(), Handed);
    EXPECT_EQ(w->lblPhotoPath->text(), QStringLiteral("/photos/Déliveries/42.jpg"));
    EXPECT_EQ(w->lblLedgerBal->text(), QStringLiteral("30.00 Dr.")); // 130 less 100 received
    ASSERT_EQ(w->LV2->topLevelItemCount(), 2);
    EXPECT_EQ(w->LV2->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(w->LV2->topLevelItem(1)->checkState(0), Qt::Unchecked);

    // "Print" stages the receipt and shows it.
    QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Tran.rpt"),
                app.path(QStringLiteral("Tran.rpt")));
    registerPrintingWindows();
    w->cmdPrint_Click();
    auto *viewer = qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->document().text().contains(QStringLiteral("100.00")));
    EXPECT_TRUE(viewer->document().text().contains(QStringLiteral("Asha Rao")));

    // Choosing another order drops what the panel held, the receipt included.
    w->FillOrderPickList(0);
    w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("43")));
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("8"));
    EXPECT_TRUE(w->txtVoucherID1->text().isEmpty());
    EXPECT_TRUE(w->txtDeliveredTo->text().isEmpty());
    EXPECT_TRUE(w->txtAmountReceived->text().isEmpty());
    EXPECT_TRUE(w->lblPhotoPath->text().isEmpty());

    // An order with nothing delivered comes with every line ticked; without the "Sales" view
    // right nothing is loaded.
    w->ModifyFields(8);
    EXPECT_EQ(w->LV2->topLevelItem(0)->checkState(0), Qt::Checked);
    exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, View) VALUES ('Clerk', "
                        "'Sales', 'N')"));
    w->ModifyFields(7);
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("8"));
}

TEST_F(WholeLine, TheBalanceAndTheQuickDeliveryFigures)
{
    setOption(QStringLiteral("ON7"), 1);
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    const struct
    {
        double paid;    // receipts of the customer
        double opening; // owed from before, on no order
        const char *balance, *received;
    } cases[] = {{130, 0, "0.00 Dr.", "0.00"},
                 {30, 0, "100.00 Dr.", "100.00"},
                 // Owing more than this order: only what is left on it, which the save takes.
                 {0, 70, "200.00 Dr.", "130.00"},
                 // In credit: nothing to collect, and the delivery takes what was filled.
                 {280.46, 0, "150.46 Cr.", "0.00"}};
    for (const auto &c : cases) {
        exec(QStringLiteral("UPDATE Account SET OpBal = ?, DC = 'D' WHERE AccountID = 1"),
             {c.opening});
        exec(QStringLiteral("DELETE FROM Tran"));
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC) VALUES "
                            "(90, 'Receipt', 1, ?, 'C')"),
             {c.paid});
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(nullptr);
        w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
        w->cmdUpdate_Click();
        EXPECT_EQ(w->lblLedgerBal->text(), QLatin1String(c.balance));
        EXPECT_EQ(w->txtAmountReceived->text(), QLatin1String(c.received));
        EXPECT_EQ(w->txtDeliveredTo->text(), QStringLiteral("Asha Rao"));
        EXPECT_EQ(w->txtMobile->text(), QStringLiteral("9876500001"));
    }
    test::DialogScript dialogs;
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"));
    EXPECT_EQ(line(101).first(), QStringLiteral("Delivered"));
}

// Money beyond what the panel showed was left on the order is refused for what it is; money
// another counter took after the panel opened is named as such, typed or filled by quick
// delivery; with a discount typed, what may still be received after it is named.
TEST_F(WholeLine, MoneyBeyondTheBalanceIsRefusedForTheRightReason)
{
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    const QString took = QStringLiteral(
        "Only 100.00 is left to pay on this order: another counter took 30.00 meanwhile.");
    const struct
    {
        bool quick;
        bool elsewhere; // another counter takes 30 once the panel is open
        const char *typed;
        QString said;
        const char *discount = "";
    } cases[] = {
        {false, false, "130.01", QStringLiteral("Only 130.00 is left to pay on this order.")},
        {false, true, "130", took},
        {true, true, nullptr, took},
        {false, false, "125",
         QStringLiteral("Only 120.00 is left to pay on this order after the discount of 10.00."),
         "10"},
        {false, true, "100",
         QStringLiteral("Only 90.00 is left to pay on this order after the discount of 10.00: "
                        "another counter took 30.00 meanwhile."),
         "10"},
        {true, false, nullptr, QStringLiteral("Orders Delivered Successfully")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quick << c.elsewhere);
        WholeLineDeliveryStore(db()).undo(test::FullRights, 7, {101, 102});
        exec(QStringLiteral("DELETE FROM Tran WHERE VoucherID = 90"));
        setOption(QStringLiteral("ON7"), c.quick ? 1 : 0);
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(nullptr);
        w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
        w->cmdUpdate_Click();
        if (c.typed)
            w->txtAmountReceived->setText(QLatin1String(c.typed));
        else
            EXPECT_EQ(w->txtAmountReceived->text(), QStringLiteral("130.00"));
        w->txtDiscount->setText(QLatin1String(c.discount));
        if (c.elsewhere)
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, "
                                "ON2) VALUES (90, 'Receipt', 1, 30, 'C', 7)"));
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdDone, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts().value(0), c.said);
    }
}

// An order stored with figures below 0, as an older version could store them, is not handed
// over, whichever of its lines is ticked: the line check names the figure and the item, and
// nothing is written.
TEST_F(WholeLine, AnOrderStoredBelowZeroIsNotHandedOver)
{
    const struct
    {
        const char *stored; // over a copy of order 7, whose id is bound
        qint64 ticked;      // 1 the shirt, 2 the saree
        const char *refusal;
    } cases[] = {
        {"UPDATE Details SET Qty1 = 1, Price = -150, Amount = -150 WHERE VoucherID = ? AND "
         "ItemID = 1 AND JobName = 'Dry Clean'",
         1, "Rate of Shirt cannot be less than 0."},
        {"UPDATE Details SET Qty1 = -1 WHERE VoucherID = ? AND ItemID = 2 AND JobName = 'Press'", 1,
         "Qty of Saree cannot be less than 0."},
        {"UPDATE \"Transaction\" SET BasicAmount = -200, DiscountRate = 0, DiscountAmt = 0, "
         "Subtotal = -200 WHERE VoucherID = ? AND ItemID = 1",
         2, "Basic Amt of Shirt cannot be less than 0."},
    };
    WholeLineDeliveryStore store(db());
    qint64 order = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ++order;
        addOrder(order, QString::number(order), 1, DeliveryDay,
                 {{order * 10 + 1, 1, 2}, {order * 10 + 2, 2, 1}});
        exec(QLatin1String(c.stored), {order});
        const QStringList lines = rowsOf(QStringLiteral("Transaction"));
        try {
            store.deliver(test::FullRights, delivery(order, {{order * 10 + c.ticked, true}},
                                                     QStringLiteral("50"), {}));
            ADD_FAILURE() << "handed over";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, QLatin1String(c.refusal));
        }
        EXPECT_EQ(rowsOf(QStringLiteral("Transaction")), lines);
        EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("ON2 = ?"), {order}), 0);
        EXPECT_EQ(rowsOf(QStringLiteral("Tran")), QStringList());
    }
    // The sound order beside them is handed over as before.
    EXPECT_NE(store.deliver(test::FullRights, delivery(7, {{101, true}}, QStringLiteral("50"), {}))
                  .receiptId,
              0);
}

// An order whose foot was stored below 0 or past its bound (by an older version, or written
// into the file) is neither billed nor handed over: the check of the stored order covers the
// foot's fields as well as the lines, in the GST delivery (its save and its "Bill Amt.") and in
// the whole-line delivery. A foot that passes but whose share would take a bill below 0 (a
// total stored far below its lines) is refused by the bill's own check, which the whole-line
// delivery runs too. Nothing is written.
TEST_F(WholeLine, AnOrderWhoseFootWasStoredBelowZeroIsNeitherBilledNorHandedOver)
{
    const struct
    {
        const char *stored; // the foot of a copy of order 7 (lines of 180 and 180), id bound
        const char *refusal;
    } cases[] = {
        {"Discount = -10", "Discount Amt cannot be less than 0."},
        {"TotalDiscountPercentage = -10, Discount = -36", "Disc % cannot be less than 0."},
        {"TotalDiscountPercentage = 120, Discount = 432", "Disc % cannot be more than 100."},
        {"Discount = 400", "Discount Amt cannot be more than the Total Amt."},
        {"ON2 = -5", "Tax Amt. cannot be less than 0."},
        {"Total1 = 10, Discount = 100", "Bill Amt. cannot be less than 0."},
    };
    WholeLineDeliveryStore handOver(db());
    delivery::DeliveryStore bills(db());
    const QString written = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Voucher) || '|' || (SELECT COUNT(*) FROM Tran) || '|' || "
        "(SELECT COUNT(*) FROM VAT) || '|' || (SELECT COUNT(*) FROM BillPieces) || '|' || "
        "(SELECT TOTAL(ON15) FROM \"Transaction\") || '|' || (SELECT group_concat(Status) FROM "
        "\"Transaction\")");
    qint64 order = 30;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ++order;
        const qint64 shirt = order * 10 + 1, saree = order * 10 + 2;
        addOrder(order, QString::number(order), 1, DeliveryDay, {{shirt, 1, 2}, {saree, 2, 1}});
        exec(QStringLiteral("UPDATE Voucher SET %1 WHERE VoucherID = ?")
                 .arg(QLatin1String(c.stored)),
             {order});
        const QString before = scalar(written).toString();
        const auto refusal = [](const std::function<void()> &deliver) {
            try {
                deliver();
            } catch (const platform::Refusal &r) {
                return r.text;
            }
            return QStringLiteral("delivered");
        };
        EXPECT_EQ(refusal([&] {
                      handOver.deliver(test::FullRights,
                                       delivery(order, {{shirt, true}, {saree, true}}, {}, {}));
                  }),
                  QLatin1String(c.refusal));
        delivery::DeliveryInput bill;
        bill.orderId = order;
        bill.details.date = Handed;
        bill.lines = {{shirt, QStringLiteral("2")}, {saree, QStringLiteral("1")}};
        EXPECT_EQ(refusal([&] { bills.save(test::FullRights, bill); }), QLatin1String(c.refusal));
        EXPECT_EQ(refusal([&] { bills.chargesFor(order, bill.lines); }), QLatin1String(c.refusal));
        EXPECT_EQ(scalar(written).toString(), before);
    }
    // The sound order beside them is handed over as before.
    EXPECT_NO_THROW(
        handOver.deliver(test::FullRights, delivery(7, {{101, true}, {102, true}}, {}, {})));
}

// The panel delivers its order into that order's book: F9 pressed while it is open leaves the
// book shown alone, and the receipt, the ledgers and the order's due are those of the order's
// book, for an order of either book.
TEST_F(WholeLine, F9WaitsWhileThePanelIsOpenAndTheMoneyGoesToTheOrdersBook)
{
    setOption(QStringLiteral("ON6"), 0);
    addOrder(8, QStringLiteral("43"), 2, DeliveryDay, {{103, 1, 1}}, QStringLiteral("My Order"));
    const struct
    {
        qint64 order, account;
        const char *vchNo;
        bool secondBook;
        const char *receiptType;
    } cases[] = {{7, 1, "42", false, "Receipt"}, {8, 2, "43", true, "My Receipt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
        w->show();
        QApplication::setActiveWindow(w);
        if (c.secondBook)
            QTest::keyClick(w, Qt::Key_F9); // the panel is closed: the list's book switches
        const QString header = w->lblHeader->text();
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(orderRow(w, QLatin1String(c.vchNo)));
        w->cmdUpdate_Click();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        EXPECT_EQ(w->lblLedgerBal->text(), QStringLiteral("130.00 Dr."));
        QTest::keyClick(w, Qt::Key_F9);
        EXPECT_EQ(w->lblHeader->text(), header);
        EXPECT_TRUE(w->fraDelivery->isVisible());
        w->dtpDate->setDate(Handed);
        w->txtAmountReceived->setText(QStringLiteral("130"));
        {
            test::DialogScript dialogs;
            QTest::mouseClick(w->cmdDone, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{"Orders Delivered Successfully"});
        }
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(TranType || ':' || Amount) "
                                             "FROM Tran WHERE ON2 = ?"),
                              {c.order})
                      .toString(),
                  QStringLiteral("%1:130.0").arg(QLatin1String(c.receiptType)));
        const data::CustomerBalances balances(db());
        EXPECT_EQ(balances.billBalance(c.order), data::Money());
        EXPECT_EQ(balances.asOn(c.account, QDate(), c.secondBook), data::Money());
        EXPECT_EQ(balances.asOn(c.account, QDate(), !c.secondBook), data::Money());
        // With the panel closed F9 switches the list's book again.
        QTest::keyClick(w, Qt::Key_F9);
        EXPECT_NE(w->lblHeader->text(), header);
        ui::closeWindow(w);
        settle();
    }
}

// An order dated later than today is delivered on its own date: the panel opens on it.
TEST_F(WholeLine, ThePanelOfALaterOrderOpensOnItsDateAndTheNextOrderOnToday)
{
    setOption(QStringLiteral("ON6"), 0);
    const QDate later = QDate::currentDate().addDays(3);
    addOrder(9, QStringLiteral("44"), 2, later, {{104, 1, 1}});
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    w->chkSelectAll->setChecked(true);
    w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("44")));
    w->cmdUpdate_Click();
    EXPECT_EQ(w->dtpDate->date(), later);
    test::DialogScript dialogs;
    QTest::mouseClick(w->cmdDone, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"Orders Delivered Successfully"});
    EXPECT_EQ(line(104).mid(0, 2), (QStringList{"Delivered", later.toString(Qt::ISODate)}));

    // The next order starts on the date the clerk left (today here), not on the later order's
    // date the window chose; nor on the date of an old delivery opened again.
    const QDate today = QDate::currentDate();
    w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
    w->cmdUpdate_Click();
    EXPECT_EQ(w->dtpDate->date(), today);
    w->ModifyFields(9);
    EXPECT_EQ(w->dtpDate->date(), later);
    w->FillOrderPickList(0);
    w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
    w->cmdUpdate_Click();
    EXPECT_EQ(w->dtpDate->date(), today);
}

TEST_F(WholeLine, DeleteUndoesTheDeliveryAndClosesTheWindow)
{
    WholeLineDeliveryStore(db()).deliver(
        test::FullRights, delivery(7, {{101, true}, {102, true}}, QStringLiteral("100"), {}));
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    w->ModifyFields(7);
    QPointer<frmDelivery> window(w);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        w->cmdDelete_Click();
        EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("ON2 = 7")), 1);
    }
    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::Yes);
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Are you sure to Delete Delivery of This Order..?",
                                            "Deleted Successfully"}));
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("ON2 = 7")), 0);
    EXPECT_EQ(line(101).first(), QStringLiteral("Due"));
    settle();
    EXPECT_TRUE(window.isNull());
}

} // namespace

// An order delivered in two parts, each chosen from the order list, keeps a receipt per part.
// Opened again, the panel shows the last part's money and holds that part's receipt: saved as
// it stands nothing changes, and with other money only that part's receipt is replaced.
TEST_F(WholeLine, AnOrderDeliveredInPartsKeepsTheMoneyOfEachPartWhenReopened)
{
    setOption(QStringLiteral("ON6"), 0);
    auto *w = openWindow<frmDelivery>(QStringLiteral("frmDelivery"));
    w->show();
    const auto deliverFirstDueLine = [&](const QString &received) {
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(orderRow(w, QStringLiteral("42")));
        for (int i = 1; i < w->LV2->topLevelItemCount(); ++i)
            w->LV2->topLevelItem(i)->setCheckState(frmDelivery::ColItem, Qt::Unchecked);
        w->cmdUpdate_Click();
        w->dtpDate->setDate(Handed);
        w->txtAmountReceived->setText(received);
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        w->DeliverOrderLines();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    };
    deliverFirstDueLine(QStringLiteral("100")); // the shirt
    deliverFirstDueLine(QStringLiteral("20"));  // the saree
    const QString receipts = QStringLiteral(
        "SELECT group_concat(TotalAmount, ' ') FROM (SELECT TotalAmount FROM Voucher WHERE ON2 = "
        "7 AND TransactionType = 'Receipt' ORDER BY VoucherID)");
    EXPECT_EQ(scalar(receipts).toString(), QStringLiteral("100.0 20.0"));
    const qint64 sareesReceipt =
        scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE ON2 = 7")).toLongLong();
    const QStringList vouchers = rowsOf(QStringLiteral("Voucher"));
    const QStringList trans = rowsOf(QStringLiteral("Tran"));
    const QStringList lines = rowsOf(QStringLiteral("Transaction"));

    const auto saveReopened = [&](const QString &received) {
        w->ModifyFields(7);
        EXPECT_EQ(w->txtAmountReceived->text(), QStringLiteral("20"));
        EXPECT_EQ(w->txtVoucherID1->text(), QString::number(sareesReceipt));
        w->txtAmountReceived->setText(received);
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        w->DeliverOrderLines();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    };
    saveReopened(QStringLiteral("20"));
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
    EXPECT_EQ(rowsOf(QStringLiteral("Tran")), trans);
    EXPECT_EQ(rowsOf(QStringLiteral("Transaction")), lines);

    saveReopened(QStringLiteral("30"));
    EXPECT_EQ(scalar(receipts).toString(), QStringLiteral("100.0 30.0"));
    EXPECT_EQ(line(101).at(5), QStringLiteral("100"));
    EXPECT_EQ(line(102).at(5), QStringLiteral("30"));
}

// A counter that delivers whole lines, as a program of its own: "list <order>" lists the
// order's due lines, "deliver <order>" hands every line listed over and says how it went.
TEST(WholeLineCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by WholeLine.TheTwoWaysOfDeliveringAtTwoCountersSeeEachOther";
    WholeLineDeliveryStore store(data::CompanyDb());
    QVector<movement::WholeLine> listed;
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        const qint64 order = words.value(1).toLongLong();
        if (words.first() == QLatin1String("list")) {
            listed = store.dueLines(order);
            test::SelfProcess::say(QStringLiteral("listed"), QString::number(listed.size()));
            continue;
        }
        WholeLineDelivery d;
        d.orderId = order;
        d.details.date = Handed;
        d.details.deliveredTo = QStringLiteral("Ravi");
        for (const movement::WholeLine &l : std::as_const(listed))
            d.lines << movement::WholeLineTick{l.transactionId, true, false};
        try {
            store.deliver(test::FullRights, d);
            test::SelfProcess::say(QStringLiteral("result"), QStringLiteral("delivered"));
        } catch (const platform::Refusal &r) {
            test::SelfProcess::say(QStringLiteral("result"), r.text);
        }
    }
    data::CloseAllDatabases();
}

// The delivery on a bill here and the whole-line delivery at another counter, each listing the
// same order before the other saves: whichever saves second finds the pieces gone, inside its
// own transaction, and delivers nothing.
TEST_F(WholeLine, TheTwoWaysOfDeliveringAtTwoCountersSeeEachOther)
{
    addOrder(8, QStringLiteral("43"), 2, DeliveryDay, {{103, 1, 2}});
    // A bill charges the jobs, and its line discount falls on them: they carry the lines' 200.
    exec(QStringLiteral("UPDATE Details SET Qty1 = 1, Price = 100, Amount = 100"));
    test::SelfProcess counter(QStringLiteral("WholeLineCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), company));
    delivery::DeliveryStore bills(db());
    const auto onBill = [&](qint64 order, qint64 transactionId) {
        delivery::DeliveryInput in;
        in.orderId = order;
        in.details.date = Handed;
        in.lines = {{transactionId, QStringLiteral("2")}};
        bills.save(test::FullRights, in);
    };

    // Both list order 7; its shirts go out on a bill here first.
    counter.send(QStringLiteral("list 7"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("listed")), QStringLiteral("2"));
    ASSERT_EQ(bills.deliverableLines(7).size(), 2);
    onBill(7, 101);
    counter.send(QStringLiteral("deliver 7"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("result")),
              QStringLiteral("Shirt has been delivered at another counter meanwhile. Choose the "
                             "order again."));

    // Both list order 8; the other counter hands its shirts over whole first.
    ASSERT_EQ(bills.deliverableLines(8).size(), 1);
    counter.send(QStringLiteral("list 8"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("listed")), QStringLiteral("1"));
    counter.send(QStringLiteral("deliver 8"));
    EXPECT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("delivered"));
    try {
        onBill(8, 103);
        ADD_FAILURE() << "delivered twice";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Only 0 of Shirt left to deliver, not 2: another counter "
                                         "may have delivered them meanwhile. Nothing was saved."));
    }
    counter.finish();

    // Each shirt went out once, and neither way lists them again.
    EXPECT_EQ(QStringList({line(101).first(), counters(101).first()}), QStringList({"Due", "2"}));
    EXPECT_EQ(line(102).first(), QStringLiteral("Due"));
    EXPECT_EQ(QStringList({line(103).first(), counters(103).first()}),
              QStringList({"Delivered", "0"}));
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Sale'")), 1);
    EXPECT_TRUE(bills.deliverableLines(8).isEmpty());
    EXPECT_EQ(WholeLineDeliveryStore(db()).dueLines(7).size(), 1);
}
