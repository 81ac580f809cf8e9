// An order keeps its customer and its number once a document stands on it: its GST bill, a
// whole-line delivery with its receipt, pieces delivered, or a receipt settled against its bill
// reference. Opened again in any of the three order forms, its name and number boxes take no
// typing, whatever the customer box would otherwise create; and the store, called with another
// customer or number, refuses it inside its transaction. Nothing in the file moves.
#include "CounterFixture.h"
#include "data/Globals.h"

#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "movement/WholeLineDelivery.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLookups.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"
#include "receipts/QuickReceiptStore.h"

using data::Money;
using orders::OrderRecord;

namespace {

enum class Standing { Bill, WholeLineWithReceipt, DeliveredPieces, ReceiptAgainstBill };

const char *standingName(Standing s)
{
    switch (s) {
    case Standing::Bill:
        return "its GST bill";
    case Standing::WholeLineWithReceipt:
        return "a whole-line delivery's receipt";
    case Standing::DeliveredPieces:
        return "pieces delivered";
    case Standing::ReceiptAgainstBill:
        return "a receipt against its bill reference";
    }
    return "";
}

struct Form
{
    const char *window;
    const orders::OrderFormPolicy &policy;
};

class BilledOrderKept : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC, OT23) "
                            "VALUES (2, 'ZED STORES', 'Pune', 0, 'D', '27'), (3, 'YAK HOUSE', "
                            "'Pune', 0, 'D', '27')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (2, 'B')"));
    }
    void TearDown() override
    {
        closeWindows();
        data::ModifyMode = 0;
        CounterFixture::TearDown();
    }

    // Order `number` of `account`, two shirts washed for 300, as the form's save stores it.
    qint64 book(const orders::OrderFormPolicy &policy, const QString &number, qint64 account,
                const QString &name)
    {
        OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = day;
        o.seriesId = 1;
        o.seriesName = QStringLiteral("A");
        o.vchNo = number;
        o.accountId = account;
        o.accountName = name;
        o.deliveryDate = day.addDays(2);
        o.deliveryModeName = QStringLiteral("N.A.");
        o.payment.chequeDate = day; // as the form fills it: reopened, it saves the same
        orders::GarmentLine shirt;
        shirt.qty = Money(2);
        shirt.itemId = 1;
        shirt.itemName = QStringLiteral("Shirt");
        shirt.basicAmount = shirt.subtotal = Money(300);
        shirt.noOfTags = Money(1);
        orders::JobLine wash;
        wash.jobId = 1;
        wash.jobName = QStringLiteral("Wash");
        wash.qty = Money(2);
        wash.rate = Money(150);
        wash.value = wash.taxable = Money(300);
        wash.sgstPercent = wash.cgstPercent = Money(9);
        wash.sgstAmount = wash.cgstAmount = Money(27);
        wash.tax = Money(54);
        wash.netAmount = Money(354);
        shirt.jobs = {wash};
        o.lines = {shirt};
        return orders::saveOrder(db(), test::FullRights, policy, o).voucherId;
    }

    // Books RC3 for Asha and RC2 for ZED STORES in a file emptied of documents, and makes the
    // document stand on RC2; returns RC2's id.
    qint64 billedOrder(const orders::OrderFormPolicy &policy, Standing standing)
    {
        for (const char *table : {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "Ref1",
                                  "VAT", "BillPieces", "BillShares", "BillSundryTransaction1"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        book(policy, QStringLiteral("RC3"), 1, QStringLiteral("ASHA RAO"));
        const qint64 order = book(policy, QStringLiteral("RC2"), 2, QStringLiteral("ZED STORES"));
        const qint64 line =
            scalar(QStringLiteral("SELECT TransactionID FROM \"Transaction\" WHERE VoucherID = ?"),
                   {order})
                .toLongLong();
        switch (standing) {
        case Standing::Bill: {
            delivery::DeliveryStore store(db());
            delivery::DeliveryInput in;
            in.orderId = order;
            in.details = {day, QStringLiteral("Self"), {}, {}, QStringLiteral("50"), {}, {}};
            for (const delivery::OrderLine &l : store.deliverableLines(order))
                in.lines << delivery::LineDelivery{l.transactionId,
                                                   delivery::generalNumber(l.balance)};
            store.save(test::FullRights, in);
            break;
        }
        case Standing::WholeLineWithReceipt:
        case Standing::DeliveredPieces: {
            movement::WholeLineDelivery d;
            d.orderId = order;
            d.details.date = day;
            d.details.deliveredTo = QStringLiteral("Self");
            if (standing == Standing::WholeLineWithReceipt)
                d.details.amountReceived = QStringLiteral("50");
            d.lines = {movement::WholeLineTick{line, true, false}};
            movement::WholeLineDeliveryStore(db()).deliver(test::FullRights, d);
            break;
        }
        case Standing::ReceiptAgainstBill: {
            receipts::QuickReceipt r;
            r.number = QStringLiteral("5");
            r.date = day;
            r.accountId = 2;
            r.accountText = QStringLiteral("ZED STORES : Pune");
            r.amount = Money(50);
            r.adjustments = receipts::outstandingBills(db(), 2, receipts::Book::Standard);
            for (receipts::BillRow &row : r.adjustments)
                if (row.refId == order)
                    row.adjAmt = Money(50);
            receipts::saveQuickReceipt(db(), test::FullRights, r);
            break;
        }
        }
        return order;
    }

    // What the refusal says the order has, and what undoes it.
    QString hasAndUndo(Standing standing)
    {
        switch (standing) {
        case Standing::Bill:
            return QStringLiteral("has bill %1: its %2 cannot change. Undo the delivery first.")
                .arg(scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE "
                                           "TransactionType = 'Sale'"))
                         .toString(),
                     QStringLiteral("%1"));
        case Standing::WholeLineWithReceipt:
        case Standing::DeliveredPieces:
            return QStringLiteral("has pieces delivered on 15-06-2024: its %1 cannot change. Undo "
                                  "the delivery first.");
        case Standing::ReceiptAgainstBill:
            return QStringLiteral(
                "has receipt 5 against it: its %1 cannot change. Delete the receipt first.");
        }
        return QString();
    }

    static QList<Form> forms()
    {
        return {{"frmOrderFormGST1", orders::discountBeforeTaxPolicy()},
                {"frmOrderFormGST", orders::taxOnGrossPolicy()},
                {"frmOrderForm", orders::withoutGstPolicy()}};
    }
    // What can stand on an order of the form: the forms without a bill reference have none to
    // settle a receipt against.
    static QList<Standing> standings(const orders::OrderFormPolicy &policy)
    {
        QList<Standing> kinds{Standing::Bill, Standing::WholeLineWithReceipt,
                              Standing::DeliveredPieces};
        if (policy.writesBillReference())
            kinds << Standing::ReceiptAgainstBill;
        return kinds;
    }
};

// The store called with another customer or number (or series) for the billed order: refused by
// name, inside its transaction, every row as it was. The same number with blanks about it is no
// change.
TEST_F(BilledOrderKept, TheStoreRefusesAnotherCustomerOrNumber)
{
    for (const Form &form : forms()) {
        for (const Standing standing : standings(form.policy)) {
            SCOPED_TRACE(std::string(form.window) + ", " + standingName(standing));
            const qint64 order = billedOrder(form.policy, standing);
            const OrderRecord stored = orders::loadOrder(db(), form.policy, order)->record;
            const QString message = QStringLiteral("Order RC2 ") + hasAndUndo(standing);
            // A customer created by a stray key is another customer too.
            const qint64 stray = orders::createQuickCustomer(
                db(), test::FullRights, QStringLiteral("ZED STORESs"), QString());
            const QStringList withStray = everyRow();
            const struct
            {
                const char *what;
                qint64 account;
                const char *name;
                const char *number;
                const char *refused; // "customer", "number" or the refusal itself
                qint64 series = 1;
            } attempts[] = {
                {"typed over", 3, "YAK HOUSE", "RC2", "customer"},
                {"created", stray, "ZED STORESs", "RC2", "customer"},
                {"renamed", 2, "ZED STORE", "RC2", "customer"},
                {"in other letters", 2, "Zed Stores", "RC2", "customer"},
                {"another order's number", 2, "ZED STORES", "RC3", "number"},
                {"a free number", 2, "ZED STORES", "99", "number"},
                {"blanks", 2, "ZED STORES", "  ",
                 form.policy.requiresOrderNumber() ? "Order No. is Empty" : "number"},
                {"another series", 2, "ZED STORES", "RC2", "number", 2},
            };
            for (const auto &a : attempts) {
                SCOPED_TRACE(a.what);
                OrderRecord changed = stored;
                changed.accountId = a.account;
                changed.accountName = QLatin1String(a.name);
                changed.vchNo = QLatin1String(a.number);
                changed.seriesId = a.series;
                changed.seriesName = a.series == 1 ? QStringLiteral("A") : QStringLiteral("B");
                const QString refused = QLatin1String(a.refused);
                try {
                    orders::saveOrder(db(), test::FullRights, form.policy, changed);
                    ADD_FAILURE() << "saved";
                } catch (const platform::Refusal &r) {
                    EXPECT_EQ(r.text,
                              refused.contains(QLatin1Char(' ')) ? refused : message.arg(refused));
                }
                EXPECT_EQ(movedSince(withStray), QStringList());
            }
            exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {stray});
            const QStringList before = everyRow();
            // Its own number and name with blanks about them: no change, saved as they were.
            OrderRecord same = stored;
            same.vchNo = QStringLiteral(" RC2 ");
            same.accountName = QStringLiteral(" ZED STORES ");
            EXPECT_NO_THROW(orders::saveOrder(db(), test::FullRights, form.policy, same));
            EXPECT_EQ(movedSince(before), QStringList());
        }
    }
}

// The billed order opened again in its form: the name and number boxes take no typing, and
// the customer box neither searches nor creates, under every scheme of creating a customer; an
// Update then stores the order as it was, every row of the file unchanged. An order nothing
// stands on opens with both boxes free.
TEST_F(BilledOrderKept, TheFormOpenedOnABilledOrderTakesNoOtherCustomerOrNumber)
{
    for (const Form &form : forms()) {
        for (const Standing standing : standings(form.policy)) {
            SCOPED_TRACE(std::string(form.window) + ", " + standingName(standing));
            const qint64 order = billedOrder(form.policy, standing);
            const QStringList before = everyRow();
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::No; // no print, no customer created
            auto *w = openedOn<OrderFormWindow>(order);
            ASSERT_TRUE(w) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
            ASSERT_EQ(w->objectName(), QLatin1String(form.window));
            showActive(w);
            EXPECT_TRUE(w->txtAccountName->isReadOnly());
            EXPECT_TRUE(w->txtVchNo->isReadOnly());

            // "yak" typed over the name, then a stray "s" after it under each scheme; Enter, and
            // a mobile number and Enter where a pop-up asks for one.
            const auto tryName = [&](bool over, const QString &text) {
                w->txtAccountName->setFocus();
                if (over)
                    w->txtAccountName->selectAll();
                else
                    QTest::keyClick(w->txtAccountName, Qt::Key_End);
                QTest::keyClicks(w->txtAccountName, text);
                QTest::keyClick(w->txtAccountName, Qt::Key_Return);
                if (w->fraMobile->isVisible()) {
                    type(w->txtMobile, QStringLiteral("98000"));
                    enter(w->txtMobile);
                }
                EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("ZED STORES"));
                EXPECT_EQ(w->accountId(), 2);
                EXPECT_FALSE(w->fraLV->isVisible());
            };
            tryName(true, QStringLiteral("yak"));
            // The fixture's scheme, creating without asking, comes last: the options as before.
            for (const char *scheme : {"Ask me before creating", "", "Create Without Asking"}) {
                SCOPED_TRACE(scheme);
                exec(QStringLiteral("UPDATE Options SET OT5 = ?"), {QLatin1String(scheme)});
                tryName(false, QStringLiteral("s"));
            }
            // Enter in the series box proposes no number for it either.
            w->cboSeriesName->setFocus();
            QTest::keyClick(w->cboSeriesName, Qt::Key_Return);
            EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("RC2"));
            for (const QString &number :
                 {QStringLiteral("RC3"), QStringLiteral("99"), QStringLiteral("  ")}) {
                w->txtVchNo->setFocus();
                w->txtVchNo->selectAll();
                QTest::keyClicks(w->txtVchNo, number);
                EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("RC2"));
            }
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toInt(), 3);

            QTest::mouseClick(w->cmdNew, Qt::LeftButton);
            EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Order Form Saved")))
                << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(movedSince(before), QStringList());
            closeWindows();
        }
        // Nothing stands on RC3: its boxes are free.
        const qint64 free =
            scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VchNo = 'RC3'"))
                .toLongLong();
        auto *w = openedOn<OrderFormWindow>(free);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->txtAccountName->isReadOnly());
        EXPECT_FALSE(w->txtVchNo->isReadOnly());
        closeWindows();
    }
}

} // namespace
