// The next GST bill number on years of history: a delivery saved in a company of 1,000,000
// orders (support/HistoryCompany.h: 300 orders a day up to 31 March 2025, the bill numbers
// starting again at 1 each April, some years after a prefix), on a copy of its own. Each
// iteration saves one of 300 orders booked on the last day (untimed, through the order store),
// delivered whole, through the delivery store (the whole save, from its BEGIN to its commit)
// with the bill numbers restarted from a date a year or nine years back; then, as its floor, the
// next order saved alike with the option off (the number read without a date). Reported: the save's
// time, "off ms" (the floor) and "x off".
//
// Choose the size with --benchmark_filter, e.g. "orders:100000/".
#include "data/Databases.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "orders/OrderFormPolicy.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int OpenOrders = 300;

// One company open at a time, with orders to deliver booked on the last day through the order
// store as the form books them (a garment at its default job and another pressed besides).
struct Shop
{
    explicit Shop(int orders) : company(orders, HistoryCompany::Opened::OwnCopy)
    {
        using namespace orders;
        db::Database &d = data::CompanyDb();
        const OrderFormPolicy &policy = discountBeforeTaxPolicy();
        const int items = int(history::historyItems().size());
        const qint64 firstNo =
            d.scalar(QStringLiteral("SELECT max(CAST(VchNo AS INTEGER)) FROM Voucher WHERE "
                                    "TransactionType = 'Order Form'"))
                .toLongLong() +
            1;
        db::Transaction tx(d);
        for (int i = 0; i < OpenOrders; ++i) {
            const qint64 customer = history::historyCustomer(company.shape, HistoryCompany::LastDay,
                                                             i % company.shape.ordersPerDay);
            OrderRecord o;
            o.transactionType = QStringLiteral("Order Form");
            o.date = HistoryCompany::LastDay;
            o.deliveryDate = HistoryCompany::LastDay.addDays(2);
            o.vchNo = QString::number(firstNo + i);
            o.accountId = customer;
            o.accountName = history::historyCustomerName(customer);
            o.lines << history::historyGarment(d, i % items, 2, {})
                    << history::historyGarment(d, (i + 5) % items, 1, {history::HistoryPressJob});
            policy.save(d, o, false);
            open << d.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType "
                                            "= 'Order Form' AND VchNo = ?"),
                             {o.vchNo})
                        .toLongLong();
        }
        tx.commit();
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

// The next open order with pieces in the shop, delivered whole on the last day; its time in
// seconds.
double deliverNext(benchmark::State &state, Shop &shop)
{
    delivery::DeliveryStore store(data::CompanyDb());
    delivery::DeliveryInput in;
    in.details.date = HistoryCompany::LastDay;
    while (in.lines.isEmpty()) {
        if (shop.next >= shop.open.size()) {
            state.SkipWithError("no open order left to deliver");
            return 0;
        }
        in.orderId = shop.open.at(shop.next++);
        for (const delivery::OrderLine &l : store.deliverableLines(in.orderId))
            if (l.balance > data::Money())
                in.lines << delivery::LineDelivery{l.transactionId,
                                                   delivery::generalNumber(l.balance)};
    }
    QElapsedTimer timer;
    timer.start();
    try {
        store.save(in);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return 0;
    }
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
