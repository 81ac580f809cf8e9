// A stored order opened in its form and saved again, and a delivery bill opened in the delivery
// window and saved again with other remarks, in a company of years of history
// (support/HistoryCompany.h, a copy of its own: the bill changes at each save): what the clerk
// waits for between Update and the box, the opening read included.
#include "data/Databases.h"
#include "delivery/DeliveryStore.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "platform/db/Database.h"
#include "support/BenchRun.h"
#include "support/HistoryCompany.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

// The saves compare the rows read at the opening where the program keeps a digest of them.
#if __has_include("data/DocumentDigest.h")
#define SAVED_AGAIN_DIGEST 1
#endif

namespace {

std::unique_ptr<HistoryCompany> &savedAgainCompany(int orders)
{
    static int made = 0;
    static std::unique_ptr<HistoryCompany> c;
    if (made != orders) {
        c.reset();
        c = std::make_unique<HistoryCompany>(orders, HistoryCompany::Opened::OwnCopy);
        made = orders;
        // The copy on the disk before the first save: its writing back would go on beside
        // the saves' syncs and time the disk rather than the save.
        ::sync();
    }
    return c;
}

qint64 latestOf(const char *type)
{
    return data::CompanyDb()
        .scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE TransactionType = ?"),
                {QLatin1String(type)})
        .toLongLong();
}

void BM_OrderOpenedThenSavedAgain(benchmark::State &state)
{
    savedAgainCompany(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    const qint64 order = latestOf("Order Form");
    const db::Recordset marks =
        d.query(QStringLiteral("SELECT OT2, OT3 FROM Voucher WHERE VoucherID = ?"), {order});
    const orders::OrderFormPolicy *policy = orders::policyOfMarks(marks.value(0), marks.value(1));
    if (!policy) {
        state.SkipWithError("no order form stored");
        return;
    }
    int cur = 0, high = 0;
    for (const int op :
         {SQLITE_DBSTATUS_CACHE_MISS, SQLITE_DBSTATUS_CACHE_HIT, SQLITE_DBSTATUS_CACHE_WRITE})
        sqlite3_db_status(d.handle(), op, &cur, &high, 1);
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    for (auto _ : state) {
        const std::optional<orders::LoadedOrder> loaded = policy->load(d, order);
        benchmark::DoNotOptimize(policy->save(d, QString(), loaded->record, false));
    }
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    // The thread's own time in the program and in the system (its syncs and reads of the
    // file), and how often it waited.
    state.counters["user ms"] = benchmark::Counter(ms(after.ru_utime) - ms(before.ru_utime),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["sys ms"] = benchmark::Counter(ms(after.ru_stime) - ms(before.ru_stime),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["waits"] = benchmark::Counter(double(after.ru_nvcsw - before.ru_nvcsw),
                                                 benchmark::Counter::kAvgIterations);
    for (const auto &[op, name] : {std::pair{SQLITE_DBSTATUS_CACHE_MISS, "misses"},
                                   std::pair{SQLITE_DBSTATUS_CACHE_HIT, "hits"},
                                   std::pair{SQLITE_DBSTATUS_CACHE_WRITE, "pages written"}}) {
        sqlite3_db_status(d.handle(), op, &cur, &high, 0);
        state.counters[name] = benchmark::Counter(cur, benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_OrderOpenedThenSavedAgain)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BillOpenedThenSavedAgain(benchmark::State &state)
{
    savedAgainCompany(int(state.range(0)));
    delivery::DeliveryStore store(data::CompanyDb());
    const qint64 bill = latestOf("Sale");
    static int n = 0; // each run of the benchmark saves other remarks again
    for (auto _ : state) {
        const delivery::LoadedDelivery loaded = store.load(bill);
        delivery::DeliveryInput in;
        in.orderId = loaded.orderId;
        in.billId = loaded.billId;
        in.openedOrder = {loaded.order.transactionType, loaded.order.vchNo};
        in.openedBill = {QStringLiteral("Sale"), loaded.billNo};
        in.secondBook = loaded.secondBook;
        in.details = loaded.details;
        in.details.remarks = QStringLiteral("Saved again %1").arg(++n);
        for (int i = 0; i < loaded.lines.size(); ++i)
            if (loaded.ticked.value(i))
                in.lines << delivery::LineDelivery{loaded.lines.at(i).transactionId, QString()};
#ifdef SAVED_AGAIN_DIGEST
        in.openedBill.digest = loaded.billDigest;
        QByteArray digest;
        benchmark::DoNotOptimize(store.save(QString(), in, &digest));
#else
        benchmark::DoNotOptimize(store.save(QString(), in));
#endif
    }
}
BENCHMARK(BM_BillOpenedThenSavedAgain)
    ->Arg(100000)
    ->Arg(1000000)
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
