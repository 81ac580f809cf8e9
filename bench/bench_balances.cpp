// A customer's balance in a busy company (100,000 orders, 50,000 receipts), next to the
// bare indexed SUM that is the least any balance has to read.
#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/BenchRun.h"
#include "support/BusyCompany.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using Company = BusyCompany;
constexpr int Customers = Company::Customers;
const QDate FirstDay = Company::FirstDay;

// Built on the first call and kept until the program ends, so every benchmark here reads the same
// data. main makes that first call, which keeps the building out of the timed loops.
Company &company()
{
    static Company c;
    return c;
}

// Uses FirstDay, so it must stay below it: constants at this level are initialised in the order
// they are written.
const QDate AsOn = FirstDay.addDays(200);

// The least a balance reads: one indexed SUM over one customer's orders.
void BM_BareIndexedSum(benchmark::State &state)
{
    // Called only to be sure the company exists before its database is asked for; the returned
    // reference is not needed.
    company();
    db::Database &d = data::CompanyDb();
    qint64 customer = 0;
    for (auto _ : state) {
        // Steps through the customers 1 to Customers and round again: 0 gives 1, and Customers %
        // Customers + 1 gives 1, so the number is never 0 or past the last. The queries are thus
        // spread over the customers instead of repeating one.
        customer = customer % Customers + 1;
        // The sum is used nowhere else, so it is handed to DoNotOptimize to keep the compiler from
        // dropping it. TOTAL gives 0.0, not NULL, for a customer with no matching orders, and the
        // strict < leaves out orders dated AsOn itself.
        benchmark::DoNotOptimize(
            d.scalar(QStringLiteral("SELECT TOTAL(TotalAmount) FROM Voucher WHERE AccountID = ? "
                                    "AND TransactionType = 'Order Form' AND Date < ?"),
                     {customer, AsOn}));
    }
}
BENCHMARK(BM_BareIndexedSum)->Unit(benchmark::kMicrosecond);

// The full balance as on a day: opening balance, orders and receipts.
void BM_CustomerBalanceAsOn(benchmark::State &state)
{
    company();
    qint64 customer = 0;
    for (auto _ : state) {
        customer = customer % Customers + 1;
        benchmark::DoNotOptimize(data::CustomerBalanceAsOn(customer, AsOn, false));
    }
}
BENCHMARK(BM_CustomerBalanceAsOn)->Unit(benchmark::kMicrosecond);

// No day is passed, unlike the case above, so the two figures show what the limit by date costs or
// saves.
void BM_CustomerBalanceWholeHistory(benchmark::State &state)
{
    company();
    qint64 customer = 0;
    for (auto _ : state) {
        customer = customer % Customers + 1;
        benchmark::DoNotOptimize(data::CustomerBalance(customer));
    }
}
BENCHMARK(BM_CustomerBalanceWholeHistory)->Unit(benchmark::kMicrosecond);

void BM_CustomerBalanceBeforeVoucher(benchmark::State &state)
{
    company();
    qint64 customer = 0;
    for (auto _ : state) {
        customer = customer % Customers + 1;
        // The limit is a voucher number rather than a day, and the same one for each customer, so
        // passes differ only in the customer.
        benchmark::DoNotOptimize(data::CustomerBalanceBeforeVoucher(customer, 120000));
    }
}
BENCHMARK(BM_CustomerBalanceBeforeVoucher)->Unit(benchmark::kMicrosecond);

// A statement's opening, movements and closing: four balances of one customer.
void BM_StatementFigures(benchmark::State &state)
{
    company();
    // Made once outside the loop, so its construction is not in the figure and one object serves
    // all passes.
    data::CustomerBalances balances(data::CompanyDb());
    const QDate from = FirstDay.addDays(90), to = FirstDay.addDays(180);
    qint64 customer = 0;
    for (auto _ : state) {
        customer = customer % Customers + 1;
        // One pass makes all four calls, so the reported time is their sum, not the time of one
        // balance.
        benchmark::DoNotOptimize(balances.before(customer, from, false));
        benchmark::DoNotOptimize(balances.ordersBetween(customer, from, to, false));
        benchmark::DoNotOptimize(balances.receiptsBetween(customer, from, to, false));
        benchmark::DoNotOptimize(balances.asOn(customer, to, false));
    }
}
BENCHMARK(BM_StatementFigures)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    company();
    // Show which indexes the balance statement reads, beside the figures.
    const db::Recordset plan = data::CompanyDb().query(
        QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT (SELECT TOTAL(TotalAmount) FROM Voucher WHERE "
            "AccountID = ?1 AND TransactionType IN ('Order Form') AND Date < ?2), "
            "(SELECT TOTAL(Amount) FROM Tran WHERE AccountID = ?1 AND TranType IN "
            "('Combined Receipt', 'Receipt') AND Date < ?2), (SELECT TOTAL(TotalAmount) FROM "
            "Voucher WHERE AccountID = ?1 AND TransactionType IN ('Order Form') AND +VoucherID < "
            "?2), (SELECT TOTAL(Amount) FROM Tran WHERE AccountID = ?1 AND TranType IN ('Combined "
            "Receipt', 'Receipt') AND VoucherID < ?2), (SELECT CASE WHEN DC = 'D' THEN "
            "IFNULL(OpBal, 0) ELSE -IFNULL(OpBal, 0) END FROM Account WHERE AccountID = ?1)"),
        {1, AsOn});
    // Goes to stderr, so the plan stays apart from whatever is written to stdout.
    for (int r = 0; r < plan.recordCount(); ++r)
        std::fprintf(stderr, "plan: %s\n",
                     qPrintable(plan.at(r, QStringLiteral("detail")).toString()));
    const int result = runBenchmarks();
    // The result is held so the databases can be closed before main returns; the static company is
    // destroyed only after that.
    data::CloseAllDatabases();
    return result;
}
