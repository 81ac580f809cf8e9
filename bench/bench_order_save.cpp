// Saving an order of 5 garment lines with 3 jobs each into a company of 10,000, of 100,000
// and of 1,000,000 orders, against one bare transaction with a single row, committed to disk
// alike; and proposing the first number of an empty book in a company of 100,000. The
// million is the kept company of years of history (support/HistoryCompany.h), saved into a
// copy of its own: booking it order by order here would take far longer than the runs.
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderStore.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"
#include "support/HistoryCompany.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orders;

namespace {

constexpr int CustomerCount = 2000;

OrderRecord order(qint64 &nextLine)
{
    OrderRecord o;
    o.transactionType = QStringLiteral("Order Form");
    o.date = QDate(2024, 6, 1);
    o.deliveryDate = QDate(2024, 6, 3);
    o.seriesId = 1;
    o.accountId = 1 + nextLine % CustomerCount;
    o.accountName = QStringLiteral("Customer");
    o.received = data::Money(100);
    for (int i = 0; i < 5; ++i) {
        GarmentLine g;
        g.transactionId = ++nextLine;
        g.qty = data::Money(2);
        g.itemId = 1;
        g.itemName = QStringLiteral("Shirt");
        g.colour = QStringLiteral("Blue");
        g.basicAmount = g.subtotal = data::Money(150);
        g.noOfTags = data::Money(2);
        for (int j = 1; j <= 3; ++j) {
            JobLine job;
            job.jobId = j;
            job.qty = job.rate = job.value = job.taxable = job.netAmount = data::Money(50);
            g.jobs.append(job);
        }
        o.lines.append(g);
    }
    return o;
}

// The orders' masters: jobs 1 to 3, item 1 and the first customers are the history's own;
// series 1 is added where the company lacks it.
constexpr int HistoryOrders = 1000000;

struct Company
{
    explicit Company(int orders)
    {
        if (orders == HistoryOrders) {
            history = std::make_unique<HistoryCompany>(orders, HistoryCompany::Opened::OwnCopy);
            db::Database &d = data::CompanyDb();
            d.execute(QStringLiteral("INSERT OR IGNORE INTO Series (SeriesID, SeriesName) VALUES "
                                     "(1, 'A')"));
            d.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS BareRow (n INTEGER)"));
            nextLine = d.scalar(QStringLiteral("SELECT IFNULL(max(TransactionID), 0) FROM "
                                               "\"Transaction\""))
                           .toLongLong();
            return;
        }
        folder = std::make_unique<BenchCompany>();
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        d.execute(QStringLiteral("INSERT INTO Job (JobID, JobName, OT3) VALUES (1, 'Wash', "
                                 "'9987'), (2, 'Press', '9987'), (3, 'Starch', '9987')"));
        // The series and item the orders name: the save refuses a master the file lacks.
        d.execute(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
        d.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, "
                                 "'Shirt', 2)"));
        d.execute(QStringLiteral("CREATE TABLE BareRow (n INTEGER)"));
        // The customers the orders are booked to: the save refuses one the master lacks.
        d.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < ?) INSERT INTO Account (AccountID, AccountName) "
                                 "SELECT i, 'Customer' FROM n"),
                  {CustomerCount});
        db::Transaction tx(d);
        for (int i = 0; i < orders; ++i) {
            OrderRecord o = order(nextLine);
            o.vchNo = QString::number(i + 1);
            saveOrder(d, QString(), discountBeforeTaxPolicy(), o);
        }
        tx.commit();
    }
    std::unique_ptr<HistoryCompany> history;
    std::unique_ptr<BenchCompany> folder;
    qint64 nextLine = 0;
};

std::unique_ptr<Company> &company(int orders)
{
    static int made = 0;
    static std::unique_ptr<Company> c;
    if (made != orders) {
        c.reset();
        data::CloseAllDatabases();
        c = std::make_unique<Company>(orders);
        made = orders;
    }
    return c;
}

void BM_OrderSave(benchmark::State &state)
{
    Company &c = *company(int(state.range(0)));
    for (auto _ : state)
        saveOrder(data::CompanyDb(), QString(), discountBeforeTaxPolicy(), order(c.nextLine), true);
}
BENCHMARK(BM_OrderSave)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(HistoryOrders)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first number of a book (or series) that has no order yet, among 100,000 orders of
// another: the proposal must not read the lines of the other book.
void BM_NextOrderNoEmptyBook(benchmark::State &state)
{
    company(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nextOrderNo(data::CompanyDb(), QStringLiteral("My Order"), 1));
}
BENCHMARK(BM_NextOrderNoEmptyBook)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BareTransaction(benchmark::State &state)
{
    company(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        db::Transaction tx(d);
        d.execute(QStringLiteral("INSERT INTO BareRow (n) VALUES (1)"));
        tx.commit();
    }
}
BENCHMARK(BM_BareTransaction)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
