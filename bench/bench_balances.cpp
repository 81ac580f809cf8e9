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

#include "support/BenchCompany.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Customers = 2000;
constexpr int Orders = 100000;
constexpr int Receipts = 50000;
const QDate FirstDay(2024, 4, 1);

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        fill();
    }

    // Orders and receipts spread over a year and over the customers, second-book ones
    // among them, with the advance of each order posted as an order line as the order
    // forms do.
    void fill()
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c)
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) "
                                     "VALUES (?, ?, ?, ?)"),
                      {c, QStringLiteral("Customer %1").arg(c), c % 7 * 10.0,
                       c % 2 ? QStringLiteral("D") : QStringLiteral("C")});
        qint64 id = 0;
        for (int i = 0; i < Orders; ++i) {
            const qint64 customer = i % Customers + 1;
            const QDate date = FirstDay.addDays(i * 365 / Orders);
            const QString type =
                i % 10 == 0 ? QStringLiteral("My Order") : QStringLiteral("Order Form");
            ++id;
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                     "AccountID, TotalAmount) VALUES (?, ?, ?, ?, ?)"),
                      {id, type, date, customer, 150.0 + i % 300});
            d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                     "Amount, DC) VALUES (?, ?, ?, ?, ?, 'D')"),
                      {id, date, type, customer, 50.0});
            if (i % 2 == 1) {
                const QString receipt =
                    i % 20 == 1 ? QStringLiteral("My Receipt") : QStringLiteral("Receipt");
                ++id;
                d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                         "AccountID, AccountName, TotalAmount) "
                                         "VALUES (?, ?, ?, ?, 'x', ?)"),
                          {id, receipt, date, customer, 100.0});
                d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                         "Amount, DC) VALUES (?, ?, ?, ?, ?, 'C')"),
                          {id, date, receipt, customer, 100.0});
            }
        }
        tx.commit();
        static_assert(Orders / 2 == Receipts);
    }
};

Company &company()
{
    static Company c;
    return c;
}

const QDate AsOn = FirstDay.addDays(200);

// The least a balance reads: one indexed SUM over one customer's orders.
void BM_BareIndexedSum(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    qint64 customer = 0;
    for (auto _ : state) {
        customer = customer % Customers + 1;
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
        benchmark::DoNotOptimize(data::CustomerBalanceBeforeVoucher(customer, 120000));
    }
}
BENCHMARK(BM_CustomerBalanceBeforeVoucher)->Unit(benchmark::kMicrosecond);

// A statement's opening, movements and closing: four balances of one customer.
void BM_StatementFigures(benchmark::State &state)
{
    company();
    data::CustomerBalances balances(data::CompanyDb());
    const QDate from = FirstDay.addDays(90), to = FirstDay.addDays(180);
    qint64 customer = 0;
    for (auto _ : state) {
        customer = customer % Customers + 1;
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
    for (int r = 0; r < plan.recordCount(); ++r)
        std::fprintf(stderr, "plan: %s\n",
                     qPrintable(plan.at(r, QStringLiteral("detail")).toString()));
    benchmark::RunSpecifiedBenchmarks();
    data::CloseAllDatabases();
    return 0;
}
