/*
 * Fills the test database with a small laundry company and its trade. SetUp writes the master rows
 * by plain SQL, under the ids that asha, shirt and the other members hold. The order, deliver and
 * receipt methods then go through the program's stores and read names, lines and open bills back
 * from the database, so the masters must exist first, and an order before anything is delivered or
 * paid on it. fillMay plays the whole script and keeps the order ids.
 */
#include "ReportsFixture.h"

#include "delivery/DeliveryStore.h"
#include "orders/JobArithmetic.h"
#include "orders/OrderLines.h"
#include "orders/OrderStore.h"
#include "orders/OrderTotals.h"
#include "receipts/BillAdjustments.h"
#include "receipts/QuickReceiptStore.h"

using data::Money;

void ReportsFixture::SetUp()
{
    AppFixture::SetUp();
    exec(QStringLiteral("DELETE FROM FinancialYear"));
    // The year holds every date fillMay uses, from the order of 20 April to the delivery date of 2
    // June.
    exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
         {QDate(2024, 4, 1), QDate(2025, 3, 31)});
    exec(QStringLiteral("DELETE FROM Company"));
    exec(QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES ('Sparkle Dry Cleaners', "
                        "'Pune')"));
    // The third name is bound as a parameter because its apostrophe would end the SQL text early.
    exec(QStringLiteral(
             "INSERT INTO Account (AccountID, AccountName, OpBal, DC, Area, City, Phone, Mobile1, "
             "AccountsGroupID) VALUES (1, 'Asha Rao', 100, 'D', 'Kothrud', 'Pune', NULL, '98220', "
             "16), (2, 'Ravi & Sons 100%', 50, 'C', 'Camp', 'Nashik', '0253', NULL, 16), "
             "(3, ?, 0, 'D', NULL, 'Chennai', NULL, NULL, 16), (4, 'Cash', 0, 'D', NULL, NULL, "
             "NULL, NULL, 15)"),
         {QStringLiteral("Zoë D'Souza 🙂")});
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Shirt', 2), "
                        "(2, 'Saree', 1), (3, 'Coat', 1)"));
    // order() writes "1" and "Wash" into its job rows as fixed text, so this row must keep both
    // values.
    exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, OT3) VALUES "
                        "(1, 'Wash', 'W', '9997')"));
}

qint64 ReportsFixture::order(qint64 account, const QString &vchNo, const QDate &date,
                             const QList<QPair<qint64, int>> &lines, int advance,
                             const QString &type, const QDate &deliveryDate)
{
    const bool second = type == QLatin1String("My Order");
    orders::OrderLines working;
    for (const auto &[item, pieces] : lines) {
        orders::JobRow job = orders::emptyJobRow();
        job[orders::ColId] = QStringLiteral("1");
        job[orders::ColJob] = QStringLiteral("Wash");
        // Two shirts come to 200 before tax; Exclusive adds 18 and 18 for 236, while the second
        // book stays at 200.
        orders::computeDefaultJob(job, Money(pieces), Money(100), {Money(9), Money(9), Money()},
                                  second ? orders::TaxMode::SecondBook
                                         : orders::TaxMode::Exclusive);
        const QString basic = orders::jobGridTotal({job});
        const orders::LineAmounts amounts = orders::lineAmounts(Money::fromText(basic), Money());
        const QString name =
            scalar(QStringLiteral("SELECT ItemName FROM Items WHERE ItemID = ?"), {item})
                .toString();
        const QString tags =
            scalar(QStringLiteral("SELECT NoOfTags FROM Items WHERE ItemID = ?"), {item})
                .toString();
        // m_nextLine runs on through all orders of one test, so no two lines get the same number.
        working.addLine({QString::number(pieces), QString::number(item), name,
                         QStringLiteral("Blue"), QStringLiteral("Starch"), basic,
                         QStringLiteral("0"), amounts.discountAmt.toText(),
                         amounts.subtotal.toText(), tags, QString::number(m_nextLine++)},
                        {job});
    }
    orders::OrderRecord r;
    r.transactionType = type;
    r.date = date;
    r.vchNo = vchNo;
    r.accountId = account;
    r.accountName =
        scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {account})
            .toString();
    // Without a valid delivery date the order is due two days on: one of 1 May on 3 May.
    r.deliveryDate = deliveryDate.isValid() ? deliveryDate : date.addDays(2);
    r.deliveryModeName = QStringLiteral("N.A.");
    r.lines = working.lines();
    r.received = Money(advance);
    r.payment.cash = Money(advance);
    r.payment.chequeDate = date;
    return orders::saveOrder(db(), test::FullRights, orders::discountBeforeTaxPolicy(), r)
        .voucherId;
}

qint64 ReportsFixture::deliver(qint64 orderId, const QDate &date,
                               const QList<QPair<int, int>> &pieces, const QString &received,
                               const QString &discount)
{
    delivery::DeliveryStore store(db());
    const QVector<delivery::OrderLine> lines = store.allLines(orderId);
    delivery::DeliveryInput in;
    in.orderId = orderId;
    in.details = {date,     QStringLiteral("Self"), QString(), QString(), received, discount,
                  QString()};
    // The first number of a pair is a zero-based place in allLines and must exist there; what is
    // saved carries the line's own transaction id instead.
    for (const auto &[line, count] : pieces)
        in.lines << delivery::LineDelivery{lines.at(line).transactionId, QString::number(count)};
    return store.save(test::FullRights, in);
}

qint64 ReportsFixture::receipt(qint64 account, const QDate &date, int amount, const QString &remark,
                               bool secondBook, int discount)
{
    using namespace receipts;
    QuickReceipt r;
    r.book = secondBook ? Book::Second : Book::Standard;
    // The number is drawn for one book, so r.book has to be set before this.
    r.number = QString::number(nextReceiptNo(db(), r.book));
    r.date = date;
    r.accountId = account;
    r.amount = Money(amount);
    r.discount = Money(discount);
    r.remark = remark;
    // The order of these steps matters: the open bills are read, the money is spread over them,
    // and only then can the settled numbers be taken from the result. A discount settles bills
    // like money, so 40 with 5 off spreads 45.
    r.adjustments = outstandingBills(db(), account, r.book);
    spreadReceipt(r.adjustments, r.amount + r.discount);
    r.orderNos = settledBillNos(r.adjustments);
    return saveQuickReceipt(db(), test::FullRights, r);
}

void ReportsFixture::fillMay()
{
    // All orders are saved ahead of the receipts, which can only be spread over bills already
    // open.
    order4 = order(zoe, QStringLiteral("4"), QDate(2024, 4, 20), {{shirt, 1}}, 0);
    order1 = order(asha, QStringLiteral("1"), may(1), {{shirt, 2}, {saree, 1}}, 54);
    order2 = order(ravi, QStringLiteral("2"), may(2), {{shirt, 3}}, 0, QStringLiteral("Order Form"),
                   may(20));
    myOrder = order(zoe, QStringLiteral("1"), may(2), {{shirt, 1}}, 0, QStringLiteral("My Order"));
    order3 = order(asha, QStringLiteral("3"), may(10), {{saree, 1}}, 18,
                   QStringLiteral("Order Form"), QDate(2024, 6, 2));
    deliver(order1, may(5), {{0, 1}}, QStringLiteral("100"));
    // Both shirts and the saree are now out. Of the 354, the advance of 54, the 100 and 50
    // received and the 10 off leave 140.
    deliver(order1, may(6), {{0, 1}, {1, 1}}, QStringLiteral("50"), QStringLiteral("10"));
    receipt(ravi, may(8), 200, QStringLiteral("cash"));
    const qint64 gone = receipt(ravi, may(9), 30, QStringLiteral("cheque"));
    receipt(zoe, may(11), 60, QStringLiteral("upi"), true);
    receipt(asha, may(12), 40, QStringLiteral("cash"));
    // Deleted last, so the receipts entered after it drew their numbers while it was still stored.
    receipts::deleteReceipts(db(), test::FullRights, {gone});
}
