// Delivery in a busy company (100,000 orders of two garment lines with a job each, 500
// customers with 200 orders each, over a year): listing a customer's open orders with the
// deliverable lines, saving a delivery bill of 10 lines (the store alone, and the window's
// whole Done as the clerk waits for it, beside a bare transaction committed to disk alike),
// and the pending report of the year.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/PendingOrders.h"
#include "delivery/PendingReport.h"
#include "delivery/frmDeliveryGST.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include "support/BenchCompany.h"
#include "support/DeliveryDone.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int Customers = 500;
constexpr int Orders = 100000;
const QDate FirstDay(2024, 4, 1);
constexpr qint64 BigOrder = Orders + 1; // the order of 10 lines that the save bench delivers

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        fill();
    }

    void fill()
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c)
            d.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile1) "
                               "VALUES (?, ?, ?)"),
                {c, benchCustomerName(c), QStringLiteral("98%1").arg(c, 8, 10, QLatin1Char('0'))});
        qint64 transaction = 0;
        for (int i = 1; i <= Orders; ++i) {
            const qint64 customer = i % Customers + 1;
            const QDate date = FirstDay.addDays((i - 1) * 365 / Orders);
            insertOrder(i, date, customer);
            // Customer 1 keeps every order open; of the others, older orders are delivered.
            const bool open = customer == 1 || i > Orders * 9 / 10;
            insertOrderLine(i, ++transaction, date, customer, open ? 0 : 2);
            insertOrderLine(i, ++transaction, date, customer, open ? 0 : 2);
        }
        insertOrderToDeliver(BigOrder, transaction, FirstDay);
        tx.commit();
    }
};

Company &company()
{
    static Company c;
    return c;
}

// The delivery window's search for one customer: the open orders, the first page of the
// order list, and the deliverable lines of every open order.
void BM_CustomerDeliverableLines(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    delivery::DeliveryStore store(d);
    for (auto _ : state) {
        const QVector<qint64> ids = delivery::pendingOrderIds(
            d, false, QStringLiteral("Customer Name"), QStringLiteral("Customer 0001 "));
        benchmark::DoNotOptimize(store.orderSummaries(ids.mid(0, 20)));
        int lines = 0;
        for (qint64 id : ids)
            lines += int(store.deliverableLines(id).size());
        if (ids.size() != 200 || lines != 400)
            state.SkipWithError("unexpected open orders");
    }
}
BENCHMARK(BM_CustomerDeliverableLines)->Unit(benchmark::kMillisecond);

// The search alone.
void BM_CustomerOpenOrders(benchmark::State &state)
{
    company();
    for (auto _ : state)
        benchmark::DoNotOptimize(delivery::pendingOrderIds(data::CompanyDb(), false,
                                                           QStringLiteral("Customer Name"),
                                                           QStringLiteral("Customer 0001 ")));
}
BENCHMARK(BM_CustomerOpenOrders)->Unit(benchmark::kMillisecond);

// A scanned order number.
void BM_OrderNumberSearch(benchmark::State &state)
{
    company();
    for (auto _ : state)
        benchmark::DoNotOptimize(delivery::pendingOrderIds(
            data::CompanyDb(), false, QStringLiteral("Order No."), QStringLiteral("99500")));
}
BENCHMARK(BM_OrderNumberSearch)->Unit(benchmark::kMillisecond);

// One delivery bill of 10 lines with its postings and tax lines; undone between runs.
void BM_SaveDeliveryOf10Lines(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    delivery::DeliveryStore store(d);
    delivery::DeliveryInput in;
    in.orderId = BigOrder;
    in.details = {FirstDay, QStringLiteral("Customer"), QStringLiteral("98"),
                  {},       QStringLiteral("500"),      QStringLiteral("10"),
                  {}};
    for (const delivery::OrderLine &l : store.deliverableLines(BigOrder))
        in.lines << delivery::LineDelivery{l.transactionId, delivery::generalNumber(l.balance)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.save(QString(), in));
        state.PauseTiming();
        store.undo(QString(), BigOrder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDeliveryOf10Lines)->Unit(benchmark::kMillisecond);

// The delivery window's whole Done on the order of 10 lines (see timeDeliveryDone).
void BM_DeliveryWindowDoneOf10Lines(benchmark::State &state)
{
    company();
    timeDeliveryDone(state, BigOrder, FirstDay);
}
BENCHMARK(BM_DeliveryWindowDoneOf10Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pending report of the whole year, every order listed (the full display).
void BM_PendingReportOfAYear(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    delivery::DeliveryStore store(d);
    for (auto _ : state) {
        const QVector<qint64> ids = delivery::pendingReportIds(
            d, false, FirstDay, FirstDay.addYears(1).addDays(-1), QStringLiteral("Order No."), {});
        const QVector<delivery::OrderSummary> rows = store.orderSummaries(ids);
        benchmark::DoNotOptimize(delivery::pendingTotals(rows));
        if (rows.size() < Orders / 10)
            state.SkipWithError("unexpected pending orders");
    }
}
BENCHMARK(BM_PendingReportOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
