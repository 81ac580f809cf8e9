/*
 * Checks the balance functions of data/Balances.h against one small set of books whose figures can
 * be added up by hand. The fixture writes orders as Voucher rows and money received as Tran rows
 * of a new company, then each test calls the functions and compares the optional Money they
 * return. The tests cover single balances of both books, the rule that opening plus movements
 * gives closing, what is still due on one bill, and the error boxes shown when there is no value.
 * gtest builds the fixture anew for each test, so rows added inside a test do not change the sums
 * of another.
 */
#include "data/Balances.h"
#include "data/Databases.h"
#include "data/TestDates.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Customer 1 owes 100 from last year and has orders and receipts in both books; 2 is owed
// 40; 3 has a Null opening balance; 4 has documents but no Account row; 5 has amounts
// that do not add up exactly in binary floating point, 6 amounts finer than a paisa.
class Balances : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The company comes first, because exec writes to the database CompanyDb() gives. The
        // totals the tests expect are worked out from the rows below, so changing or adding one
        // here means working them out again.
        app.createCompany();
        // DC gives the opening balance its sign: Asha's 100 'D' counts as +100, Ravi's 40 'C' as
        // -40.
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                            "(1, 'Asha', 100, 'D'), (2, 'Ravi', 40, 'C'), (3, 'Mina', NULL, 'D'), "
                            "(5, 'Zoya', 0, 'D'), (6, 'Noor', 0, 'D')"));
        // VoucherIDs follow the order of entry; the 15 April order was booked in the evening.
        order(1, 1, QStringLiteral("Order Form"), QStringLiteral("2024-04-01"), 500);
        posting(1, 1, QStringLiteral("Order Form"), QStringLiteral("2024-04-01"), 999); // advance
        posting(2, 1, QStringLiteral("Receipt"), QStringLiteral("2024-04-05"), 150);
        order(3, 1, QStringLiteral("My Order"), QStringLiteral("2024-04-10"), 80);
        // The time of day matters: a limit compared as midnight of 15 April would drop this order
        // from the balance as on that day, giving 400 where 600 is expected.
        order(4, 1, QStringLiteral("Order Form"), QStringLiteral("2024-04-15 18:45:00"), 200);
        posting(5, 1, QStringLiteral("Combined Receipt"), QStringLiteral("2024-04-15"), 50);
        posting(6, 1, QStringLiteral("My Receipt"), QStringLiteral("2024-04-20"), 30);
        order(7, 1, QStringLiteral("Order Form"), QStringLiteral("2024-05-01"), 300);
        // A receipt marked "D" still lowers the balance, so the type of the posting decides its
        // sign and not its DC.
        posting(8, 1, QStringLiteral("Receipt"), QStringLiteral("2024-05-01"), 100, "D");
        order(9, 1, QStringLiteral("My Order"), QStringLiteral("2024-05-02"), 20);
        order(10, 3, QStringLiteral("Order Form"), QStringLiteral("2024-04-01"), 10);
        // Customer 4 has 70 in each book. Without an Account row the second book can still be
        // told, while the standard book gives no value.
        order(11, 4, QStringLiteral("My Order"), QStringLiteral("2024-04-01"), 70);
        order(12, 4, QStringLiteral("Order Form"), QStringLiteral("2024-04-01"), 70);
        // In doubles 0.3 - 0.1 - 0.2 leaves a tiny negative remainder instead of 0, which would
        // put a settled customer on the credit side.
        order(13, 5, QStringLiteral("Order Form"), QStringLiteral("2024-04-01"), 0.3);
        posting(14, 5, QStringLiteral("Receipt"), QStringLiteral("2024-04-02"), 0.1);
        posting(15, 5, QStringLiteral("Receipt"), QStringLiteral("2024-04-03"), 0.2);
        // Amounts must be added before they are rounded: 100.555 + 0.445 is exactly 101, while
        // rounding each half up first gives 100.56 + 0.45 = 101.01.
        order(16, 6, QStringLiteral("Order Form"), QStringLiteral("2024-04-01"), 100.555);
        order(17, 6, QStringLiteral("Order Form"), QStringLiteral("2024-04-02"), 0.445);
        posting(18, 6, QStringLiteral("Receipt"), QStringLiteral("2024-04-03"), 100);
    }
    void exec(const QString &sql, const db::Params &p = {}) { CompanyDb().execute(sql, p); }
    // Writes the Voucher row alone; an advance or a bill reference has to be added separately.
    void order(qint64 id, qint64 account, const QString &type, const QString &date, double total)
    {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, AccountID, TransactionType, Date, "
                            "TotalAmount) VALUES (?, ?, ?, ?, ?)"),
             {id, account, type, date, total});
    }
    // Writes the Tran row alone, so a receipt's number has no Voucher row behind it. ON2 stays
    // unset, which leaves the money on the customer's account without tying it to an order.
    void posting(qint64 voucher, qint64 account, const QString &type, const QString &date,
                 double amount, const char *dc = "C")
    {
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, AccountID, TranType, Date, Amount, DC) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {voucher, account, type, date, amount, QString::fromLatin1(dc)});
    }
    test::TestApp app;
};

} // namespace

TEST_F(Balances, EachBalanceOfBothBooks)
{
    // The flag picks the book. The standard one starts from the opening balance and takes "Order
    // Form" less "Receipt" and "Combined Receipt"; the second takes "My Order" less "My Receipt"
    // with no opening balance, so customer 1 stands at 80 + 20 - 30 = 70.
    const bool Std = false, Second = true;
    // The balances are fetched while this table is built, before the loop sets its trace. "Before
    // voucher" goes by number and not by date: before voucher 5 it is 100 + 500 + 200 - 150 = 650,
    // since the combined receipt of the same day is number 5 itself.
    const struct
    {
        const char *what;
        std::optional<Money> got;
        Money expected;
    } cases[] = {
        // opening 100 + orders 500 + 200 + 300 - receipts 150 + 50 + 100 (a "D" receipt too);
        // the advance posted as an order line is not a receipt
        {"balance", CustomerBalance(1), 800},
        {"as on, no date", CustomerBalanceAsOn(1, QDate(), Std), 800},
        {"as on, the date value 0 is no date", CustomerBalanceAsOn(1, QDate(1899, 12, 30), Std),
         800},
        {"second book, the date value 0", CustomerBalanceAsOn(1, QDate(1899, 12, 30), Second), 70},
        {"as on, the evening order's day", CustomerBalanceAsOn(1, day(4, 15), Std), 600},
        {"as on, the day before", CustomerBalanceAsOn(1, day(4, 14), Std), 450},
        {"second book, no date", CustomerBalanceAsOn(1, QDate(), Second), 70},
        {"second book, as on", CustomerBalanceAsOn(1, day(4, 30), Second), 50},
        {"before excludes the day", CustomerBalanceBefore(1, day(4, 15), Std), 450},
        {"before the next day", CustomerBalanceBefore(1, day(4, 16), Std), 600},
        {"second book before", CustomerBalanceBefore(1, day(4, 10), Second), 0},
        {"second book before the next day", CustomerBalanceBefore(1, day(4, 11), Second), 80},
        {"before the first voucher", CustomerBalanceBeforeVoucher(1, 1), 100},
        {"before voucher 4", CustomerBalanceBeforeVoucher(1, 4), 450},
        {"before voucher 5", CustomerBalanceBeforeVoucher(1, 5), 650},
        {"orders, both ends included", OrdersBetween(1, day(4, 1), day(4, 15), Std), 700},
        {"orders from the next day", OrdersBetween(1, day(4, 2), day(5, 1), Std), 500},
        {"second book orders", OrdersBetween(1, day(4, 1), day(4, 30), Second), 80},
        {"receipts", ReceiptsBetween(1, day(4, 15), day(5, 1), Std), 150},
        {"second book receipts", ReceiptsBetween(1, day(4, 1), day(5, 31), Second), 30},
        {"owed by the shop", CustomerBalanceAsOn(2, day(4, 30), Std), -40},
        {"owed by the shop, before", CustomerBalanceBefore(2, day(4, 30), Std), -40},
        {"Null opening balance", CustomerBalance(3), 10},
        {"second book without an Account row", CustomerBalanceAsOn(4, QDate(), Second), 70},
        {"0.3 less 0.1 and 0.2", CustomerBalance(5), 0},
        {"100.555 and 0.445 less 100", CustomerBalance(6), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the test at an empty result, since the next line dereferences it.
        ASSERT_TRUE(c.got.has_value());
        EXPECT_EQ(*c.got, c.expected);
        if (c.got->isZero()) { // a settled balance is not "0.00 Cr."
            EXPECT_EQ(c.got->toBalance(), QStringLiteral("0.00 Dr."));
        }
    }
}

// Walks each pair of days in order, including periods of one day. For customer 1 on 15 April
// alone: 450 before, plus 200 ordered, less 50 received, is 600 as on that day. An order or
// receipt counted on both sides of a boundary, or on neither, breaks the sum.
TEST_F(Balances, OpeningPlusMovementsIsClosingForEveryPeriod)
{
    // A "Combined Receipt" lies inside several of these periods and before others.
    const QList<QDate> days{day(3, 31), day(4, 1), day(4, 5), day(4, 15), day(4, 16),
                            day(4, 20), day(5, 1), day(5, 2), day(6, 1)};
    // The results below are dereferenced unchecked, so the accounts listed need an Account row;
    // customer 4 has no standard balance to give.
    for (bool second : {false, true})
        for (qint64 account : {1, 2, 5})
            for (const QDate &first : days)
                for (const QDate &last : days) {
                    if (last < first)
                        continue;
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3..%4")
                                     .arg(second)
                                     .arg(account)
                                     .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate))
                                     .toStdString());
                    const Money opening = *CustomerBalanceBefore(account, first, second);
                    const Money orders = *OrdersBetween(account, first, last, second);
                    const Money receipts = *ReceiptsBetween(account, first, last, second);
                    EXPECT_EQ(opening + orders - receipts,
                              *CustomerBalanceAsOn(account, last, second));
                }
}

// What is due on an order starts from its 'D' rows in Ref, or from the voucher when there are
// none, and falls by the payments set against it, the money taken at delivery and its quick bills.
// Order 7 has only a payment of 50 in Ref, so it owes 300 - 50 = 250.
TEST_F(Balances, ABillHasOneBalanceWhateverItIsAskedBy)
{
    // A quick bill raised on order 1, and one on a voucher that is no order.
    exec(
        QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, ItemID, BillSundryAmount) "
                       "VALUES (50, 'Quick Bill', 1, 120), (51, 'Quick Bill', 2, 5)"));
    // Bills of both books stand in Ref; the second book's payments in Ref1.
    exec(QStringLiteral(
        "INSERT INTO Ref (RefID, DC, RefAmount) VALUES (1, 'D', 500), (1, 'C', 200), "
        "(1, 'C', 300), (4, 'D', 0.3), (4, 'C', 0.1), (4, 'C', 0.2), (7, 'C', 50), (19, 'C', 50), "
        "(9, 'D', 80), (12, 'D', 70)"));
    // Order 4 belongs to the standard book, so the 99 set against it here must not count; its
    // balance stays 0.
    exec(QStringLiteral("INSERT INTO Ref1 (RefID, DC, RefAmount) VALUES (9, 'C', 30), "
                        "(9, 'C', 20), (4, 'C', 99)"));
    // Money taken as the pieces went home, posted on delivery bills naming the order in ON2,
    // in the order's book; a posting of the other book's type is not the order's.
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, AccountID, TranType, Amount, DC, ON2) VALUES "
                        "(60, 4, 'Receipt', 20, 'C', 12), (60, 4, 'Receipt', 5, 'C', 12), "
                        "(61, 4, 'My Receipt', 7, 'C', 12), (62, 1, 'My Receipt', 10, 'C', 9), "
                        "(63, 1, 'Receipt', 3, 'C', 9)"));
    // Order 12 comes to 70 - 20 - 5 = 45, passing over the 7 of type "My Receipt". Order 9 comes
    // to 80 - 30 - 20 - 10 = 20, passing over the 3 of type "Receipt"; the 80 is its bill
    // reference, not its voucher total, which happens to be 20 as well.
    const struct
    {
        const char *what;
        std::optional<Money> got;
        Money expected;
    } cases[] = {
        {"order less the receipts set against it and its quick bill", OrderBalanceDue(1), -120},
        {"paid in full, in awkward amounts", BillRefBalance(4), 0},
        {"payments only", BillRefBalance(19), -50},
        {"no rows", BillRefBalance(8), 0},
        {"no such voucher", OrderBalanceDue(99), 0},
        // An order that entered no bill reference owes what it left unpaid at booking.
        {"no bill reference", OrderBalanceDue(3), 80},
        {"no bill reference, less a payment set against it", OrderBalanceDue(7), 250},
        {"quick bill on a voucher that is no order", OrderBalanceDue(2), -5},
        {"less the money taken at its deliveries", OrderBalanceDue(12), 45},
        {"the same as its bill reference", BillRefBalance(12), 45},
        {"second book: paid through Ref1 and at delivery", BillRef1Balance(9), 20},
        {"second book, asked as the order", OrderBalanceDue(9), 20},
        {"second book, asked as a bill reference", BillRefBalance(9), 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.got.has_value());
        EXPECT_EQ(*c.got, c.expected);
        if (c.got->isZero()) {
            EXPECT_EQ(c.got->toBalance(), QStringLiteral("0.00 Dr."));
        }
    }
}

// Two kinds of failure are tried: a customer whose balance cannot be worked out, and a database
// that is closed. Both give an empty optional, which callers must tell apart from a balance of
// zero.
TEST_F(Balances, ErrorsShowTheirBoxAndGiveNoValue)
{
    // Set up before the first failing call so that it records the boxes the calls below show.
    test::DialogScript dialogs;
    // The standard book of a customer without an Account row cannot be told.
    EXPECT_FALSE(CustomerBalanceAsOn(4, QDate(), false).has_value());
    EXPECT_FALSE(CustomerBalanceBeforeVoucher(4, 100).has_value());
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error No. : 3021\n")));
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(
        QStringLiteral("\n\nIf you continuously experience such errors then please contact your "
                       "Program vendor.")));
    EXPECT_EQ(dialogs.shown[0].icon, ui::Icon::None);

    // From here the queries themselves fail, so nothing that needs the company's data can follow
    // in this test.
    CloseCompanyDatabase();
    EXPECT_FALSE(OrdersBetween(1, day(4, 1), day(4, 30), false).has_value());
    EXPECT_EQ(dialogs.shown.last().icon, ui::Icon::Information);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
    // This function's box opens with "Info No." where the one before opened with "Error No.", so
    // the two texts are checked separately.
    EXPECT_FALSE(BillRef1Balance(9).has_value());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : ")));
    // Four failing calls, four boxes: each failure is reported once.
    EXPECT_EQ(dialogs.count(), 4);
}
