// Years of history at the counter: what a user waits for in companies of 10,000, 100,000 and
// 1,000,000 orders (300 orders a day up to 31 March 2025, see support/HistoryCompany.h), each
// action beside its floor, both timed in the same iterations:
//
//   New in the order form         a bare read of the colour and remarks lists as the
//                                 company file keeps them
//   the first New of a form just  the same
//   opened (a cold form)
//   the Update click on an order  a bare transaction rewriting the order's rows
//   a month's classification      a bare indexed read of the month's tax lines (the
//   (after a day's bills)         classing writes the classes of the month's last day)
//   documents issued, a month     a bare indexed read of the month's bills
//   bill-wise register, a month   a bare indexed read of the month's B2B tax lines and bills
//   the month's B2B, B2C small,   a bare indexed read of the month's tax lines
//   HSN and advance sections, its
//   GSTR-1 workbook and GSTR-3B
//   the year's GSTR-1 workbook    a bare indexed read of the year's tax lines
//
// The month is March 2025, the last of each company: the same bills, after 1, 11 or 111
// months of history; the year is April 2024 to March 2025. The shop has one customer in eight
// from another state and one bill in fifty on a booklet; the returns' searches run also for a
// shop near a state border, with a third of its customers from other states (the "near a
// border" benchmarks). Every run is warm: each benchmark runs its action and floor once
// untimed, which reads the pages they need into the engine's cache and the system's (the
// cold form is a form that has read nothing yet, on a warm file).
// Reported: the action's time, "floor ms", "x floor", "warm floor ms" and "x warm floor"
// (the floor with its pages in the engine's cache, see timeBesideFloor), and "x first" (the
// time against the same action's in the smallest company of the run).
//
// The companies are made once and kept (see HistoryCompany.h); choose sizes with
// --benchmark_filter, e.g. "orders:100000$".
#include "data/Databases.h"
#include "data/Globals.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Registers.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using gstreturns::Period;

const Period Month{QDate(2025, 3, 1), QDate(2025, 3, 31)};
const Period Year{QDate(2024, 4, 1), QDate(2025, 3, 31)};
const gstreturns::ClassBoxes B2BBoxes{gstreturns::ReturnSide::Sale,
                                      {true, true, false, false, false, false}};

// One company open at a time: the benchmarks run size by size.
HistoryCompany &companyOf(int orders, HistoryCompany::Shop shop = HistoryCompany::Shop::InTown)
{
    static std::unique_ptr<HistoryCompany> company;
    static std::pair<int, HistoryCompany::Shop> open{0, HistoryCompany::Shop::InTown};
    if (open != std::pair{orders, shop}) {
        company.reset();
        company = std::make_unique<HistoryCompany>(orders, HistoryCompany::Opened::InPlace, shop);
        data::OpenCompanyListDatabase();
        data::OpenReportDatabase();
        gstreturns::writeTemplates(platform::appPath(QStringLiteral("gst returns")));
        data::CurrentUserPosition = QStringLiteral("Clerk");
        open = {orders, shop};
    }
    return *company;
}

db::Params periodParams(const Period &period)
{
    return {period.from, period.to.addDays(1)};
}

db::Params monthParams()
{
    return periodParams(Month);
}

double seconds(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Each action's mean time in the smallest company it ran in, as its last run found it.
struct FirstTime
{
    int orders = 0;
    double mean = 0;
};
std::map<std::string, FirstTime> &firstTimes()
{
    static std::map<std::string, FirstTime> times;
    return times;
}

// The benchmark's loop: `action` and `floor` run once untimed, then in every iteration
// `action` timed (the benchmark's manual time), then `floor` timed twice, then `between`
// untimed. The first floor ("floor ms") finds the engine's cache as the action left it (a
// search that reads on connections of its own leaves the pages it read out of it), the
// second ("warm floor ms") finds the pages the first read.
void timeBesideFloor(benchmark::State &state, const std::string &action,
                     const std::function<void()> &run, const std::function<void()> &floor,
                     const std::function<void()> &between = {})
{
    run();
    floor();
    if (between)
        between();
    QElapsedTimer timer;
    double total = 0, floors = 0, warmFloors = 0;
    for (auto _ : state) {
        timer.start();
        run();
        const double t = seconds(timer);
        timer.start();
        floor();
        floors += seconds(timer);
        timer.start();
        floor();
        warmFloors += seconds(timer);
        if (between)
            between();
        state.SetIterationTime(t);
        total += t;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double mean = total / n;
    state.counters["floor ms"] = 1e3 * floors / n;
    state.counters["x floor"] = floors > 0 ? total / floors : 0;
    state.counters["warm floor ms"] = 1e3 * warmFloors / n;
    state.counters["x warm floor"] = warmFloors > 0 ? total / warmFloors : 0;
    const int orders = int(state.range(0));
    FirstTime &first = firstTimes()[action];
    if (first.orders == 0 || first.orders == orders)
        first = {orders, mean};
    state.counters["x first"] = mean / first.mean;
}

// ---- the order form

// Answers the form's boxes as the clerk does: yes to cancelling, no to printing.
void answerAsTheClerk()
{
    ui::setResponder([](const ui::Dialog &d) {
        ui::Reply r;
        if (d.buttons == ui::Buttons::YesNo)
            r.answer = d.text.contains(QLatin1String("Cancel")) ? ui::Answer::Yes : ui::Answer::No;
        return r;
    });
}

// The floor of New: the two lists read whole from the small table the company file keeps
// them in, as texts.
int readKeptLists(db::Database &d)
{
    int n = 0;
    for (int kind = 0; kind < 2; ++kind) {
        QStringList texts;
        d.forEachRow(
            QStringLiteral("SELECT Text FROM LineTexts WHERE Kind = ? ORDER BY Text"), {kind},
            [&](const db::RowView &row) { texts << QString::fromUtf8(row.value(0).bytes); });
        n += int(texts.size());
    }
    return n;
}

// New: the form made ready for the next order, its lists filled; Cancel between, untimed.
void BM_NewOrder(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    answerAsTheClerk();
    frmOrderFormGST1 form;
    form.show();
    int listed = 0;
    timeBesideFloor(
        state, "New", [&] { form.cmdNew->click(); }, [&] { listed = readKeptLists(d); },
        [&] {
            if (form.cmdNew->text() == QLatin1String("&New"))
                state.SkipWithError("New did not start an order");
            form.cmdClose->click();
        });
    state.counters["colours"] = form.cboColour->count();
    state.counters["remarks"] = form.cboRemarks->count();
    if (listed != form.cboColour->count() + form.cboRemarks->count())
        state.SkipWithError("the floor read other lists than New filled");
    ui::setResponder({});
}

// The first New of a form just opened (a cold form), as the clerk meets it at every opening of
// the order form: the form built, shown and loaded beforehand (untimed), then its first New,
// which fills the lists it has not read yet. Between runs the order is cancelled and another
// form opened, untimed.
void BM_FirstNewOfAForm(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    answerAsTheClerk();
    auto form = std::make_unique<frmOrderFormGST1>();
    form->show();
    int listed = 0, filled = 0;
    timeBesideFloor(
        state, "First New", [&] { form->cmdNew->click(); }, [&] { listed = readKeptLists(d); },
        [&] {
            if (form->cmdNew->text() == QLatin1String("&New"))
                state.SkipWithError("New did not start an order");
            filled = form->cboColour->count() + form->cboRemarks->count();
            form->cmdClose->click();
            form = std::make_unique<frmOrderFormGST1>();
            form->show();
        });
    if (listed != filled)
        state.SkipWithError("the floor read other lists than New filled");
    form.reset();
    ui::setResponder({});
}

// The Update click on an order of the last day, opened in the form beforehand (untimed):
// the order saved again unchanged, its documents staged, the print question answered.
void BM_UpdateOrder(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    const qint64 order =
        d.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Order "
                                "Form' AND Date = ? ORDER BY VoucherID LIMIT 1 OFFSET 37"),
                 {HistoryCompany::LastDay})
            .toLongLong();
    answerAsTheClerk();
    frmOrderFormGST1 form;
    form.show();
    form.ModifyFields(order);
    timeBesideFloor(
        state, "Update",
        [&] {
            if (form.cmdNew->text() != QLatin1String("&Update"))
                state.SkipWithError("the order is not open for its update");
            form.cmdNew->click();
        },
        [&] {
            db::Transaction tx(d);
            for (const char *table : {"Voucher", "[Transaction]", "Details", "Ref", "Tran"})
                d.execute(QStringLiteral("UPDATE %1 SET VoucherID = VoucherID WHERE VoucherID = ?")
                              .arg(QLatin1String(table)),
                          {order});
            tx.commit();
        },
        [&] { form.ModifyFields(order); });
    ui::setResponder({});
}

// ---- the month's returns

QVariant taxLines(db::Database &d, const Period &period)
{
    return d.scalar(QStringLiteral("SELECT sum(TaxableAmt) + count(*) FROM VAT WHERE EntryDate "
                                   ">= ? AND EntryDate < ?"),
                    periodParams(period));
}

QVariant monthTaxLines(db::Database &d)
{
    return taxLines(d, Month);
}

// A search of the month's returns classes the lines due first: before every run a day of
// the month comes in again (its 300 orders' tax lines written with their classes cleared,
// untimed), as when the counter booked a day since the last search.
void BM_MonthClassification(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    const db::Params day{Month.to, Month.to.addDays(1)};
    int lines = 0;
    timeBesideFloor(
        state, "Classification", [&] { gstreturns::ClassifyDueVatRows(d); },
        [&] { benchmark::DoNotOptimize(monthTaxLines(d)); },
        [&] {
            db::Transaction t(d);
            lines =
                d.execute(QStringLiteral("UPDATE VAT SET OT11 = NULL, OT12 = NULL WHERE EntryDate "
                                         ">= ? AND EntryDate < ?"),
                          day);
            t.commit();
        });
    state.counters["lines due"] = lines;
}

void BM_DocumentsIssued(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    timeBesideFloor(
        state, "Documents issued",
        [&] { benchmark::DoNotOptimize(gstreturns::documentsIssued(d, Month)); },
        [&] {
            benchmark::DoNotOptimize(
                d.query(QStringLiteral("SELECT count(*), min(CAST(PurchaseBillNo AS INTEGER)), "
                                       "max(CAST(PurchaseBillNo AS INTEGER)) FROM Voucher WHERE "
                                       "TransactionType = 'Sale' AND Date >= ? AND Date < ?"),
                        monthParams()));
        });
}

// The B2B boxes ticked, as for filing B2B.
void BM_BillWiseRegister(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    db::Database &d = data::CompanyDb();
    int rows = 0;
    timeBesideFloor(
        state, "Bill-wise register",
        [&] { rows = int(gstreturns::billWiseRegister(d, Month, B2BBoxes).rows.size()); },
        [&] {
            benchmark::DoNotOptimize(d.scalar(
                QStringLiteral("SELECT sum(v.TaxableAmt) + sum(b.ItemsAmount) FROM VAT v JOIN "
                               "Voucher b ON b.VoucherID = v.VoucherID WHERE v.EntryDate >= ? "
                               "AND v.EntryDate < ? AND v.OT11 IN ('B2BL', 'B2BC')"),
                monthParams()));
        });
    state.counters["bills"] = rows;
}

// The month's searches of the returns beside the month's tax lines, in the shop in town
// (state.range(1) 0) or near a state border (1).
HistoryCompany::Shop shopOf(const benchmark::State &state)
{
    return state.range(1) ? HistoryCompany::Shop::NearBorder : HistoryCompany::Shop::InTown;
}
std::string nameIn(const benchmark::State &state, const char *action)
{
    return std::string(action) + (state.range(1) ? " near a border" : "");
}

void timeReturnsSearch(benchmark::State &state, const char *action, const Period &period,
                       const std::function<int(db::Database &)> &search)
{
    companyOf(int(state.range(0)), shopOf(state));
    db::Database &d = data::CompanyDb();
    int rows = 0;
    timeBesideFloor(
        state, nameIn(state, action), [&] { rows = search(d); },
        [&] { benchmark::DoNotOptimize(taxLines(d, period)); });
    state.counters["rows"] = rows;
}

void BM_B2B(benchmark::State &state)
{
    timeReturnsSearch(state, "B2B", Month, [](db::Database &d) {
        return int(gstreturns::b2bInvoices(d, Month).grid.rows.size());
    });
}

void BM_B2CSmall(benchmark::State &state)
{
    timeReturnsSearch(state, "B2C small", Month, [](db::Database &d) {
        return int(gstreturns::b2cSmallSupplies(d, Month).grid.rows.size());
    });
}

void BM_Hsn(benchmark::State &state)
{
    timeReturnsSearch(state, "HSN", Month, [](db::Database &d) {
        return int(gstreturns::hsnSummary(d, Month).rows.size());
    });
}

// The two advance sections as their window shows them: the advances received and the tax
// already paid on them by the period's booklet bills, by place of supply and rate.
void BM_AdvanceSections(benchmark::State &state)
{
    timeReturnsSearch(state, "advance sections", Month, [](db::Database &d) {
        return int(gstreturns::advanceReceiptsByState(d, Month).grid.rows.size() +
                   gstreturns::advanceTaxPaidByState(d, Month).rows.size());
    });
}

void BM_Gstr3B(benchmark::State &state)
{
    timeReturnsSearch(state, "GSTR-3B", Month, [](db::Database &d) {
        return int(gstreturns::gstr3b(d, Month).interState.rows.size());
    });
}

// The complete GSTR-1 workbook of `period`, written and removed again.
int writeWorkbook(benchmark::State &state, db::Database &d, const Period &period)
{
    const gstreturns::ExportResult r = gstreturns::writeCompleteGstr1(d, period);
    if (!r.written)
        state.SkipWithError(r.message.toStdString().c_str());
    QFile::remove(r.path);
    return 1;
}

void BM_CompleteGstr1Workbook(benchmark::State &state)
{
    timeReturnsSearch(state, "GSTR-1 workbook", Month,
                      [&](db::Database &d) { return writeWorkbook(state, d, Month); });
}

void BM_YearGstr1Workbook(benchmark::State &state)
{
    timeReturnsSearch(state, "year's GSTR-1 workbook", Year,
                      [&](db::Database &d) { return writeWorkbook(state, d, Year); });
}

void registerAll()
{
    struct Action
    {
        const char *name;
        void (*run)(benchmark::State &);
    };
    const Action actions[] = {{"BM_NewOrder", BM_NewOrder},
                              {"BM_FirstNewOfAForm", BM_FirstNewOfAForm},
                              {"BM_UpdateOrder", BM_UpdateOrder},
                              {"BM_MonthClassification", BM_MonthClassification},
                              {"BM_DocumentsIssued", BM_DocumentsIssued},
                              {"BM_BillWiseRegister", BM_BillWiseRegister}};
    // Also for the shop near a border (the second argument).
    const Action searches[] = {{"BM_B2B", BM_B2B},
                               {"BM_B2CSmall", BM_B2CSmall},
                               {"BM_Hsn", BM_Hsn},
                               {"BM_AdvanceSections", BM_AdvanceSections},
                               {"BM_CompleteGstr1Workbook", BM_CompleteGstr1Workbook},
                               {"BM_Gstr3B", BM_Gstr3B},
                               {"BM_YearGstr1Workbook", BM_YearGstr1Workbook}};
    const auto searchesIn = [&searches](int orders, int border) {
        for (const auto &a : searches)
            benchmark::RegisterBenchmark(a.name, a.run)
                ->ArgNames({"orders", "border"})
                ->Args({orders, border})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    };
    for (const int orders : {10000, 100000, 1000000}) {
        for (const auto &a : actions)
            benchmark::RegisterBenchmark(a.name, a.run)
                ->ArgName("orders")
                ->Arg(orders)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        searchesIn(orders, 0);
    }
    for (const int orders : {10000, 100000, 1000000})
        searchesIn(orders, 1);
}

} // namespace

int main(int argc, char **argv)
{
    registerAll();
    return runWidgetBenchmarks(argc, argv);
}
