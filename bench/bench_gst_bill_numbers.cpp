// The next GST bill number on years of history: a delivery saved in a company of 1,000,000
// orders (support/HistoryCompany.h: 300 orders a day up to 31 March 2025, the bill numbers
// starting again at 1 each April, some years after a prefix), on a copy of its own. Each
// iteration saves one of the orders booked on the last two days, delivered whole, through the
// delivery store (the whole save, from its BEGIN to its commit) with the bill numbers
// restarted from a date a year or nine years back; then, as its floor, the next order saved
// alike with the option off (the number read without a date). Reported: the save's time,
// "off ms" (the floor) and "x off".
//
// Choose the size with --benchmark_filter, e.g. "orders:100000/".
#include "data/Databases.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"

#include <QElapsedTimer>

#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One company open at a time, with the orders left to deliver, oldest first.
struct Shop
{
    explicit Shop(int orders) : company(orders, HistoryCompany::Opened::OwnCopy)
    {
        const db::Recordset rs = data::CompanyDb().query(
            QStringLiteral("SELECT DISTINCT VoucherID FROM [Transaction] WHERE TransactionType = "
                           "'Order Form' AND Date >= ? AND ON15 < Qty ORDER BY VoucherID"),
            {HistoryCompany::LastDay.addDays(-1)});
        for (int r = 0; r < rs.recordCount(); ++r)
            open << rs.at(r, QStringLiteral("VoucherID")).toLongLong();
    }

    HistoryCompany company;
    QVector<qint64> open;
    int next = 0;
};

Shop &shopOf(int orders)
{
    static std::unique_ptr<Shop> shop;
    if (!shop || shop->company.orders() !=
                     orders / HistoryCompany::OrdersPerDay * HistoryCompany::OrdersPerDay) {
        shop.reset();
        shop = std::make_unique<Shop>(orders);
    }
    return *shop;
}

void restartFrom(const QDate &from)
{
    db::Database &d = data::CompanyDb();
    data::ShopOptions options = data::loadShopOptions(d);
    options.ResetBillNumbers = from.isValid();
    options.ResetBillNumbersFrom = from;
    data::saveShopOptions(d, options);
}

// The next open order delivered whole on the last day; its time in seconds.
double deliverNext(benchmark::State &state, Shop &shop)
{
    if (shop.next >= shop.open.size()) {
        state.SkipWithError("no open order left to deliver");
        return 0;
    }
    delivery::DeliveryStore store(data::CompanyDb());
    delivery::DeliveryInput in;
    in.orderId = shop.open.at(shop.next++);
    in.details.date = HistoryCompany::LastDay;
    for (const delivery::OrderLine &l : store.deliverableLines(in.orderId))
        in.lines << delivery::LineDelivery{l.transactionId, delivery::generalNumber(l.balance)};
    QElapsedTimer timer;
    timer.start();
    store.save(in);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_DeliverySaveWithBillNumbersRestarted(benchmark::State &state)
{
    Shop &shop = shopOf(int(state.range(0)));
    const QDate from = HistoryCompany::LastDay.addYears(-int(state.range(1)));
    // Once untimed each, for the pages they read.
    restartFrom(from);
    deliverNext(state, shop);
    restartFrom({});
    deliverNext(state, shop);
    double total = 0, floors = 0;
    for (auto _ : state) {
        restartFrom(from);
        const double t = deliverNext(state, shop);
        restartFrom({});
        floors += deliverNext(state, shop);
        state.SetIterationTime(t);
        total += t;
    }
    restartFrom(from);
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["off ms"] = 1e3 * floors / n;
    state.counters["x off"] = floors > 0 ? total / floors : 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (const int orders : {100000, 1000000})
        for (const int years : {1, 9})
            benchmark::RegisterBenchmark("BM_DeliverySaveWithBillNumbersRestarted",
                                         BM_DeliverySaveWithBillNumbersRestarted)
                ->ArgNames({"orders", "years back"})
                ->Args({orders, years})
                ->Iterations(50)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return runWidgetBenchmarks(argc, argv);
}
