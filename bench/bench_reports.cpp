// The reports a clerk waits for in a busy company: the order register of a month of 10,000
// orders, the balance report of 10,000 customers over 100,000 orders, and the ledger of a
// customer with 2,000 postings; each the window's whole fill, beside the bare read of the
// rows it stands on. Each is warmed up first, so that the action and its floor both read a
// company whose pages the engine has already met.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/Grid.h"
#include "reports/frmLedger.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmOutstandingRecievable.h"

#include <QTreeWidget>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "support/BenchCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Three pairs of benchmarks share one seeded company, which the first of them to run builds
// through company() and the later ones reuse. In each pair a plain SQL read counts or sums the
// stored rows, then a real window is given its dates and its search or OK handler is run in the
// timed loop. The window benchmarks also report how many rows their list held, so that a fill that
// found too little shows up beside its time. The constants fix the shape of the data, and the
// figures in the queries and date ranges depend on them.
constexpr int Customers = 10000;
constexpr int Orders = 100000;       // over ten months: 10,000 a month
constexpr int LedgerPostings = 2000; // half orders, half receipts
const QDate FirstDay(2024, 4, 1);
const QDate RegisterMonth(2024, 8, 1);
// One past the customers the order loop deals to (1 to 10,000), so this account holds only the
// postings made for the ledger.
const qint64 LedgerCustomer = Customers + 1;

// Order 45,678 falls in month 4 and on day offset 45,678 % 28 = 10, which is 11 August 2024. The
// offset stops at 27, so no order spills into the next month, even in February.
QDate dayOfOrder(int i)
{
    return FirstDay.addMonths(i / (Orders / 10)).addDays(i % 28);
}

struct Company : BenchCompany
{
    // Opens and upgrades the database before the first insert, then writes over half a million
    // rows in one transaction, as committing them singly would make the setup far slower.
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        // Runs one past Customers to include the ledger's account. Customer 10 becomes CUSTOMER
        // 00010 with an opening balance of 10 % 7 * 10 = 30 on side C.
        for (int c = 1; c <= Customers + 1; ++c)
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC, "
                                     "City, Mobile1) VALUES (?, ?, ?, ?, 'Pune', ?)"),
                      {c, QStringLiteral("CUSTOMER %1").arg(c, 5, 10, QLatin1Char('0')),
                       c % 7 * 10.0, c % 2 ? QStringLiteral("D") : QStringLiteral("C"),
                       QStringLiteral("98%1").arg(c)});
        d.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES "
                                 "(1, 'SHIRT', 1), (2, 'SAREE', 2)"));
        // Both lambdas capture these counters by reference, so orders and receipts draw from one
        // run of voucher numbers and never share a VoucherID.
        qint64 voucher = 0, line = 0;
        const auto addOrder = [&](qint64 customer, const QDate &date) {
            ++voucher;
            const QString no = QString::number(voucher);
            // The totals agree with the two garment lines below: quantities 1 + 2 = 3, subtotals
            // 177 + 177 = 354, and 354 less the advance of 54 leaves 300.
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                     "DeliveryDate, VchNo, AccountID, AccountName, TotalQty, "
                                     "NetAmount, Advance, TotalAmount) VALUES (?, 'Order Form', "
                                     "?, ?, ?, ?, 'x', 3, 354, 54, 300)"),
                      {voucher, date, date.addDays(2), no, customer});
            // The advance goes to Tran under 'Order Form', so the floors that pick 'Receipt' rows
            // from Tran pass over it.
            d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                     "Amount, DC) VALUES (?, ?, 'Order Form', ?, 54, 'D')"),
                      {voucher, date, customer});
            for (int item = 1; item <= 2; ++item)
                d.execute(QStringLiteral(
                              "INSERT INTO [Transaction] (TransactionID, VoucherID, "
                              "TransactionType, Date, VchNo, AccountID, AccountName, ItemID, "
                              "ItemName, Colour, Remarks, Status, Qty, ON3, ON15, ON16, ON17, "
                              "BasicAmount, DiscountRate, DiscountAmt, Subtotal) VALUES (?, ?, "
                              "'Order Form', ?, ?, ?, 'x', ?, ?, 'BLUE', 'STARCH', 'Due', ?, "
                              "?, 0, 0, 0, 177, 0, 0, 177)"),
                          {++line, voucher, date, no, customer, item,
                           item == 1 ? QStringLiteral("SHIRT") : QStringLiteral("SAREE"), item,
                           item * item});
        };
        const auto addReceipt = [&](qint64 customer, const QDate &date) {
            ++voucher;
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                     "AccountID, AccountName, TotalAmount) VALUES (?, 'Receipt', "
                                     "?, ?, 'x', 100)"),
                      {voucher, date, customer});
            d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                     "Amount, DC, ShortNarration) VALUES (?, ?, 'Receipt', ?, "
                                     "100, 'C', 'cash')"),
                      {voucher, date, customer});
        };
        for (int i = 0; i < Orders; ++i) {
            addOrder(i % Customers + 1, dayOfOrder(i));
            // Customers is even, so an odd i always lands on an even-numbered customer: customer 2
            // gets ten orders and ten receipts, customer 1 ten orders and no receipt.
            if (i % 2)
                addReceipt(i % Customers + 1, dayOfOrder(i));
        }
        // The dates run from 1 April 2024 to 25 January 2025 and then repeat, an order and a
        // receipt on the same day each time.
        for (int i = 0; i < LedgerPostings / 2; ++i) {
            addOrder(LedgerCustomer, FirstDay.addDays(i % 300));
            addReceipt(LedgerCustomer, FirstDay.addDays(i % 300));
        }
        tx.commit();
    }
};

// The static is built on the first call only. The library may call a benchmark function several
// times to settle its iteration count, and this keeps the seeding from being repeated.
Company &company()
{
    static Company c;
    return c;
}

// The floor of the register: the month's garment lines of the book read bare.
void BM_BareMonthOfLines(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        int rows = 0;
        // The upper bound is exclusive, 1 September. The seeded August has 10,000 spread orders
        // and 93 of the ledger customer, two lines each: 20,186 rows.
        d.forEachRow(QStringLiteral("SELECT VoucherID, ItemName, Qty FROM [Transaction] "
                                    "WHERE TransactionType = 'Order Form' AND Date >= ? "
                                    "AND Date < ?"),
                     {RegisterMonth, RegisterMonth.addMonths(1)},
                     [&](const db::RowView &) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareMonthOfLines)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

// The register of the month, searched and shown in its grid.
void BM_OrderRegisterMonth(benchmark::State &state)
{
    company();
    // Built outside the loop, so opening the window is not timed; the passes search again in the
    // same window.
    frmOrderRegister w;
    w.dtpFromDate->setDate(RegisterMonth);
    // The window is given the last day itself, 31 August, where the bare query uses the day after.
    w.dtpToDate->setDate(RegisterMonth.addMonths(1).addDays(-1));
    for (auto _ : state)
        w.DoSearch();
    state.counters["lines"] = w.Grid->rowCount();
}
BENCHMARK(BM_OrderRegisterMonth)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

// The floor of the balance report: every order and receipt summed bare, by customer.
void BM_BareSumsByCustomer(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        // The sums stay apart and are not netted: customer 2 comes to 3,000 ordered and 1,000
        // received, while customer 1 appears only in the first result.
        benchmark::DoNotOptimize(
            d.queryIds(QStringLiteral("SELECT AccountID, TOTAL(TotalAmount) FROM Voucher "
                                      "WHERE TransactionType = 'Order Form' GROUP BY AccountID")));
        benchmark::DoNotOptimize(
            d.queryIds(QStringLiteral("SELECT AccountID, TOTAL(Amount) FROM Tran "
                                      "WHERE TranType = 'Receipt' GROUP BY AccountID")));
    }
}
BENCHMARK(BM_BareSumsByCustomer)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

// Every customer's balance as on the last day, listed.
void BM_BalanceReport(benchmark::State &state)
{
    company();
    frmOutstandingRecievable w;
    // 1 February 2025, after the last seeded posting in January, so the date cuts off none of
    // them.
    w.dtpToDate->setDate(FirstDay.addMonths(10));
    for (auto _ : state)
        w.cmdOK_Click();
    state.counters["customers"] = w.lv1->topLevelItemCount();
}
BENCHMARK(BM_BalanceReport)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

// The floor of the ledger: the customer's postings read bare.
void BM_BareLedgerPostings(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        int rows = 0;
        // UNION ALL matters: the dates repeat every 300 postings with the same amounts, and a
        // plain UNION would fold the 2,000 rows into 600.
        d.forEachRow(QStringLiteral("SELECT Date, Amount FROM Tran WHERE AccountID = ? AND "
                                    "TranType = 'Receipt' UNION ALL SELECT Date, TotalAmount "
                                    "FROM Voucher WHERE AccountID = ? AND TransactionType = "
                                    "'Order Form'"),
                     {LedgerCustomer, LedgerCustomer}, [&](const db::RowView &) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareLedgerPostings)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

// The ledger of that customer over the year, built and listed.
void BM_Ledger(benchmark::State &state)
{
    company();
    frmLedger w;
    w.txtAccountID->setText(QString::number(LedgerCustomer));
    w.dtpFromDate->setDate(FirstDay);
    // Ends on 31 March 2025, so the period takes in all the seeded postings of the account.
    w.dtpToDate->setDate(FirstDay.addYears(1).addDays(-1));
    for (auto _ : state)
        w.cmdOK_Click();
    state.counters["postings"] = w.lv1->topLevelItemCount();
}
BENCHMARK(BM_Ledger)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

} // namespace

// The BENCHMARK lines above have registered their functions during static initialization, before
// this runs.
int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
