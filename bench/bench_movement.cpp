// Garment movement in a busy company (100,000 orders of two garment lines over a year, 500
// customers): the send-to-store window's order list, first page, and one scanned tag found and
// credited in the tag-checking window listing every order. Each beside its floor in the same
// run: a bare count of the book's orders through its index, and a bare indexed look-up of one
// order number.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "movement/PieceTransfer.h"
#include "movement/Windows.h"
#include "movement/frmStockChecking.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/Grid.h"

#include <QLineEdit>
#include <QTimer>

#include "support/BenchCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Customers = 500;
constexpr int Orders = 100000;
const QDate FirstDay(2024, 4, 1);

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        d.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES "
                                 "(1, 'Shirt', 2), (2, 'Saree', 3)"));
        for (int c = 1; c <= Customers; ++c)
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Area, City, "
                                     "Mobile1) VALUES (?, ?, 'Indiranagar', 'Bengaluru', ?)"),
                      {c, QStringLiteral("Customer %1").arg(c, 4, 10, QLatin1Char('0')),
                       QStringLiteral("98%1").arg(c, 8, 10, QLatin1Char('0'))});
        qint64 line = 0;
        for (int i = 1; i <= Orders; ++i) {
            const qint64 customer = i % Customers + 1;
            const QDate date = FirstDay.addDays((i - 1) * 365 / Orders);
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                     "Date, AccountID, AccountName, NoOfItems, TotalQty, "
                                     "NetAmount, Advance, TotalAmount, OT1) VALUES (?, "
                                     "'Order Form', ?, ?, ?, ?, 2, 3, 236, 36, 200, 'Order')"),
                      {i, QString::number(i), date, customer,
                       QStringLiteral("Customer %1").arg(customer, 4, 10, QLatin1Char('0'))});
            // The newest tenth is still in the shop or at the store; older orders went to the
            // store, came back and were delivered.
            const bool recent = i > Orders * 9 / 10;
            const bool atStore = recent && i % 2 == 0;
            for (int item = 1; item <= 2; ++item)
                d.execute(QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, "
                                         "Date, TransactionType, AccountID, ItemID, ItemName, "
                                         "Qty, ON15, ON16, ON17, Status) VALUES (?, ?, ?, "
                                         "'Order Form', ?, ?, 'Garment', ?, ?, ?, ?, 'Due')"),
                          {++line, i, date, customer, item, item == 1 ? 2 : 1,
                           recent ? 0 : 3 - item, recent ? (atStore ? 3 - item : 0) : 3 - item,
                           recent ? 0 : 3 - item});
        }
        tx.commit();
    }
};

Company &company()
{
    static Company c;
    return c;
}

// The order list as the window fills it when it opens: the count, then the first page.
void BM_StoreOrderListFirstPage(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        const movement::OrderListQuery orders =
            movement::PieceTransferStore(d, movement::Direction::ToStore)
                .openOrders(false, QStringLiteral("Order No."), QString());
        const int found = orders.count(d);
        QVector<QStringList> rows;
        for (const movement::OrderListRow &r : orders.after(d, std::nullopt, 20).rows)
            rows << movement::orderListTexts(r);
        benchmark::DoNotOptimize(rows);
        if (found != Orders / 20 || rows.size() != 20)
            state.SkipWithError("unexpected open orders");
    }
}
BENCHMARK(BM_StoreOrderListFirstPage)->Unit(benchmark::kMillisecond);

// The same when every order of the year still has pieces to send: the worst case.
void BM_StoreOrderListEveryOrderOpen(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    db::Transaction undone(d); // rolled back at the end
    d.execute(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 0, ON16 = 0, ON17 = 0"));
    for (auto _ : state) {
        const movement::OrderListQuery orders =
            movement::PieceTransferStore(d, movement::Direction::ToStore)
                .openOrders(false, QStringLiteral("Order No."), QString());
        const int found = orders.count(d);
        benchmark::DoNotOptimize(orders.after(d, std::nullopt, 20).rows);
        if (found != Orders)
            state.SkipWithError("unexpected open orders");
    }
}
BENCHMARK(BM_StoreOrderListEveryOrderOpen)->Unit(benchmark::kMillisecond);

void BM_ShopOrderListFirstPage(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        const movement::OrderListQuery orders =
            movement::PieceTransferStore(d, movement::Direction::ToShop)
                .openOrders(false, QStringLiteral("Order No."), QString());
        const int found = orders.count(d);
        benchmark::DoNotOptimize(orders.after(d, std::nullopt, 20).rows);
        if (found != Orders / 20)
            state.SkipWithError("unexpected orders in the store");
    }
}
BENCHMARK(BM_ShopOrderListFirstPage)->Unit(benchmark::kMillisecond);

// Floor: the book's orders counted through their index, nothing else.
void BM_FloorCountTheBook(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            d.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                    "'Order Form'")));
}
BENCHMARK(BM_FloorCountTheBook)->Unit(benchmark::kMillisecond);

// One scan in a tag check of every order: looked up, credited, the totals and the stamp shown.
void BM_ScanFoundAndCredited(benchmark::State &state)
{
    company();
    frmStockChecking w;
    w.show();
    if (w.Grid->rowCount() != Orders)
        state.SkipWithError("the list does not hold every order");
    int order = Orders / 2;
    for (auto _ : state) {
        w.txtOrderNo->setText(QString::number(++order));
        w.VerifyScannedOrder();
        state.PauseTiming();
        if (!w.Timer1->isActive())
            state.SkipWithError("nothing credited");
        w.Timer1_Timer();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanFoundAndCredited)->Unit(benchmark::kMillisecond);

// Floor: one order number looked up through its index.
void BM_FloorLookUpANumber(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    int order = Orders / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            d.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VchNo = ?"),
                     {QString::number(++order)}));
}
BENCHMARK(BM_FloorLookUpANumber)->Unit(benchmark::kMillisecond);

// For the record: the tag check's list of every order, filled.
void BM_TagCheckListOfEveryOrder(benchmark::State &state)
{
    company();
    frmStockChecking w;
    w.show();
    for (auto _ : state) {
        w.FillStockCheckGrid();
        benchmark::DoNotOptimize(w.Grid->rowCount());
    }
}
BENCHMARK(BM_TagCheckListOfEveryOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
