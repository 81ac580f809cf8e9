/*
 * Checks the account reports against one set of May postings for three customers, Asha, Ravi and
 * Zoë, with figures worked out by hand. The same postings are read as a balance list, as movements
 * over a period, as a statement, as a receipt register and as a ledger, so one changed amount in
 * the fixture shifts the expected values of several tests. One test holds three of these views to
 * the same closing balance, and the last one checks how reports of a period treat its two dates.
 */
#include "ReportsFixture.h"

#include "delivery/DeliveryBook.h"
#include "delivery/PendingReport.h"
#include "platform/core/Refusal.h"
#include "reports/AccountReports.h"
#include "reports/OrderReports.h"
#include "reports/ReportTexts.h"

#include <functional>
#include <utility>
#include <vector>

using namespace reports;
using data::Money;

namespace {

// Turns the rows into one text each, such as "Asha Rao 300.00 Dr.", so that a single comparison
// covers names, amounts, sides and order.
QStringList balanceLines(const BalanceReport &report)
{
    QStringList out;
    for (const BalanceRow &r : report.rows)
        out << r.account.name + QStringLiteral(" ") + balanceText(r.balance);
    return out;
}

// Runs fillMay after the base set-up and before each test body, so the tests share the same
// figures and none depends on what another has done.
class AccountReports : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        fillMay();
    }
};

} // namespace

TEST_F(AccountReports, BalanceReportListsTheChosenSideOfEachBook)
{
    // The cases lean on each other: on 30 April Ravi is 50 in credit and shows as payable, while
    // by 31 May he owes 104 and has changed sides. Both books together give Zoë 118 + 40 = 158,
    // which lifts the total from 522 to 562. A credit total is negative, and a side without rows
    // totals 0.
    struct Case
    {
        QDate asOn;
        Book book;
        Side side;
        QString search;
        QStringList rows;
        QString total;
    } cases[] = {
        {may(31),
         Book::Standard,
         Side::Receivable,
         {},
         {"Asha Rao 300.00 Dr.", "Ravi & Sons 100% 104.00 Dr.", "Zoë D'Souza 🙂 118.00 Dr."},
         "522"},
        {QDate(2024, 4, 30),
         Book::Standard,
         Side::Receivable,
         {},
         {"Asha Rao 100.00 Dr.", "Zoë D'Souza 🙂 118.00 Dr."},
         "218"},
        {QDate(2024, 4, 30),
         Book::Standard,
         Side::Payable,
         {},
         {"Ravi & Sons 100% 50.00 Cr."},
         "-50"},
        {may(31), Book::Standard, Side::Payable, {}, {}, "0"},
        {may(31), Book::Second, Side::Receivable, {}, {"Zoë D'Souza 🙂 40.00 Dr."}, "40"},
        {may(31),
         Book::Both,
         Side::Receivable,
         {},
         {"Asha Rao 300.00 Dr.", "Ravi & Sons 100% 104.00 Dr.", "Zoë D'Souza 🙂 158.00 Dr."},
         "562"},
        // Any case, the shop's wildcards, and quotes and % as they stand.
        {may(31),
         Book::Standard,
         Side::Receivable,
         "zoË d'",
         {"Zoë D'Souza 🙂 118.00 Dr."},
         "118"},
        {may(31),
         Book::Standard,
         Side::Receivable,
         "ravi & sons 100%",
         {"Ravi & Sons 100% 104.00 Dr."},
         "104"},
        {may(31), Book::Standard, Side::Receivable, "?s*r", {"Asha Rao 300.00 Dr."}, "300"},
        {may(31), Book::Standard, Side::Receivable, "r%", {}, "0"},
    };
    // The last search, "r%", has to find nobody: were % a wildcard, it would find Ravi. In "?s*r"
    // the ? stands for one character and the * for a run of them, and the text may go on after the
    // match, as "Asha Rao" does after its R.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search.toStdString() + " " + c.asOn.toString().toStdString());
        // The total is compared through toText, which gives "522" where toFixed gives "522.00".
        const BalanceReport report = balanceReport(db(), c.search, c.asOn, c.book, c.side);
        EXPECT_EQ(balanceLines(report), c.rows);
        EXPECT_EQ(report.total.toText(), c.total);
    }
}

TEST_F(AccountReports, BalanceDetailsMoveFromTheOpeningToTheClosingBalance)
{
    const BalanceDetails d =
        balanceDetails(db(), QString(), may(1), may(31), Book::Standard, Side::Receivable);
    QStringList rows;
    for (const BalanceDetailRow &r : d.rows) {
        rows << QStringLiteral("%1 | %2 | %3 | %4 | %5")
                    .arg(r.account.name, balanceText(r.opening), r.orders.toFixed(),
                         r.receipts.toFixed(), balanceText(r.closing));
        // Balances are signed, with credit below zero, so one formula serves both sides. For Ravi
        // it is -50 + 354 - 200 = 104, a credit opening that ends as a debit.
        EXPECT_EQ(r.closing, r.opening + r.orders - r.receipts);
    }
    EXPECT_EQ(rows, QStringList({"Asha Rao | 100.00 Dr. | 400.00 | 200.00 | 300.00 Dr.",
                                 "Ravi & Sons 100% | 50.00 Cr. | 354.00 | 200.00 | 104.00 Dr.",
                                 "Zoë D'Souza 🙂 | 118.00 Dr. | 0.00 | 0.00 | 118.00 Dr."}));
    // The totals net the signs of the rows: 100 - 50 + 118 = 168 to open, and 168 + 754 - 400 =
    // 522 to close, the same total the balance report gives for 31 May.
    EXPECT_EQ(d.opening.toFixed(), QStringLiteral("168.00"));
    EXPECT_EQ(d.orders.toFixed(), QStringLiteral("754.00"));
    EXPECT_EQ(d.receipts.toFixed(), QStringLiteral("400.00"));
    EXPECT_EQ(d.closing.toFixed(), QStringLiteral("522.00"));

    // The side is the closing balance's: Ravi stood in credit on the first day only.
    EXPECT_TRUE(balanceDetails(db(), QString(), may(1), may(31), Book::Standard, Side::Payable)
                    .rows.isEmpty());
    const BalanceDetails second =
        balanceDetails(db(), QString(), may(1), may(31), Book::Second, Side::Receivable);
    // ASSERT ends the test here if the row is missing, since the next lines index into the list.
    ASSERT_EQ(second.rows.size(), 1);
    EXPECT_EQ(second.rows[0].orders.toFixed(), QStringLiteral("100.00"));
    EXPECT_EQ(second.rows[0].receipts.toFixed(), QStringLiteral("60.00"));
}

TEST_F(AccountReports, StatementSetsTheOrdersBesideTheReceiptPostings)
{
    const Statement s = customerStatement(db(), asha, may(1), may(31), Book::Standard);
    ASSERT_EQ(s.orders.size(), 2);
    const StatementOrder &o = s.orders[0];
    EXPECT_EQ(o.voucherId, order1);
    EXPECT_EQ(o.vchNo, QStringLiteral("1"));
    EXPECT_EQ(o.items.toText(), QStringLiteral("2"));
    // An order enters the statement with what its advance left open, 354 - 54 = 300. The advance
    // is therefore not listed again among the receipts, which would count it twice.
    EXPECT_EQ(o.net.toFixed(), QStringLiteral("354.00"));
    EXPECT_EQ(o.advance.toFixed(), QStringLiteral("54.00"));
    EXPECT_EQ(o.balance.toFixed(), QStringLiteral("300.00"));
    QStringList receipts;
    for (const StatementReceipt &r : s.receipts)
        receipts << r.date.toString(QStringLiteral("dd")) + QLatin1Char(' ') + r.narration +
                        QLatin1Char(' ') + r.amount.toFixed();
    // A discount given on delivery is a line of its own and counts as received: 100 + 50 + 10 + 40
    // = 200.
    EXPECT_EQ(receipts, QStringList({"05 Delivery 100.00", "06 Delivery 50.00",
                                     "06 Discount on Delivery 10.00", "12 cash 40.00"}));
    EXPECT_EQ(s.opening.toFixed(), QStringLiteral("100.00"));
    EXPECT_EQ(s.items.toFixed(), QStringLiteral("3.00"));
    // The balance here is the sum of the orders' open amounts, 300 + 100, without the opening. The
    // closing brings all three together: 100 + 400 - 200 = 300.
    EXPECT_EQ(s.balance.toFixed(), QStringLiteral("400.00"));
    EXPECT_EQ(s.received.toFixed(), QStringLiteral("200.00"));
    EXPECT_EQ(balanceText(s.closing), QStringLiteral("300.00 Dr."));

    // Both books: the second book's order and receipt join, and its balance adds in.
    const Statement full = customerStatement(db(), zoe, may(1), may(31), Book::Both);
    ASSERT_EQ(full.orders.size(), 1);
    EXPECT_EQ(full.orders[0].voucherId, myOrder);
    ASSERT_EQ(full.receipts.size(), 1);
    // The opening 118 is from the standard book. The second book adds an order of 100 and a
    // receipt of 60, so the closing is 118 + 100 - 60 = 158.
    EXPECT_EQ(full.opening.toFixed(), QStringLiteral("118.00"));
    EXPECT_EQ(balanceText(full.closing), QStringLiteral("158.00 Dr."));
}

TEST_F(AccountReports, ReceiptRegisterListsTheBooksReceiptsByDate)
{
    // The register yields only voucher ids, in list order, and receiptRows then reads the rows for
    // them. Comparing the joined texts checks both steps, including that the order survives the
    // second one.
    const auto customers = [this](const QVector<qint64> &ids) {
        QStringList out;
        for (const ReceiptRow &r : receiptRows(db(), ids))
            out << r.customer + QLatin1Char(' ') + r.amount.toFixed() + QLatin1Char(' ') +
                       r.remarks;
        return out;
    };
    // The deleted receipt is gone, and the delivery bills are no receipts.
    EXPECT_EQ(customers(receiptRegister(db(), may(1), may(31), Book::Standard, QString())),
              QStringList({"Ravi & Sons 100% 200.00 cash", "Asha Rao 40.00 cash"}));
    EXPECT_EQ(customers(receiptRegister(db(), may(1), may(31), Book::Standard, "ASHA")),
              QStringList({"Asha Rao 40.00 cash"}));
    EXPECT_EQ(customers(receiptRegister(db(), may(1), may(31), Book::Second, QString())),
              QStringList({"Zoë D'Souza 🙂 60.00 upi"}));
    // Asha's receipt is dated the 12th, so a period ending on the 11th must leave it out.
    EXPECT_TRUE(receiptRegister(db(), may(9), may(11), Book::Standard, QString()).isEmpty());
}

TEST_F(AccountReports, LedgerRunsFromTheOpeningBalanceThroughThePostings)
{
    // Each entry carries the balance after it, starting from the opening 100: 400, 300, 250, 240,
    // 340, 300. Two postings of the same day keep their order, the delivery payment of 50 before
    // its discount of 10; swapping them would change the balance in between.
    const Ledger l = ledger(db(), asha, may(1), may(31));
    QStringList rows;
    for (const LedgerEntry &e : l.entries)
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(e.date.toString(QStringLiteral("dd")), e.type,
                         e.debit ? QStringLiteral("Dr") : QStringLiteral("Cr"), e.amount.toFixed(),
                         balanceText(e.balance, true));
    EXPECT_EQ(rows, QStringList(
                        {"01 Order Form Dr 300.00 400.00 Dr.", "05 Receipt Cr 100.00 300.00 Dr.",
                         "06 Receipt Cr 50.00 250.00 Dr.", "06 Receipt Cr 10.00 240.00 Dr.",
                         "10 Order Form Dr 100.00 340.00 Dr.", "12 Receipt Cr 40.00 300.00 Dr."}));
    EXPECT_EQ(l.entries[0].voucherId, order1);
    EXPECT_EQ(l.entries[1].narration, QStringLiteral("Bill No. 1")); // the delivery bill
    EXPECT_EQ(l.totalDr.toFixed(), QStringLiteral("500.00"));        // the opening 100 Dr. included
    // The totals differ by the closing balance, 500 - 200 = 300, which works only because the
    // opening is counted in one of them.
    EXPECT_EQ(l.totalCr.toFixed(), QStringLiteral("200.00"));
    EXPECT_EQ(balanceText(l.closing, true), QStringLiteral("300.00 Dr."));

    // An opening balance on the credit side starts the credits.
    const Ledger ravis = ledger(db(), ravi, may(1), may(1));
    // With no postings on that day, the 50 in the credit total can only be the opening balance.
    EXPECT_TRUE(ravis.entries.isEmpty());
    EXPECT_EQ(ravis.totalCr.toFixed(), QStringLiteral("50.00"));
    EXPECT_EQ(balanceText(ravis.closing, true), QStringLiteral("50.00 Cr."));

    QStringList names;
    for (const PickAccount &a : ledgerAccounts(db(), QString()))
        names << a.name;
    EXPECT_EQ(names, QStringList({"Asha Rao", "Ravi & Sons 100%", "Zoë D'Souza 🙂"}));
    // The search has to fold case beyond plain ASCII letters, so that Ë finds ë.
    ASSERT_EQ(ledgerAccounts(db(), QStringLiteral("ZOË")).size(), 1);
}

TEST_F(AccountReports, StatementLedgerAndBalanceReportEndAtTheSameBalance)
{
    // The periods vary both ends: the whole month, a stretch that begins after the first order,
    // one that begins in April, and a single day that has a receipt. Moving the start may shift
    // amounts between the opening and the movements but must not change the closing.
    const struct
    {
        QDate from, to;
    } periods[] = {
        {may(1), may(31)}, {may(3), may(9)}, {QDate(2024, 4, 1), may(6)}, {may(12), may(12)}};
    for (const auto &p : periods) {
        // The balance report takes just the end date and lists one side at a time, so both sides
        // are fetched to find an account wherever its balance falls.
        const BalanceReport owed =
            balanceReport(db(), QString(), p.to, Book::Standard, Side::Receivable);
        const BalanceReport owing =
            balanceReport(db(), QString(), p.to, Book::Standard, Side::Payable);
        for (const qint64 account : {asha, ravi, zoe}) {
            SCOPED_TRACE(QStringLiteral("%1 to %2, account %3")
                             .arg(p.from.toString(), p.to.toString())
                             .arg(account)
                             .toStdString());
            const Money statement =
                customerStatement(db(), account, p.from, p.to, Book::Standard).closing;
            EXPECT_EQ(ledger(db(), account, p.from, p.to).closing, statement);
            // An account found on neither side keeps the default Money, which then has to equal
            // the statement's closing, so a balance missing from both lists shows up as a
            // mismatch.
            Money listed;
            for (const BalanceRow &r : owed.rows + owing.rows)
                if (r.account.accountId == account)
                    listed = r.balance;
            EXPECT_EQ(listed, statement);
        }
    }
}

TEST(LedgerNarration, NamesTheBillOrTheRemark)
{
    // A bill number wins over the voucher number and the remark, as in "Bill No. 12", where the
    // voucher is A3. The word "Dated:" stays, with its trailing space, even when the bill has no
    // date. A sale without a bill number falls back to its voucher number, and an order form shows
    // its remark, or nothing if that is empty.
    const struct
    {
        const char *type, *billNo, *billDate, *vchNo, *remark, *expected;
    } cases[] = {
        {"Receipt", "7", "", "7", "cash", "Bill No. 7 Dated: "},
        {"Sale", "12", "01-05-2024", "A3", "Delivery", "Bill No. 12 Dated: 01-05-2024"},
        {"Sale", "", "", "A3", "Delivery", "Bill No. A3"},
        {"Order Form", "", "", "9", "Zoë's saree", "Zoë's saree"},
        {"Order Form", "", "", "9", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ledgerNarration(QString::fromUtf8(c.type), QString::fromUtf8(c.billNo),
                                  QString::fromUtf8(c.billDate), QString::fromUtf8(c.vchNo),
                                  QString::fromUtf8(c.remark)),
                  QString::fromUtf8(c.expected));
}

TEST_F(AccountReports, EveryReportOfAPeriodRefusesAFromAfterItsTo)
{
    // A reversed period gives no figures at all: each report refuses it before it reads.
    const auto reports = [&](const QDate &from, const QDate &to) {
        RegisterSearch reg;
        reg.from = from;
        reg.to = to;
        OrderListSearch list;
        list.from = from;
        list.to = to;
        JobSearch jobs;
        jobs.from = from;
        jobs.to = to;
        delivery::DeliveryBookSearch book;
        book.from = from;
        book.to = to;
        return std::vector<std::pair<const char *, std::function<void()>>>{
            {"balance details",
             [=, this] { balanceDetails(db(), {}, from, to, Book::Standard, Side::Receivable); }},
            {"statement", [=, this] { customerStatement(db(), asha, from, to, Book::Standard); }},
            {"receipt register", [=, this] { receiptRegister(db(), from, to, Book::Both, {}); }},
            {"ledger", [=, this] { ledger(db(), asha, from, to); }},
            {"order register", [=, this] { orderRegister(db(), reg); }},
            {"order list", [=, this] { orderList(db(), list); }},
            {"order details", [=, this] { orderDetails(db(), jobs); }},
            {"tax report", [=, this] { taxReport(db(), jobs); }},
            {"item summary",
             [=, this] { itemSummary(db(), from, to, Book::Standard, ItemFilter::All); }},
            {"day figures", [=, this] { dayFigures(db(), from, to, Book::Standard); }},
            {"delivery book", [=, this] { delivery::deliveryBook(db(), book); }},
            {"pending report",
             [=, this] { delivery::pendingReportIds(db(), false, from, to, {}, {}); }},
        };
    };
    for (const auto &[name, run] : reports(may(2), may(1))) {
        SCOPED_TRACE(name);
        try {
            run();
            // Reached only if the report returned normally. An exception of another type is not
            // caught here and would end the test before the remaining reports are tried.
            ADD_FAILURE() << "not refused";
        } catch (const platform::Refusal &r) {
            // The wording is compared exactly, so the reports listed above have to refuse with the
            // same sentence.
            EXPECT_EQ(r.text, QStringLiteral("The From date is after the To date."));
        }
    }
    // One day is a period like any other.
    for (const auto &[name, run] : reports(may(1), may(1))) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(run());
    }
}
