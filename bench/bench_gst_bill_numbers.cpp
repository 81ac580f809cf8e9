// The next GST bill number on years of history, in each shape of numbering a shop reaches: a
// delivery saved in a company of 1,000,000 orders (support/HistoryCompany.h: 300 orders a day up
// to 31 March 2025, the bill numbers starting again at 1 each April, some years after a
// prefix), on a copy of its own. The shapes:
//   year end, N years back  the numbers as the history has them, restarted N years before the
//                           last day, the delivery on the last day;
//   prefixed year           the last year's bills (to 31 March 2025) "GST/24-25/0001" on,
//                           restarted 1 April 2024;
//   number typed far above  the last year's first bill typed "9000000", restarted 1 April 2024;
//   after the April move    the restart moved to 4 April 2025, the day after the last bill of
//                           the history (its last orders are delivered up to 3 April), the
//                           deliveries on that day: the first the year's first bill, then a new
//                           series;
//   running, then restart   every bill numbered on from the first day, never restarted, then a
//                           restart on 4 April 2025 and the deliveries on that day.
// Each iteration saves one order, delivered whole, through the delivery store (the whole save,
// from its BEGIN to its commit) with the restart on; then, as its floor, another with the option
// off (the number read without a date), dated before the restart wherever the shape's period
// would take its number in. The orders are booked untimed through the order store, 300 at a
// time as the run needs them. Reported: the save's time, "off ms" (the floor), "x off", and the
// lookup the delivery frame makes when it opens or its date changes (the options read, then the
// number): "lookup ms" warm, the mean of 20, and "cold lookup ms", the first after the company
// is opened again as the program opens it, with its file dropped from the system's cache;
// "next no", the number the shape leads to after the run (the mean over the repetitions, each
// of which delivers more).
//
// Choose the size with --benchmark_filter, e.g. "orders:1000000/"; run with repetitions
// (--benchmark_repetitions=3).
#include "data/Databases.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/GstBillNumber.h"
#include "orders/OrderFormPolicy.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include "support/ColdFile.h"
#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int OrdersAtOnce = 300;
const QDate LastApril(2024, 4, 1);
// The orders of the last days are delivered up to three days later: the new year's numbers
// start after its last bill.
const QDate AfterTheHistory = HistoryCompany::LastDay.addDays(4);
const QString TypedFarAbove = QStringLiteral("9000000");

enum class Shape { YearEnd, PrefixedYear, TypedFarAbove, AfterAprilMove, RunningThenRestart };
// How the bills of the copy are numbered.
enum class Numbering { AsMade, PrefixedYear, TypedFarAbove, Running };

Numbering numberingOf(Shape shape)
{
    switch (shape) {
    case Shape::PrefixedYear:
        return Numbering::PrefixedYear;
    case Shape::TypedFarAbove:
        return Numbering::TypedFarAbove;
    case Shape::RunningThenRestart:
        return Numbering::Running;
    default:
        return Numbering::AsMade;
    }
}

// One company open at a time, with orders to deliver booked through the order store as the form
// books them (a garment at its default job and another pressed besides): on the last day, and
// on the day before the last April for the floor of the shapes whose period would take in a
// bill of the last day.
struct Shop
{
    explicit Shop(int orders) : company(orders, HistoryCompany::Opened::OwnCopy) {}

    struct Pool
    {
        explicit Pool(const QDate &day) : booked(day) {}
        QDate booked;
        QVector<qint64> open;
        int next = 0;
    };

    void book(Pool &pool)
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
        for (int i = 0; i < OrdersAtOnce; ++i) {
            const qint64 customer = history::historyCustomer(company.shape, pool.booked,
                                                             i % company.shape.ordersPerDay);
            OrderRecord o;
            o.transactionType = QStringLiteral("Order Form");
            o.date = pool.booked;
            o.deliveryDate = pool.booked.addDays(2);
            o.vchNo = QString::number(firstNo + i);
            o.accountId = customer;
            o.accountName = history::historyCustomerName(customer);
            o.lines << history::historyGarment(d, i % items, 2, {})
                    << history::historyGarment(d, (i + 5) % items, 1, {history::HistoryPressJob});
            policy.save(d, QString(), o, false);
            pool.open << d.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE "
                                                 "TransactionType = 'Order Form' AND VchNo = ?"),
                                  {o.vchNo})
                             .toLongLong();
        }
        tx.commit();
    }

    HistoryCompany company;
    Pool lastDay{HistoryCompany::LastDay};
    Pool beforeLastApril{LastApril.addDays(-2)};
    Numbering numbering = Numbering::AsMade;
    QString typedOver; // the number the bill typed far above had
};

std::unique_ptr<Shop> shop;

// The GST bills from `from` to `to` in date order, numbered by `number` (SQL over Seq, the
// bill's place from 1).
void numberBillsInOrder(db::Database &d, const QDate &from, const QDate &to, const QString &number)
{
    db::Transaction tx(d);
    d.executeScript(QStringLiteral("CREATE TEMP TABLE BenchBillOrder (Seq INTEGER PRIMARY KEY, "
                                   "ID INTEGER);"));
    d.execute(QStringLiteral("INSERT INTO BenchBillOrder (ID) SELECT VoucherID FROM Voucher WHERE "
                             "TransactionType = 'Sale' AND TaxSystem = 'GST' AND Date >= ? AND "
                             "Date <= ? ORDER BY Date, VoucherID"),
              {from, to});
    d.executeScript(QStringLiteral("CREATE INDEX temp.ix_BenchBillOrder_ID ON BenchBillOrder "
                                   "(ID);"));
    d.execute(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = (SELECT %1 FROM BenchBillOrder "
                             "WHERE ID = Voucher.VoucherID) WHERE VoucherID IN (SELECT ID FROM "
                             "BenchBillOrder)")
                  .arg(number));
    d.executeScript(QStringLiteral("DROP TABLE BenchBillOrder;"));
    tx.commit();
}

// The last year's first bill.
qint64 lastYearsFirstBill(db::Database &d)
{
    return d
        .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale' AND "
                               "TaxSystem = 'GST' AND Date >= ? ORDER BY Date, VoucherID LIMIT 1"),
                {LastApril})
        .toLongLong();
}

// The copy's bills numbered as `numbering` asks (untimed). The history's own numbering comes
// back from the prefixed year and the number typed far above; from running numbers, only on
// a fresh copy.
Shop &shopOf(int orders, Numbering numbering)
{
    const int days = orders / HistoryCompany::OrdersPerDay * HistoryCompany::OrdersPerDay;
    if (shop && (shop->company.orders() != days ||
                 (shop->numbering == Numbering::Running && numbering != Numbering::Running)))
        shop.reset();
    if (!shop)
        shop = std::make_unique<Shop>(orders);
    if (shop->numbering == numbering)
        return *shop;
    db::Database &d = data::CompanyDb();
    // Only the bill's own number (Voucher) is read for the next one; the copies on its tax lines
    // are left as they were.
    if (shop->numbering == Numbering::PrefixedYear)
        numberBillsInOrder(d, LastApril, HistoryCompany::LastDay, QStringLiteral("Seq"));
    if (shop->numbering == Numbering::TypedFarAbove)
        d.execute(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = ? WHERE VoucherID = ?"),
                  {shop->typedOver, lastYearsFirstBill(d)});
    switch (numbering) {
    case Numbering::AsMade:
        break;
    case Numbering::PrefixedYear:
        numberBillsInOrder(d, LastApril, HistoryCompany::LastDay,
                           QStringLiteral("printf('GST/24-25/%04d', Seq)"));
        break;
    case Numbering::TypedFarAbove: {
        const qint64 bill = lastYearsFirstBill(d);
        shop->typedOver =
            d.scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"),
                     {bill})
                .toString();
        d.execute(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = ? WHERE VoucherID = ?"),
                  {TypedFarAbove, bill});
        break;
    }
    case Numbering::Running:
        // The bills on and after the restart (the new series an earlier shape delivered) stay.
        numberBillsInOrder(d, QDate(1900, 1, 1), AfterTheHistory.addDays(-1),
                           QStringLiteral("Seq"));
        break;
    }
    shop->numbering = numbering;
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

// The next open order of the pool, delivered whole on `day`; its time in seconds.
double deliverNext(benchmark::State &state, Shop::Pool &pool, const QDate &day)
{
    delivery::DeliveryStore store(data::CompanyDb());
    delivery::DeliveryInput in;
    in.details.date = day;
    while (in.lines.isEmpty()) {
        if (pool.next >= pool.open.size())
            shop->book(pool);
        in.orderId = pool.open.at(pool.next++);
        for (const delivery::OrderLine &l : store.deliverableLines(in.orderId))
            if (l.balance > data::Money())
                in.lines << delivery::LineDelivery{l.transactionId,
                                                   delivery::generalNumber(l.balance)};
    }
    QElapsedTimer timer;
    timer.start();
    try {
        store.save(QString(), in);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return 0;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// The delivery frame's lookup for a delivery dated `day`: the options, then the number.
double frameLookup(const QDate &day)
{
    QElapsedTimer timer;
    timer.start();
    db::Database &d = data::CompanyDb();
    benchmark::DoNotOptimize(delivery::nextGstBillNo(d, day, data::loadShopOptions(d)));
    return double(timer.nsecsElapsed()) / 1e9;
}

// The first lookup after the company is opened again as the program opens it (the file, then
// the check for an upgrade due), its file read from the disk.
double coldFrameLookup(benchmark::State &state, const QDate &day)
{
    const QString file = data::companyDatabaseFile();
    data::CloseCompanyDatabase();
    dropFromSystemCache(file);
    if (!data::OpenCompanyDatabase()) {
        state.SkipWithError("the company did not open again");
        return 0;
    }
    data::UpgradeCompanyDatabase();
    return frameLookup(day);
}

struct Run
{
    QDate restart;
    QDate day;        // the deliveries' day with the restart on
    bool floorBefore; // the floor's orders dated before the last April
};

Run runOf(Shape shape, int yearsBack)
{
    switch (shape) {
    case Shape::YearEnd:
        return {HistoryCompany::LastDay.addYears(-yearsBack), HistoryCompany::LastDay, false};
    case Shape::PrefixedYear:
    case Shape::TypedFarAbove:
        return {LastApril, HistoryCompany::LastDay, true};
    case Shape::AfterAprilMove:
    case Shape::RunningThenRestart:
        return {AfterTheHistory, AfterTheHistory, true};
    }
    return {};
}

// Args: orders, shape, years back (the year end's restart).
void BM_DeliverySaveWithBillNumbersRestarted(benchmark::State &state)
{
    const Shape shapeArg = Shape(state.range(1));
    Shop &s = shopOf(int(state.range(0)), numberingOf(shapeArg));
    const Run run = runOf(shapeArg, int(state.range(2)));
    Shop::Pool &floorPool = run.floorBefore ? s.beforeLastApril : s.lastDay;
    const QDate floorDay = run.floorBefore ? floorPool.booked.addDays(1) : run.day;
    const double cold = [&] {
        restartFrom(run.restart);
        return coldFrameLookup(state, run.day);
    }();
    // Once untimed each, for the pages they read.
    deliverNext(state, s.lastDay, run.day);
    restartFrom({});
    deliverNext(state, floorPool, floorDay);
    double total = 0, floors = 0;
    for (auto _ : state) {
        restartFrom(run.restart);
        const double t = deliverNext(state, s.lastDay, run.day);
        restartFrom({});
        floors += deliverNext(state, floorPool, floorDay);
        state.SetIterationTime(t);
        total += t;
    }
    restartFrom(run.restart);
    constexpr int Lookups = 20;
    double lookups = 0;
    for (int i = 0; i < Lookups; ++i)
        lookups += frameLookup(run.day);
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["off ms"] = 1e3 * floors / n;
    state.counters["x off"] = floors > 0 ? total / floors : 0;
    state.counters["lookup ms"] = 1e3 * lookups / Lookups;
    state.counters["cold lookup ms"] = 1e3 * cold;
    state.counters["next no"] = delivery::nextGstBillNo(data::CompanyDb(), run.day);
}

} // namespace

int main(int argc, char **argv)
{
    const struct
    {
        const char *name;
        Shape shape;
        int yearsBack;
    } shapes[] = {
        {"year end, a year back", Shape::YearEnd, 1},
        {"year end, nine years back", Shape::YearEnd, 9},
        {"prefixed year", Shape::PrefixedYear, 0},
        {"number typed far above", Shape::TypedFarAbove, 0},
        {"after the April move", Shape::AfterAprilMove, 0},
        {"running, then restart", Shape::RunningThenRestart, 0},
    };
    for (const int orders : {100000, 1000000})
        for (const auto &s : shapes)
            benchmark::RegisterBenchmark(
                ("BM_DeliverySaveWithBillNumbersRestarted/" + std::string(s.name)).c_str(),
                BM_DeliverySaveWithBillNumbersRestarted)
                ->ArgNames({"orders", "shape", "years back"})
                ->Args({orders, int(s.shape), s.yearsBack})
                ->Iterations(50)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    const int result = runWidgetBenchmarks(argc, argv);
    shop.reset();
    return result;
}
