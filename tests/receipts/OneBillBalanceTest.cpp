// A bill's balance is read in three places: the receipt grid offers it, the delivery window
// shows it beside the customer's ledger, and the order's balance due is it. Orders booked
// through the order save, delivered in parts through the delivery window, receipted and a
// receipt deleted: the three agree at every step, in both books. Two counters taking money on
// one bill at once never take more than it owes.
#include "ReceiptsFixture.h"

#include "data/Balances.h"
#include "data/Globals.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "orders/OrderLines.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "printing/Windows.h"
#include "receipts/Windows.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <thread>

using namespace receipts;
using data::Money;

namespace {

constexpr int BillColumn = 0;
constexpr int RefAmtColumn = 3;

struct Piece
{
    const char *qty;
    qint64 itemId;
    const char *item;
    const char *rate;
};

class OneBillBalance : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        ui::clearWindowRegistry();
        registerPrintingWindows();
        registerReceiptsWindows();
        registerDeliveryWindows();
        // GST bills at delivery; nothing printed after a receipt.
        exec(QStringLiteral("UPDATE Options SET ON8 = 1, ON9 = 1, ON6 = 0, ON10 = 0"));
        exec(QStringLiteral("UPDATE Account SET OT23 = '27'"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 2), (2, 'Saree', 'SR', 1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (1, 'Dry Clean', 'DC', 9, 9, 0, '998712')"));
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // Books Asha's order through the order save, each piece with its dry cleaning priced as
    // the job grid prices it (9 % + 9 % on top; no tax in the second book).
    qint64 book(const QString &type, const QString &number, const QList<Piece> &pieces,
                const QString &advance = QString(),
                const orders::OrderFormPolicy &form = orders::discountBeforeTaxPolicy())
    {
        const bool second = type == QLatin1String("My Order");
        orders::OrderLines lines;
        for (const Piece &p : pieces) {
            orders::JobRow job = orders::emptyJobRow();
            job[orders::ColId] = QStringLiteral("1");
            job[orders::ColJob] = QStringLiteral("Dry Clean");
            orders::computeDefaultJob(
                job, Money::fromText(QString::fromLatin1(p.qty)),
                Money::fromText(QString::fromLatin1(p.rate)), {Money(9), Money(9), Money()},
                second ? orders::TaxMode::SecondBook : orders::TaxMode::Exclusive);
            const QString amount = orders::jobGridTotal({job});
            lines.addLine({QLatin1String(p.qty), QString::number(p.itemId), QLatin1String(p.item),
                           QString(), QString(), amount, QString(), QStringLiteral("0.00"),
                           Money::fromText(amount).toFixed(), QStringLiteral("1"),
                           QString::number(++lastLine)},
                          {job});
        }
        orders::OrderRecord o;
        o.transactionType = type;
        o.date = day(6, 1);
        o.vchNo = number;
        o.accountId = asha;
        o.accountName = QStringLiteral("Asha");
        o.deliveryDate = day(6, 3);
        o.deliveryModeName = QStringLiteral("N.A.");
        o.lines = lines.lines();
        o.received = Money::fromText(advance);
        return orders::saveOrder(db(), test::FullRights, form, o).voucherId;
    }

    // Delivers the order's lines through the delivery window: `pieces` by item, the other
    // lines left; all that is pending when it is empty.
    void deliver(const QString &orderNo, const QHash<QString, QString> &pieces,
                 const QString &received, const QString &discount = QString())
    {
        frmDeliveryGST w;
        w.show();
        w.dtpDate->setDate(day(6, 5));
        w.chkSelectAll->setChecked(true);
        QTreeWidget *orders = w.LV1->list();
        for (int i = 0; i < orders->topLevelItemCount(); ++i)
            for (int c = 0; c < orders->columnCount(); ++c)
                if (orders->topLevelItem(i)->text(c) == orderNo)
                    orders->setCurrentItem(orders->topLevelItem(i));
        ASSERT_GT(w.LV2->topLevelItemCount(), 0) << orderNo.toStdString();
        test::DialogScript dialogs;
        for (int i = 0; !pieces.isEmpty() && i < w.LV2->topLevelItemCount(); ++i) {
            QTreeWidgetItem *line = w.LV2->topLevelItem(i);
            const QString item = line->text(frmDeliveryGST::ColItem);
            if (!pieces.contains(item)) {
                line->setCheckState(0, Qt::Unchecked);
                continue;
            }
            w.LV2->setCurrentItem(line);
            dialogs.answerText(pieces.value(item));
            w.LV2_DblClick();
        }
        w.cmdUpdate->click();
        ASSERT_TRUE(w.fraDelivery->isVisible());
        w.txtDeliveredTo->setText(QStringLiteral("Self"));
        w.txtAmountReceived->setText(received);
        w.txtDiscount->setText(discount);
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }

    // The bill's "Ref. Amt." in the receipt grid of its book; `balance` takes the customer's
    // balance the window shows.
    QString inTheReceiptGrid(const QString &billNo, Book bookOfBill, QString *balance = nullptr)
    {
        std::unique_ptr<frmQuickPayment> w(
            qobject_cast<frmQuickPayment *>(ui::createWindow(QStringLiteral("frmQuickPayment"))));
        w->show();
        w->dtpDate->setDate(day(6, 20));
        if (bookOfBill == Book::Second)
            w->lblHeader->setText(QStringLiteral("MY RECEIPT"));
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
        w->txtPaymentAmount->setText(QStringLiteral("1"));
        w->txtDiscountAmount->setFocus();
        QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
        if (balance) {
            w->ShowBalance(); // as choosing the customer shows it
            *balance = w->lblBalance->text();
        }
        for (int r = 0; r < w->GridRef->rowCount(); ++r)
            if (w->GridRef->cellText(r, BillColumn) == billNo)
                return w->GridRef->cellText(r, RefAmtColumn);
        return QStringLiteral("not offered");
    }
    // The order's balance in the delivery window opened on it.
    QString inTheDeliveryWindow(qint64 order)
    {
        frmDeliveryGST w;
        w.show();
        w.ModifyFields(order);
        return w.lblOrderBal->text();
    }

    void expectAgree(qint64 order, const QString &billNo, Book bookOfBill, const Money &due)
    {
        EXPECT_EQ(inTheReceiptGrid(billNo, bookOfBill), due.toFixed());
        EXPECT_EQ(inTheDeliveryWindow(order), due.toBalance());
        EXPECT_EQ(data::OrderBalanceDue(order), due);
    }

    qint64 lastLine = 100;
};

} // namespace

TEST_F(OneBillBalance, TheReceiptGridTheDeliveryWindowAndTheOrderAgree)
{
    // 2 shirts 2 x 150 and a saree 300, with 9 % + 9 %: 354 + 354, 8 paid at booking.
    const qint64 order =
        book(QStringLiteral("Order Form"), QStringLiteral("21"),
             {{"2", 1, "Shirt", "150"}, {"1", 2, "Saree", "300"}}, QStringLiteral("8"));
    // A saree in the second book, untaxed.
    const qint64 mine =
        book(QStringLiteral("My Order"), QStringLiteral("22"), {{"1", 2, "Saree", "300"}});
    {
        SCOPED_TRACE("booked");
        expectAgree(order, QStringLiteral("21"), Book::Standard, Money(700));
        expectAgree(mine, QStringLiteral("22"), Book::Second, Money(300));
    }

    // One shirt goes home, 77 taken for it.
    deliver(QStringLiteral("21"), {{QStringLiteral("Shirt"), QStringLiteral("1")}},
            QStringLiteral("77"));
    {
        SCOPED_TRACE("one shirt delivered");
        expectAgree(order, QStringLiteral("21"), Book::Standard, Money(623));
    }

    // A receipt of 100, and one of 23 entered and deleted.
    saveSpread(asha, day(6, 6), 100);
    deleteReceipts(db(), test::FullRights, {saveSpread(asha, day(6, 7), 23)});
    saveSpread(asha, day(6, 8), 120, 0, Book::Second);
    {
        SCOPED_TRACE("receipted");
        expectAgree(order, QStringLiteral("21"), Book::Standard, Money(523));
        expectAgree(mine, QStringLiteral("22"), Book::Second, Money(180));
    }

    // The rest goes home with 3 given off.
    deliver(QStringLiteral("21"), {}, QString(), QStringLiteral("3"));
    {
        SCOPED_TRACE("the rest delivered");
        expectAgree(order, QStringLiteral("21"), Book::Standard, Money(520));
        expectAgree(mine, QStringLiteral("22"), Book::Second, Money(180));
    }
}

TEST_F(OneBillBalance, OnlyTheDiscountBeforeTaxOrderIsOfferedBillByBillButTheBalanceCountsAll)
{
    // One shirt (177 with tax) in each of the three forms; only the discount-before-tax form
    // enters a bill reference, so the bill-by-bill grid offers its order alone.
    const struct
    {
        const orders::OrderFormPolicy &form;
        const char *number;
        const char *offered;
    } forms[] = {{orders::discountBeforeTaxPolicy(), "41", "177.00"},
                 {orders::taxOnGrossPolicy(), "42", "not offered"},
                 {orders::withoutGstPolicy(), "43", "not offered"}};
    QList<qint64> ids;
    for (const auto &f : forms)
        ids << book(QStringLiteral("Order Form"), QLatin1String(f.number),
                    {{"1", 1, "Shirt", "150"}}, QString(), f.form);
    for (int i = 0; i < 3; ++i) {
        const auto &f = forms[i];
        SCOPED_TRACE(f.form.formName().toStdString());
        QString balance;
        EXPECT_EQ(inTheReceiptGrid(QLatin1String(f.number), Book::Standard, &balance),
                  QLatin1String(f.offered));
        EXPECT_EQ(balance, QStringLiteral("(Bal. =  ") + Money(531).rounded().toBalance() +
                               QLatin1Char(')'));
        // Every form's order owes its 177 at delivery, bill reference or not.
        EXPECT_EQ(inTheDeliveryWindow(ids[i]), QStringLiteral("177.00 Dr."));
    }
    EXPECT_EQ(data::CustomerBalance(asha), Money(531));

    // The order without GST goes home with 100 taken: 77 still due on it.
    deliver(QStringLiteral("43"), {}, QStringLiteral("100"));
    EXPECT_EQ(inTheDeliveryWindow(ids[2]), QStringLiteral("77.00 Dr."));
    EXPECT_EQ(data::OrderBalanceDue(ids[2]), Money(77));
}

TEST_F(OneBillBalance, TwoCountersTakingMoneyOnOneBillNeverTakeMoreThanItOwes)
{
    // At each round one counter takes the 177 of a fresh bill as a quick receipt while the
    // other hands the shirt over taking the same 177; each window was filled before either
    // saved, and each counter saves on a connection of its own.
    enum class Turn { ReceiptFirst, DeliveryFirst, AtOnce };
    // Each window showed 177 to pay: the one that saves second is told the other took it.
    // The delivery's limit is the order's balance, the receipt's the bill's.
    const QString refusal = QStringLiteral(
        "Only 0.00 is left to pay on this %1: another counter took 177.00 meanwhile.");
    const Turn turns[] = {Turn::ReceiptFirst, Turn::DeliveryFirst, Turn::AtOnce, Turn::AtOnce,
                          Turn::AtOnce,       Turn::AtOnce,        Turn::AtOnce, Turn::AtOnce};
    int round = 0;
    for (const Turn turn : turns) {
        SCOPED_TRACE(++round);
        const qint64 order = book(QStringLiteral("Order Form"), QString::number(60 + round),
                                  {{"1", 1, "Shirt", "150"}});
        const QuickReceipt receipt = this->receipt(asha, day(6, 9), 177);
        ASSERT_EQ(receipt.adjustments.size(), 1);
        delivery::DeliveryInput handOver;
        handOver.orderId = order;
        handOver.details = {day(6, 9), QStringLiteral("Self"), {}, {}, QStringLiteral("177"), {},
                            {}};
        handOver.shownBalance = Money(177);
        for (const delivery::OrderLine &l : delivery::DeliveryStore(db()).deliverableLines(order))
            handOver.lines << delivery::LineDelivery{l.transactionId,
                                                     delivery::generalNumber(l.balance)};

        const std::shared_ptr<db::Database> receiptCounter = db().openAnother();
        const std::shared_ptr<db::Database> deliveryCounter = db().openAnother();
        QString receiptRefused, deliveryRefused, failed;
        bool receiptSaved = false, deliverySaved = false;
        const auto takeReceipt = [&] {
            try {
                saveQuickReceipt(*receiptCounter, test::FullRights, receipt);
                receiptSaved = true;
            } catch (const ReceiptRefused &e) {
                receiptRefused = e.message();
            } catch (const std::exception &e) {
                failed = QString::fromUtf8(e.what());
            }
        };
        const auto deliver = [&] {
            try {
                delivery::DeliveryStore(*deliveryCounter).save(test::FullRights, handOver);
                deliverySaved = true;
            } catch (const platform::Refusal &e) {
                deliveryRefused = e.text;
            } catch (const std::exception &e) {
                failed = QString::fromUtf8(e.what());
            }
        };
        if (turn == Turn::AtOnce) {
            std::thread receiptThread(takeReceipt);
            std::thread deliveryThread(deliver);
            receiptThread.join();
            deliveryThread.join();
        } else if (turn == Turn::ReceiptFirst) {
            takeReceipt();
            deliver();
        } else {
            deliver();
            takeReceipt();
        }
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        EXPECT_NE(receiptSaved, deliverySaved);
        EXPECT_EQ((receiptSaved ? deliveryRefused : receiptRefused),
                  refusal.arg(receiptSaved ? QStringLiteral("order") : QStringLiteral("bill")));
        EXPECT_EQ(data::CustomerBalances(db()).billBalance(order), Money());
        EXPECT_EQ(data::CustomerBalance(asha), Money());
    }
}
