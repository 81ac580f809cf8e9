// The three order forms side by side in a company of 100,000 orders: saving an order of 5
// garment lines with 3 jobs each in each form (the store alone, and the whole Save as the clerk
// waits for it: the store, then the bill, tags and barcode tags staged with the barcode
// picture, as the window's Save does), opening a saved order of 20 lines (the store's
// reading and the window showing it), against a bare transaction of one row and a bare
// indexed read of one voucher in the same run.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "orders/OrderDocuments.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/BenchCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace orders;
using data::Money;

namespace {

const OrderFormPolicy &formAt(int index)
{
    switch (index) {
    case 0:
        return discountBeforeTaxPolicy();
    case 1:
        return taxOnGrossPolicy();
    default:
        return withoutGstPolicy();
    }
}

// `lines` garment lines of 2 shirts, each with 3 jobs at 50 a piece, 9 % + 9 % GST.
OrderRecord benchOrder(qint64 &nextLine, int lines)
{
    OrderRecord o;
    o.transactionType = QStringLiteral("Order Form");
    o.date = QDate(2024, 6, 1);
    o.deliveryDate = QDate(2024, 6, 3);
    o.seriesId = 1;
    o.vchNo = QStringLiteral("1");
    o.accountId = 1 + nextLine % 2000;
    o.accountName = QStringLiteral("Customer");
    o.received = Money(100);
    for (int i = 0; i < lines; ++i) {
        GarmentLine g;
        g.transactionId = ++nextLine;
        g.qty = Money(2);
        g.itemId = 1;
        g.itemName = QStringLiteral("Shirt");
        g.colour = QStringLiteral("Blue");
        g.basicAmount = g.subtotal = Money(354);
        g.noOfTags = Money(2);
        for (int j = 1; j <= 3; ++j) {
            JobLine job;
            job.jobId = j;
            job.jobName = QStringLiteral("Job %1").arg(j);
            job.qty = Money(2);
            job.rate = Money(50);
            job.value = job.taxable = Money(100);
            job.sgstPercent = job.cgstPercent = Money(9);
            job.sgstAmount = job.cgstAmount = Money(9);
            job.tax = Money(18);
            job.netAmount = Money(118);
            g.jobs.append(job);
        }
        o.lines.append(g);
    }
    return o;
}

struct Company
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        d.execute(QStringLiteral("INSERT INTO Job (JobID, JobName, OT3) VALUES (1, 'Wash', "
                                 "'9987'), (2, 'Press', '9987'), (3, 'Starch', '9987')"));
        d.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, "
                                 "'Shirt', 2)"));
        // The series the orders name: the save refuses a master the file lacks.
        d.execute(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
        d.execute(QStringLiteral("CREATE TABLE BareRow (n INTEGER)"));
        db::Transaction tx(d);
        // The customers the orders name, for their bills.
        d.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 2000) INSERT INTO Account (AccountID, AccountName, "
                                 "Phone) SELECT i, 'Customer ' || i, '98220' FROM n"));
        for (int i = 0; i < 100000; ++i) {
            OrderRecord o = benchOrder(nextLine, 5);
            o.vchNo = QString::number(i + 1);
            formAt(i % 3).save(d, QString(), o, false);
        }
        OrderRecord large = benchOrder(nextLine, 20);
        large.vchNo = QStringLiteral("L20");
        largeOrder = discountBeforeTaxPolicy().save(d, QString(), large, false).voucherId;
        tx.commit();
    }
    BenchCompany folder;
    qint64 nextLine = 0;
    qint64 largeOrder = 0;
};

Company &company()
{
    static Company c;
    return c;
}

// Arg: 0 the discount before tax, 1 the tax on the gross value, 2 without GST.
void BM_SaveOrderInForm(benchmark::State &state)
{
    Company &c = company();
    const OrderFormPolicy &form = formAt(int(state.range(0)));
    for (auto _ : state)
        form.save(data::CompanyDb(), QString(), benchOrder(c.nextLine, 5), true);
    state.SetLabel(form.formName().toStdString());
}
BENCHMARK(BM_SaveOrderInForm)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The window's Save: the order stored, then its documents staged for the print panel.
void BM_WholeSaveInForm(benchmark::State &state)
{
    Company &c = company();
    const OrderFormPolicy &form = formAt(int(state.range(0)));
    const OrderDocumentSet documents = documentsOf(form);
    data::OpenCompanyListDatabase();
    data::OpenReportDatabase();
    for (auto _ : state) {
        OrderRecord o = benchOrder(c.nextLine, 5);
        const SaveResult saved = form.save(data::CompanyDb(), QString(), o, true);
        o.voucherId = saved.voucherId;
        o.vchNo = saved.vchNo;
        documents.fillSaved(o);
    }
    state.SetLabel(form.formName().toStdString());
}
BENCHMARK(BM_WholeSaveInForm)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadOrderOf20Lines(benchmark::State &state)
{
    Company &c = company();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            loadOrder(data::CompanyDb(), discountBeforeTaxPolicy(), c.largeOrder));
}
BENCHMARK(BM_LoadOrderOf20Lines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the clerk waits for: the form showing the saved order, its lists and foot filled.
void BM_OpenOrderOf20LinesInTheForm(benchmark::State &state)
{
    Company &c = company();
    data::CurrentUserPosition = QStringLiteral("Clerk");
    frmOrderFormGST1 form;
    for (auto _ : state) {
        form.ModifyFields(c.largeOrder);
        benchmark::DoNotOptimize(form.LV1);
    }
}
BENCHMARK(BM_OpenOrderOf20LinesInTheForm)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BareTransactionFloor(benchmark::State &state)
{
    company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        db::Transaction tx(d);
        d.execute(QStringLiteral("INSERT INTO BareRow (n) VALUES (1)"));
        tx.commit();
    }
}
BENCHMARK(BM_BareTransactionFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BareVoucherReadFloor(benchmark::State &state)
{
    Company &c = company();
    db::Database &d = data::CompanyDb();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            d.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {c.largeOrder}));
}
BENCHMARK(BM_BareVoucherReadFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
