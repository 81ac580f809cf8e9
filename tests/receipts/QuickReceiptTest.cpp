/*
 * Checks the quick receipt from spreading money over a customer's open bills through saving,
 * reopening, updating, deleting, listing by day and staging for print. The first tests work on
 * bill rows in memory; the fixture tests store orders and receipts in a database, then read the
 * bill's and the customer's balances back after each step. The book chosen for a receipt decides
 * which bills it sees, which number series it uses and whether its payments go to Ref or Ref1.
 * Within a test the steps build on each other: later figures and receipt numbers hold only if the
 * earlier saves ran in the order written.
 */
#include "ReceiptsFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "printing/AmountInWords.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/ReceiptPrint.h"
#include "support/StagedRows.h"

using namespace receipts;
using data::Money;

namespace {

// Amounts are given as text so that limits such as 10000000000.01 reach Money without passing
// through a double.
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// Only the balance is filled in; the other fields keep their defaults. The order of the arguments
// is the order in which the bills are settled.
QVector<BillRow> bills(std::initializer_list<const char *> balances)
{
    QVector<BillRow> rows;
    for (const char *b : balances) {
        BillRow row;
        row.refAmt = m(b);
        rows.append(row);
    }
    return rows;
}

// toText drops trailing zeros, so expected values read "400" or "37.5", whereas toFixed gives
// "400.00".
QStringList adjusted(const QVector<BillRow> &rows)
{
    QStringList out;
    for (const BillRow &row : rows)
        out << row.adjAmt.toText();
    return out;
}

} // namespace

TEST(ReceiptSpread, SettlesBillsInOrderUntilTheMoneyRunsOut)
{
    struct Case
    {
        const char *total;
        QStringList expected;
    } cases[] = {
        {"1000", {"400", "500", "100"}}, // the last bill partly
        {"400", {"400", "0", "0"}},      // exactly the first bill
        {"1500", {"400", "500", "300"}}, // more than all bills: the rest stays unadjusted
        {"37.5", {"37.5", "0", "0"}},    {"0", {"0", "0", "0"}},
    };
    for (const Case &c : cases) {
        // Built anew for each case, because spreadReceipt writes its result into the rows. For
        // 1000 it puts 400 on the first bill and 500 on the second, which leaves 100 for the
        // third.
        QVector<BillRow> rows = bills({"400", "500", "300"});
        spreadReceipt(rows, m(c.total));
        EXPECT_EQ(adjusted(rows), c.expected) << c.total;
        // Whatever the spread gives must pass the check made on rows typed by hand. With 1500 the
        // rows add up to 1200, and the 300 left over is no fault.
        EXPECT_TRUE(checkAdjustments(rows, m(c.total)).ok()) << c.total;
    }
    QVector<BillRow> rows = bills({"400", "500", "300"});
    spreadReceipt(rows, m("1000"));
    // The bills add up to 400 + 500 + 300 = 1200; with 1000 set against them, 200 stays open.
    const AdjustmentTotals t = adjustmentTotals(rows);
    EXPECT_EQ(t.refAmt.toFixed(), "1200.00");
    EXPECT_EQ(t.adjAmt.toFixed(), "1000.00");
    EXPECT_EQ(t.balAmt.toFixed(), "200.00");
}

TEST(ReceiptSpread, ChecksNegativeBillAndTotalLimits)
{
    QVector<BillRow> rows = bills({"400", "500"});
    rows[0].billNo = "12";
    rows[1].billNo = "15";
    // The receipt of 1000 has ample room, so the sign alone causes the refusal, and the result
    // names the row at fault by its index from 0.
    rows[0].adjAmt = m("-50");
    AdjustmentCheck c = checkAdjustments(rows, m("1000"));
    EXPECT_EQ(c.result, AdjustmentCheck::Negative);
    EXPECT_EQ(c.row, 0);

    rows[0].adjAmt = m("0");
    // 600 fits in the receipt's 1000 but not in the bill's 500: each row has its own limit apart
    // from the total, and the message quotes that limit.
    rows[1].adjAmt = m("600");
    c = checkAdjustments(rows, m("1000"));
    EXPECT_EQ(c.result, AdjustmentCheck::AboveBill);
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.message, "Amount can be adjusted upto 500 Only ");
    EXPECT_EQ(c.title, "Against This Bill");

    // Each row now fits its bill (300 of 400, 500 of 500), but together they make 800, above the
    // 750 received. The limit quoted is then the receipt's total.
    rows[0].adjAmt = m("300");
    rows[1].adjAmt = m("500");
    c = checkAdjustments(rows, m("750"));
    EXPECT_EQ(c.result, AdjustmentCheck::AboveTotal);
    EXPECT_EQ(c.message, "Amount can be adjusted upto 750 Only ");
    EXPECT_EQ(c.title, "Against All Bills");
    // The limit itself is allowed: 800 adjusted out of 800 passes.
    EXPECT_TRUE(checkAdjustments(rows, m("800")).ok());
    // A bill is listed once anything is set against it, not only when it is fully paid: bill 12
    // gets 300 of its 400. With its amount at zero it drops out.
    EXPECT_EQ(settledBillNos(rows), "12,15");
    rows[0].adjAmt = Money();
    EXPECT_EQ(settledBillNos(rows), "15");
}

// Order 10: net 1200, 200 received at booking (the first part), bill 1000. Order 11: bill
// 300. Receipt 1 pays 600 of order 10 (second part); receipt 2 pays 450 with a discount of
// 50: the last 400 of order 10 (third part) and 100 of order 11.
TEST_F(ReceiptsFixture, BillPaidInThreePartsOverTwoReceipts)
{
    const qint64 a = order(asha, "10", day(4, 1), 1200, 200);
    const qint64 b = order(asha, "11", day(4, 2), 300, 0);
    EXPECT_DOUBLE_EQ(bill(a), 1000);
    // The customer owes the sum of the open bills, 1000 + 300; the 200 received at booking is
    // already off.
    EXPECT_DOUBLE_EQ(customer(asha), 1300);

    const qint64 r1 = saveSpread(asha, day(4, 5), 600);
    EXPECT_DOUBLE_EQ(bill(a), 400);
    EXPECT_DOUBLE_EQ(bill(b), 300);
    EXPECT_DOUBLE_EQ(customer(asha), 700);
    const db::Recordset ref =
        db().query("SELECT * FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'", {r1});
    ASSERT_EQ(ref.recordCount(), 1);
    EXPECT_EQ(ref.id("RefID"), a);
    // The row keeps the sums around the payment: ON2 the bill's balance before it (1000), ON1 the
    // amount set against it (600), ON4 what remains (1000 - 600 = 400).
    EXPECT_DOUBLE_EQ(ref.number("RefAmount"), 600);
    EXPECT_DOUBLE_EQ(ref.number("ON1"), 600);
    EXPECT_DOUBLE_EQ(ref.number("ON2"), 1000);
    EXPECT_DOUBLE_EQ(ref.number("ON4"), 400);
    // RefNo is the number of the order paid, VchNo the number of the receipt paying it.
    EXPECT_DOUBLE_EQ(ref.number("RefNo"), 10);
    EXPECT_DOUBLE_EQ(ref.number("VchNo"), 1);
    EXPECT_EQ(ref.text("AccountName"), "Asha : Pune");
    EXPECT_EQ(ref.text("DC"), "C");
    EXPECT_EQ(ref.text("OT5"), "Grid");
    EXPECT_EQ(ref.text("TransactionType"), "Receipt");
    EXPECT_EQ(ref.date("DueDate"), day(4, 1));
    EXPECT_EQ(count("SELECT count(*) FROM Ref1"), 0);
    const db::Recordset v = db().query("SELECT * FROM Voucher WHERE VoucherID = ?", {r1});
    // Voucher holds the plain customer name, while the Ref row above holds the name with the city.
    EXPECT_EQ(v.text("AccountName"), "Asha");
    EXPECT_EQ(v.text("GRRRNo"), "10");
    EXPECT_EQ(v.text("PurchaseBillNo"), "1");

    // Money and discount are spread together: 450 + 50 = 500, of which 400 closes order 10 and 100
    // goes to order 11, leaving 200 there.
    const qint64 r2 = saveSpread(asha, day(4, 9), 450, 50);
    EXPECT_DOUBLE_EQ(bill(a), 0);
    EXPECT_DOUBLE_EQ(bill(b), 200);
    EXPECT_DOUBLE_EQ(customer(asha), 200);
    // ON1 carries the receipt number. The receipt posts one row for the money and one for the
    // discount, so a single discounted receipt gives two rows.
    EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE VoucherID = ? AND ON1 = 2", {r2}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE VoucherID = ? AND Amount = 50 AND "
                    "ShortNarration = 'Discount Given'",
                    {r2}),
              1);

    // Only order 11 is still open.
    const QVector<BillRow> open = outstandingBills(db(), asha, Book::Standard);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].billNo, "11");
    EXPECT_EQ(open[0].refAmt.toFixed(), "200.00");

    // Reopened, each bill shows its balance now plus what the receipt set against it.
    const QuickReceipt first = loadQuickReceipt(db(), r1);
    ASSERT_EQ(first.adjustments.size(), 1);
    // The bill's balance is 0 by now, since receipt 2 paid the rest, so this shows 0 + 600 and not
    // the 1000 that was open when receipt 1 was saved.
    EXPECT_EQ(first.adjustments[0].refAmt.toText(), "600");
    EXPECT_EQ(first.adjustments[0].adjAmt.toText(), "600");
    const QuickReceipt second = loadQuickReceipt(db(), r2);
    ASSERT_EQ(second.adjustments.size(), 2);
    EXPECT_EQ(second.orderNos, "10,11");
    // Order 11 has 200 open now, plus the 100 this receipt set against it.
    EXPECT_EQ(second.adjustments[1].refAmt.toText(), "300");
    EXPECT_EQ(second.adjustments[1].adjAmt.toText(), "100");
    EXPECT_EQ(second.adjustments[1].balAmt().toText(), "200");

    // Updated unchanged, the receipt writes the same rows again under its id.
    EXPECT_EQ(saveQuickReceipt(db(), test::FullRights, second), r2);
    EXPECT_DOUBLE_EQ(bill(a), 0);
    EXPECT_DOUBLE_EQ(bill(b), 200);
    EXPECT_DOUBLE_EQ(customer(asha), 200);
}

TEST_F(ReceiptsFixture, OverpaymentLeavesTheCustomerInCreditAndBillsAtZero)
{
    const qint64 b = order(ravi, "20", day(4, 3), 500, 0);
    // Only 500 of the 800 can go on the bill. The other 300 has no Ref amount and shows up in the
    // customer's balance alone, as -300.
    const qint64 r = saveSpread(ravi, day(4, 6), 800);
    EXPECT_DOUBLE_EQ(bill(b), 0);
    EXPECT_DOUBLE_EQ(customer(ravi), -300);
    // A negative balance is money the shop owes the customer; it is shown without the sign and
    // marked Cr.
    EXPECT_EQ(Money::fromDouble(customer(ravi)).toBalance(), "300.00 Cr.");
    EXPECT_EQ(db().scalar("SELECT RefAmount FROM Ref WHERE VoucherID = ?", {r}).toDouble(), 500);
    EXPECT_TRUE(outstandingBills(db(), ravi, Book::Standard).isEmpty());

    // A settled bill takes nothing more; nor a negative amount, another customer's bill, or
    // more than the receipt. Each refusal writes nothing.
    const qint64 c = order(ravi, "21", day(4, 7), 400, 0);
    const qint64 other = order(asha, "22", day(4, 7), 100, 0);
    const qint64 mine = order(ravi, "3", day(4, 7), 100, 0, "My Order");
    const int vouchers = count("SELECT count(*) FROM Voucher");
    const int refs = count("SELECT count(*) FROM Ref");
    // The first case looks sound by its own row, which claims 500 open, and fails only because the
    // stored balance is 0: the save must not rely on the figure in the row. In the fourth, bill c
    // has room for 150 but the receipt brings only 100. The last names a bill of the second book.
    struct Case
    {
        qint64 refId;
        const char *claimed; // what the row says the bill's balance is
        const char *adj;
        const char *amount;
    } cases[] = {
        {b, "500", "100", "100"}, {c, "400", "-50", "100"},   {other, "100", "50", "100"},
        {c, "400", "150", "100"}, {mine, "100", "50", "100"},
    };
    for (const Case &k : cases) {
        // The receipt is built with no money, and its amount and single row are then set by hand,
        // so the spread cannot correct the values under test.
        QuickReceipt q = receipt(ravi, day(4, 8), 0);
        q.amount = m(k.amount);
        BillRow row;
        row.refId = k.refId;
        // The bill number is the same in every case; refId tells which bill is meant.
        row.billNo = "20";
        row.refAmt = m(k.claimed);
        row.adjAmt = m(k.adj);
        q.adjustments = {row};
        EXPECT_THROW(saveQuickReceipt(db(), test::FullRights, q), ReceiptRefused) << k.adj;
    }
    EXPECT_EQ(count("SELECT count(*) FROM Voucher"), vouchers);
    EXPECT_EQ(count("SELECT count(*) FROM Ref"), refs);
    EXPECT_DOUBLE_EQ(bill(c), 400);
    // The credit of 300 plus the new order of 400 gives 100. The second-book order of 100 is not
    // part of this balance.
    EXPECT_DOUBLE_EQ(customer(ravi), 100);
}

// Money taken when the order went home (posted on its delivery bill) is no longer open on
// the order's bill: the grid offers the rest and nothing above it can be set against it.
TEST_F(ReceiptsFixture, MoneyTakenAtDeliveryIsSettledOnTheBill)
{
    const qint64 o = order(asha, "30", day(5, 1), 500, 0);
    // The delivery bill and its posting both point to the order through ON2, which is how the 120
    // finds its way to the order's bill: 500 - 120 = 380.
    exec("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, ON2) "
         "VALUES (50, 'Sale', '30', ?, ?, ?)",
         {day(5, 2), asha, o});
    exec("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, ON1, DC, Amount, ON2) "
         "VALUES (50, ?, 'Receipt', ?, 30, 'C', 120, ?)",
         {day(5, 2), asha, o});
    EXPECT_EQ(data::CustomerBalances(db()).billBalance(o), Money(380));
    EXPECT_EQ(data::OrderBalanceDue(o), Money(380));
    const QVector<BillRow> open = outstandingBills(db(), asha, Book::Standard);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].refAmt, Money(380));

    QuickReceipt over = receipt(asha, day(5, 3), 400);
    // Set by hand to go past the 380 still open. The receipt's own 400 would cover it, so the
    // bill's limit is what refuses it.
    over.adjustments[0].adjAmt = Money(400);
    EXPECT_THROW(saveQuickReceipt(db(), test::FullRights, over), ReceiptRefused);
    saveSpread(asha, day(5, 3), 380);
    EXPECT_EQ(data::CustomerBalances(db()).billBalance(o), Money());
    EXPECT_TRUE(outstandingBills(db(), asha, Book::Standard).isEmpty());
    // 500 less 120 at delivery less 380 now: the delivery money counts once on the customer too.
    EXPECT_DOUBLE_EQ(customer(asha), 0);
}

// Bill 1000 paid 200, 300 and 100 by receipts 1, 2 and 3; receipt 2 is deleted.
TEST_F(ReceiptsFixture, ReceiptDeletedInTheMiddle)
{
    const qint64 a = order(asha, "10", day(4, 1), 1000, 0);
    const qint64 r1 = saveSpread(asha, day(4, 5), 200);
    const qint64 r2 = saveSpread(asha, day(4, 6), 300);
    const qint64 r3 = saveSpread(asha, day(4, 7), 100);
    EXPECT_DOUBLE_EQ(bill(a), 400);
    EXPECT_DOUBLE_EQ(customer(asha), 400);

    // Deleting receipt 2 gives back its 300 and nothing else: 400 + 300 = 700.
    deleteReceipts(db(), test::FullRights, {r2});
    EXPECT_DOUBLE_EQ(bill(a), 700);
    EXPECT_DOUBLE_EQ(customer(asha), 700);
    // A table name cannot be bound as a query parameter, so it is put into the text, while the id
    // stays bound.
    for (const char *table : {"Voucher", "Tran", "Ref", "Ref1"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE VoucherID = ?")
                            .arg(QLatin1String(table)),
                        {r2}),
                  0)
            << table;
    EXPECT_EQ(count("SELECT count(*) FROM Ref WHERE VoucherID IN (?, ?)", {r1, r3}), 2);

    // Receipt 3 reopened: the bill had 800 before it; raised to 150, the bill keeps 650.
    QuickReceipt third = loadQuickReceipt(db(), r3);
    ASSERT_EQ(third.adjustments.size(), 1);
    EXPECT_EQ(third.adjustments[0].refAmt.toText(), "800");
    // Both are raised together: the row alone at 150 would pass the receipt's 100 and be refused.
    third.amount = m("150");
    third.adjustments[0].adjAmt = m("150");
    EXPECT_FALSE(checkQuickReceipt(db(), third).has_value());
    saveQuickReceipt(db(), test::FullRights, third);
    EXPECT_DOUBLE_EQ(bill(a), 650);
    EXPECT_DOUBLE_EQ(customer(asha), 650);
    // The balance before the payment is worked out again on an update. When receipt 3 was first
    // saved the bill had 500 open; without receipt 2 it is 800.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT ON2 FROM Ref WHERE VoucherID = ?", {r3}).toDouble(), 800);

    // The numbers go on from the receipts only: postings of a delivery bill and of a
    // whole-line delivery carry their order's number and do not count.
    EXPECT_EQ(nextReceiptNo(db(), Book::Standard), 4);
    // The two vouchers cover both kinds of posting: 90 is a sale, 91 is of type Receipt like a
    // real one. If their numbers 57 and 58 counted, the next would be 59.
    exec("INSERT INTO Voucher (VoucherID, TransactionType, Date, ON2) VALUES (90, 'Sale', ?, ?)",
         {day(4, 8), a});
    exec("INSERT INTO Voucher (VoucherID, TransactionType, Date, ON2) VALUES (91, 'Receipt', ?, ?)",
         {day(4, 8), a});
    exec("INSERT INTO Tran (VoucherID, TranType, ON1, ON2, Amount, DC) VALUES "
         "(90, 'Receipt', 57, ?, 0, 'C'), (91, 'Receipt', 58, ?, 0, 'C')",
         {a, a});
    EXPECT_EQ(nextReceiptNo(db(), Book::Standard), 4);
    EXPECT_EQ(nextReceiptNo(db(), Book::Second), 1);
}

// Second-book bills stand in Ref with the standard ones; their payments go to Ref1.
TEST_F(ReceiptsFixture, SecondBookSettlesItsOwnBillsThroughRef1)
{
    const qint64 standard = order(asha, "10", day(4, 1), 500, 0);
    const qint64 mine = order(asha, "5", day(4, 2), 300, 0, "My Order");
    // Both bills belong to the same customer, yet each book offers only its own.
    ASSERT_EQ(outstandingBills(db(), asha, Book::Standard).size(), 1);
    const QVector<BillRow> second = outstandingBills(db(), asha, Book::Second);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].refId, mine);
    EXPECT_EQ(second[0].entry, "My Order");

    const qint64 r = saveSpread(asha, day(4, 4), 120, 0, Book::Second);
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE VoucherID = ? AND RefID = ? AND "
                    "TransactionType = 'My Receipt'",
                    {r, mine}),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM Ref WHERE VoucherID = ?", {r}), 0);
    // 300 - 120 = 180 in the second book; the bill and the customer's balance in the standard book
    // stay at 500.
    EXPECT_DOUBLE_EQ(bill(mine, Book::Second), 180);
    EXPECT_DOUBLE_EQ(bill(standard), 500);
    EXPECT_DOUBLE_EQ(customer(asha, Book::Second), 180);
    EXPECT_DOUBLE_EQ(customer(asha), 500);
    // Each book counts its own receipts, so the standard book still starts at 1.
    EXPECT_EQ(nextReceiptNo(db(), Book::Second), 2);
    EXPECT_EQ(nextReceiptNo(db(), Book::Standard), 1);

    // The book is not passed in: loading finds it from the voucher id.
    const QuickReceipt back = loadQuickReceipt(db(), r);
    EXPECT_EQ(back.book, Book::Second);
    ASSERT_EQ(back.adjustments.size(), 1);
    EXPECT_EQ(back.adjustments[0].refAmt.toText(), "300");
    deleteReceipts(db(), test::FullRights, {r});
    EXPECT_DOUBLE_EQ(bill(mine, Book::Second), 300);
}

TEST_F(ReceiptsFixture, ChecksBeforeSaving)
{
    order(asha, "10", day(4, 1), 1000, 0);
    // The cases below refer to this receipt by voucher id 2, so the order and this save must stay
    // the first things stored.
    saveSpread(asha, day(4, 5), 100); // receipt no. 1
    // Both ends of the financial year, 1 April 2024 and 31 March 2025, are allowed, and the days
    // next to them are refused. A zero amount passes if there is a discount (0 and 5). The upper
    // limit applies to amount and discount alike: 10000000000 passes, one paisa more does not.
    struct Case
    {
        QDate date;
        qint64 account;
        const char *amount;
        const char *discount;
        qint64 voucherId;
        std::optional<SaveRefusal::Reason> reason;
    } cases[] = {
        {QDate(2024, 3, 31), asha, "5", "0", 0, SaveRefusal::DateOutsideYear},
        {QDate(2025, 4, 1), asha, "5", "0", 0, SaveRefusal::DateOutsideYear},
        {day(4, 9), asha, "0", "0", 0, SaveRefusal::ZeroAmount},
        {day(4, 9), asha, "10000000000.01", "0", 0, SaveRefusal::Amount},
        {day(4, 9), asha, "5", "-1", 0, SaveRefusal::Amount},
        {day(4, 9), asha, "0", "2e10", 0, SaveRefusal::Amount},
        {day(4, 9), asha, "10000000000", "0", 2, std::nullopt}, // the most a shop holds
        {day(4, 9), 0, "5", "0", 0, SaveRefusal::NoCustomer},
        // Under automatic numbering too a number taken that the clerk typed is refused; the
        // receipt that holds it keeps it.
        {day(4, 9), asha, "5", "0", 0, SaveRefusal::DuplicateNumber},
        {day(4, 9), asha, "0", "5", 2, std::nullopt}, // an update
        {QDate(2024, 4, 1), ravi, "0", "5", 0, std::nullopt},
        {QDate(2025, 3, 31), ravi, "5", "0", 0, std::nullopt},
    };
    for (const Case &c : cases) {
        QuickReceipt r;
        // No. 1 is the stored receipt's: a new one is given a number of its own, but where the
        // number is what is checked.
        r.number = c.voucherId != 0 || c.reason == SaveRefusal::DuplicateNumber ? "1" : "2";
        r.date = c.date;
        r.accountId = c.account;
        r.amount = m(c.amount);
        r.discount = m(c.discount);
        r.voucherId = c.voucherId;
        const auto refusal = checkQuickReceipt(db(), r);
        // Stops the test on a mismatch, since the next check reads c.reason, which is empty where
        // no refusal is expected.
        ASSERT_EQ(refusal.has_value(), c.reason.has_value()) << c.date.toString().toStdString();
        if (refusal) {
            EXPECT_EQ(refusal->reason, *c.reason);
        }
    }
    QuickReceipt r;
    r.number = "1";
    r.date = day(3, 31).addYears(-1);
    r.accountId = asha;
    r.amount = m("5");
    EXPECT_EQ(checkQuickReceipt(db(), r)->message,
              "The selected Date does not fall within current Financial Year Limits.\r"
              "Date must be within 01-04-2024 and 31-03-2025.\r"
              "The year it falls in is closed: move the financial year back in Company Info to "
              "change it.");
    r.date = day(4, 9);
    // Under manual numbering a number the book holds is refused, whoever it is for.
    exec("UPDATE VoucherNumbering SET Receipt = 'Manual'");
    // The message names the receipt that holds the number, Asha's of 5 April, even when the new
    // one is for Ravi.
    for (const qint64 account : {asha, ravi}) {
        r.accountId = account;
        const auto refusal = checkQuickReceipt(db(), r);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->reason, SaveRefusal::DuplicateNumber);
        EXPECT_EQ(refusal->message,
                  "Receipt No. : 1 has been entered already\rAccount: Asha\rDated: 05-04-2024");
    }
    // The receipt itself, updated.
    r.voucherId =
        db().scalar("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Receipt'").toLongLong();
    r.accountId = asha;
    // With its own voucher id set, the receipt is not counted as a duplicate of itself.
    EXPECT_FALSE(checkQuickReceipt(db(), r));
    r.voucherId = 0;
    exec("UPDATE VoucherNumbering SET Receipt = 'Automatic'");

    // The saves refuse such amounts too, with the same words, and write nothing.
    const int vouchers = count("SELECT count(*) FROM Voucher");
    // The receipt is new again and still carries number 1, which is taken. These messages come out
    // only because the amounts are checked before the number.
    for (const auto &[amount, discount, message] :
         {std::tuple{"5", "-1", "Discount Amt. cannot be less than 0."},
          std::tuple{"0", "0", "Amount can not be zero"}}) {
        r.amount = m(amount);
        r.discount = m(discount);
        EXPECT_EQ(checkQuickReceipt(db(), r)->message, message);
        try {
            saveQuickReceipt(db(), test::FullRights, r);
            ADD_FAILURE() << "saved " << amount << " and " << discount;
        } catch (const ReceiptRefused &refused) {
            EXPECT_EQ(refused.message(), message);
        }
    }
    CombinedReceipt lines;
    lines.date = day(4, 9);
    // The first line is sound and only the second passes the limit. The unchanged voucher count
    // below shows that no line is kept when one is refused.
    lines.lines = {{"7", asha, "Asha : Pune", m("5"), ""},
                   {"8", ravi, "Ravi : Nashik", m("1e11"), ""}};
    try {
        saveCombinedReceipt(db(), test::FullRights, lines);
        ADD_FAILURE() << "saved";
    } catch (const platform::Refusal &refusal) {
        EXPECT_EQ(refusal.text,
                  "Receipt Amt is too large: an amount may not pass 10,000,000,000.00.");
    }
    EXPECT_EQ(count("SELECT count(*) FROM Voucher"), vouchers);
}

// A discount settles what is left to pay on the bills the receipt adjusts after the money
// received, read inside the save; money beyond the bills stays allowed.
TEST_F(ReceiptsFixture, DiscountIsRefusedBeyondWhatIsLeftToPay)
{
    const qint64 o = order(asha, "10", day(4, 1), 537.20, 0);
    // With 100 received, 437.20 of the 537.20 is left: a discount of exactly that is saved, 1000
    // is not. With 600 received, what is left stops at 0.00 and does not go negative. Ravi has no
    // bills, so any discount is too much for him. Without money received the message ends
    // differently.
    struct Case
    {
        qint64 account;
        double amount;
        double discount;
        const char *refusal; // nullptr: saved
    } cases[] = {
        {asha, 100, 1000,
         "The discount of 1000.00 is more than the 437.20 left to pay after the 100.00 "
         "received."},
        {ravi, 0, 50, "The discount of 50.00 is more than the 0.00 left to pay on these bills."},
        {asha, 600, 0.01,
         "The discount of 0.01 is more than the 0.00 left to pay after the 600.00 received."},
        {asha, 0, 537.21,
         "The discount of 537.21 is more than the 537.20 left to pay on these bills."},
        {asha, 100, 437.20, nullptr},
        {asha, 900, 0, nullptr}, // money beyond the bills stays with the customer
    };
    for (const Case &c : cases) {
        const int vouchers = count("SELECT count(*) FROM Voucher");
        const QuickReceipt r = receipt(c.account, day(4, 5), c.amount, c.discount);
        try {
            const qint64 id = saveQuickReceipt(db(), test::FullRights, r);
            EXPECT_EQ(c.refusal, nullptr) << "saved " << c.amount << " and " << c.discount;
            // Removed again so that each case starts with the full 537.20 open.
            deleteReceipts(db(), test::FullRights, {id});
        } catch (const ReceiptRefused &refused) {
            ASSERT_NE(c.refusal, nullptr) << refused.message().toStdString();
            EXPECT_EQ(refused.message(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(count("SELECT count(*) FROM Voucher"), vouchers);
        }
    }
    EXPECT_DOUBLE_EQ(bill(o), 537.20);

    // A reopened receipt's own rows are set aside: saved again unchanged, it still fits.
    const qint64 id = saveSpread(asha, day(4, 5), 100, 437.20);
    // The bill is at 0 after the first save. If the receipt's own rows counted, nothing would be
    // left to pay and its discount of 437.20 would be refused.
    EXPECT_EQ(saveQuickReceipt(db(), test::FullRights, loadQuickReceipt(db(), id)), id);
    EXPECT_DOUBLE_EQ(bill(o), 0);
}

// Receipt numbers are read without blanks at their ends: " 7 " is 7, in the quick receipt and
// in a combined receipt's line, and so is the number the book holds.
TEST_F(ReceiptsFixture, ReceiptNumbersAreReadWithoutBlanks)
{
    exec("UPDATE VoucherNumbering SET Receipt = 'Manual'");
    QuickReceipt r = receipt(asha, day(4, 5), 100);
    r.number = " 7 ";
    const qint64 id = saveQuickReceipt(db(), test::FullRights, r);
    // Both columns are read in one string, where a blank left at either end would show.
    EXPECT_EQ(
        db().scalar("SELECT PurchaseBillNo || '|' || VchNo FROM Voucher WHERE VoucherID = ?", {id})
            .toString(),
        "7|7");
    r = receipt(ravi, day(4, 5), 50);
    r.number = "7 ";
    ASSERT_TRUE(checkQuickReceipt(db(), r));
    EXPECT_EQ(checkQuickReceipt(db(), r)->reason, SaveRefusal::DuplicateNumber);
    // A number already taken raises its own exception type, apart from the refusals over amounts
    // and customers.
    EXPECT_THROW(saveQuickReceipt(db(), test::FullRights, r), ReceiptNoRefusal);

    CombinedReceipt lines;
    lines.date = day(4, 9);
    lines.vchNo = " 1 ";
    lines.lines = {{" 8 ", ravi, "Ravi", m("5"), ""}};
    saveCombinedReceipt(db(), test::FullRights, lines);
    // The lookup by number also finds a number given to a line of a combined receipt, stored here
    // without its blanks.
    EXPECT_TRUE(receiptNumberUse(db(), "8", Book::Standard));
    lines.lines = {{" 7", ravi, "Ravi", m("5"), ""}};
    EXPECT_THROW(saveCombinedReceipt(db(), test::FullRights, lines), platform::Refusal);
}

// Amounts below the paisa are kept rounded, halves away from zero; one that rounds to 0.00
// is zero.
TEST_F(ReceiptsFixture, AmountsAreKeptToThePaisa)
{
    const qint64 o = order(asha, "10", day(4, 1), 10, 0);
    // Each value is rounded on its own: 1.999 becomes 2.00 and 0.005 becomes 0.01, while the
    // bill's row gets their sum 2.004, rounded to 2.00. The bill therefore falls by 2 to 8, though
    // the postings add up to 2.01.
    const qint64 id = saveSpread(asha, day(4, 5), 1.999, 0.005);
    const QuickReceipt back = loadQuickReceipt(db(), id);
    EXPECT_EQ(back.amount.toText(), "2");
    EXPECT_EQ(back.discount.toText(), "0.01");
    ASSERT_EQ(back.adjustments.size(), 1);
    EXPECT_EQ(back.adjustments[0].adjAmt.toText(), "2"); // 2.004 spread
    EXPECT_DOUBLE_EQ(bill(o), 8);
    EXPECT_EQ(db().scalar("SELECT sum(Amount) FROM Tran WHERE VoucherID = ?", {id}).toDouble(),
              2.01);

    // 0.004 rounds to 0.00, so it is refused as zero, not stored as an empty receipt.
    QuickReceipt tiny = receipt(asha, day(4, 6), 0.004);
    const auto refusal = checkQuickReceipt(db(), tiny);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->reason, SaveRefusal::ZeroAmount);
    const int vouchers = count("SELECT count(*) FROM Voucher");
    EXPECT_THROW(saveQuickReceipt(db(), test::FullRights, tiny), ReceiptRefused);
    EXPECT_EQ(count("SELECT count(*) FROM Voucher"), vouchers);
}

TEST_F(ReceiptsFixture, ReopenedReceiptOfACustomerSinceDeletedChoosesNobody)
{
    order(ravi, "20", day(4, 3), 500, 0);
    const qint64 r = saveSpread(ravi, day(4, 6), 100);
    // The account row is removed directly, which leaves the receipt stored with a customer that no
    // longer exists.
    exec("DELETE FROM Account WHERE AccountID = ?", {ravi});
    const QuickReceipt back = loadQuickReceipt(db(), r);
    // Loading turns the missing customer into id 0, the same value as when none was chosen, so the
    // ordinary check refuses the receipt until one is picked.
    EXPECT_EQ(back.accountId, 0);
    ASSERT_TRUE(checkQuickReceipt(db(), back).has_value());
    EXPECT_EQ(checkQuickReceipt(db(), back)->reason, SaveRefusal::NoCustomer);
}

// The customer deleted after the window chose her (at another counter) is refused inside the
// save by the name the list showed, new receipt or update; nothing is written or changed.
TEST_F(ReceiptsFixture, ACustomerDeletedBeforeTheSaveIsRefused)
{
    const QuickReceipt kept = receipt(ravi, day(4, 6), 100);
    const qint64 stored = saveQuickReceipt(db(), test::FullRights, kept);
    QuickReceipt update = kept;
    // With a voucher id the same receipt is saved as an update; the loop below tries this path as
    // well as a new receipt.
    update.voucherId = stored;
    const int trans = count("SELECT count(*) FROM Tran");
    exec("DELETE FROM Account WHERE AccountID = ?", {ravi});
    for (const QuickReceipt &r : {receipt(ravi, day(4, 7), 50), update}) {
        SCOPED_TRACE(r.voucherId);
        try {
            saveQuickReceipt(db(), test::FullRights, r);
            ADD_FAILURE() << "saved on a deleted customer";
        } catch (const ReceiptRefused &refused) {
            // The account row is gone, so the name in the message has to come from the receipt
            // itself.
            EXPECT_EQ(refused.message(),
                      QStringLiteral("Ravi is no longer a customer: choose the customer again."));
        }
    }
    // A refused update must leave the stored receipt whole: if its old rows were removed before
    // the refusal and not restored, these counts would drop.
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE VoucherID = ?", {stored}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Tran"), trans);
}

TEST(ReceiptBalance, LabelShowsDrForZeroAndAbove)
{
    const QString lead = QStringLiteral("Bal. =  ");
    // The sign is replaced by Cr., and the lead text is kept as given, its blanks included.
    EXPECT_EQ(balanceLabel(lead, m("-1234.5")), "(Bal. =  1,234.50 Cr.)");
    EXPECT_EQ(balanceLabel(lead, m("0")), "(Bal. =  0.00 Dr.)");
    EXPECT_EQ(balanceLabel(QStringLiteral("Bal. = Rs. "), m("1250.5")),
              "(Bal. = Rs. 1,250.50 Dr.)");
}

TEST_F(ReceiptsFixture, DayListAndDateSteps)
{
    order(asha, "10", day(4, 1), 5000, 0);
    order(ravi, "20", day(4, 1), 5000, 0);
    saveSpread(asha, day(4, 5), 100, 10);
    saveSpread(ravi, day(4, 5), 250);
    saveSpread(asha, day(4, 9), 300);
    QuickReceipt remarked = receipt(ravi, day(4, 9), 50);
    // Letters outside Latin-1, quotes and a percent sign must come back unchanged; a quote would
    // end the literal if the remark were pasted into SQL.
    remarked.remark = QStringLiteral("UPI – शुक्रिया 'ok' 100%");
    saveQuickReceipt(db(), test::FullRights, remarked);
    EXPECT_EQ(remarkList(db(), Book::Standard),
              (QStringList{"Discount Given", QStringLiteral("UPI – शुक्रिया 'ok' 100%")}));
    saveSpread(asha, day(4, 20), 400, 0, Book::Second); // another book: never listed

    const DayList list = dayList(db(), day(4, 5), Book::Standard);
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].account, "Asha : Pune");
    EXPECT_EQ(list.rows[0].receiptNo, "1");
    EXPECT_EQ(list.rows[0].orderNo, "10");
    EXPECT_EQ(list.rows[1].account, "Ravi : Nashik");
    // Totals cover the day's two receipts: 100 + 250 received, and the one discount of 10.
    EXPECT_EQ(list.totalAmount.toFixed(), "350.00");
    EXPECT_EQ(list.totalDiscount.toFixed(), "10.00");
    EXPECT_TRUE(dayList(db(), day(4, 6), Book::Standard).rows.isEmpty());

    // The standard book has receipts on 5 and 9 April only. The day shown need not have any: Next
    // from the 6th goes to the 9th, and Previous from the 20th goes back to it. When there is
    // nowhere to go, the result has a message and no date.
    struct Case
    {
        Step step;
        QDate shown;
        QDate expected; // invalid: a message
        const char *message;
    } cases[] = {
        {Step::First, day(4, 9), day(4, 5), ""},
        {Step::First, day(4, 5), QDate(), "You are at starting date"},
        {Step::Previous, day(4, 5), QDate(), "No More Records"},
        {Step::Previous, day(4, 20), day(4, 9), ""},
        {Step::Next, day(4, 5), day(4, 9), ""},
        {Step::Next, day(4, 6), day(4, 9), ""},
        {Step::Next, day(4, 9), QDate(), "No More Records"},
        {Step::Last, day(4, 5), day(4, 9), ""},
        {Step::Last, day(4, 9), QDate(), "You are at Last date"},
    };
    for (const Case &c : cases) {
        const StepResult s = stepDate(db(), Book::Standard, c.step, c.shown);
        // An empty result is turned into an invalid QDate so that it can be compared with the
        // expected column.
        EXPECT_EQ(s.date.value_or(QDate()), c.expected) << int(c.step);
        EXPECT_EQ(s.message, QString::fromLatin1(c.message)) << int(c.step);
    }
    // The receipt of 20 April is found only when stepping in its own book.
    EXPECT_EQ(stepDate(db(), Book::Second, Step::Last, day(4, 1)).date, day(4, 20));
}

TEST_F(ReceiptsFixture, PrintStagesOneRowPerReceipt)
{
    // The table is emptied first so that the name and city printed can come only from the row
    // added here.
    exec("DELETE FROM Company");
    exec("INSERT INTO Company (CompanyName, City) VALUES ('Sparkle Dry Cleaners', 'Pune')");
    order(asha, "10", day(4, 1), 5000, 0);
    const qint64 r1 = saveSpread(asha, day(4, 5), 1500, 100);
    const qint64 r2 = saveSpread(asha, day(4, 5), 200);
    // The rows for printing are staged in this second database, which has to be open before it is
    // used below.
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    db::Database &list = data::CompanyListDb();
    const AmountWords words = [](const QString &a) { return printing::AmountInWords(a); };

    // Ids in the list are used as they stand and in their order; only when it is empty does the
    // single id count, and 0 there means nothing to print.
    EXPECT_EQ(receiptsToPrint({}, r1), QVector<qint64>{r1});
    EXPECT_EQ(receiptsToPrint({r2, r1}, r1), (QVector<qint64>{r2, r1}));
    EXPECT_TRUE(receiptsToPrint({}, 0).isEmpty());

    fillReceiptPrintTable(db(), list, test::FullRights, {r1}, day(4, 5), words);
    const db::Recordset p = test::staged(list).query("SELECT * FROM Printing");
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.text("T1"), "Asha");
    EXPECT_EQ(p.text("T5"), "Pune");
    EXPECT_EQ(p.text("T9"), "05-Apr-2024");
    EXPECT_EQ(p.text("T10"), "1");
    EXPECT_EQ(p.text("T16"), "1500.00");
    EXPECT_EQ(p.text("T19"), "100.00");
    EXPECT_EQ(p.text("T33"), "10");
    // M9 spells out money and discount together, 1500 + 100 = 1600, while M7 spells out the money
    // alone.
    EXPECT_EQ(p.text("M9"), printing::AmountInWords("1600"));
    EXPECT_EQ(p.text("M7"), printing::AmountInWords("1500"));
    EXPECT_EQ(p.number("N1"), r1);
    EXPECT_EQ(p.text("C1"), "Sparkle Dry Cleaners");

    // Filling the table replaces what the previous print left: still one row here, and none after
    // the empty list below.
    fillReceiptPrintTable(db(), list, test::FullRights, {r2}, day(4, 5), words);
    const db::Recordset q = test::staged(list).query("SELECT * FROM Printing");
    ASSERT_EQ(q.recordCount(), 1);
    // Without a discount the figure is still staged as 0.00, but M8 stays empty.
    EXPECT_EQ(q.text("T19"), "0.00");
    EXPECT_EQ(q.text("M8"), "");
    fillReceiptPrintTable(db(), list, test::FullRights, {}, day(4, 5), words);
    EXPECT_EQ(test::staged(list).scalar("SELECT count(*) FROM Printing").toInt(), 0);
}
