// A year of a busy shop for the complete GSTR-1 workbook: 100,000 sale bills with 3 tax lines
// each, to registered buyers and consumers, in the state and across it, under three HSN
// codes, with a few notes and advances, exports, exempt supplies and booklet bills.
//
// BM_FirstWorkbookOfAProcess times what a clerk waits for: the first workbook of a program
// run, the engine's caches empty and the company file dropped from the system's file cache
// before each run (see ColdFile.h; the program and its libraries stay cached). Each run is a
// child process of this program that opens the company (not timed), times one action and
// prints nanoseconds:
//   bench_gstr1_workbook --once bare|workbook <application folder> <data folder>
// "bare" is one bare scan of the year's tax lines, the floor; "workbook" writes the workbook.
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/BenchCompany.h"
#include "support/BenchGstin.h"
#include "support/BenchRun.h"
#include "support/ColdFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace gstreturns;

namespace {

constexpr int Bills = 100000;
constexpr int Customers = 2000;
const Period Year{QDate(2024, 4, 1), QDate(2025, 3, 31)};
constexpr int ExportSaleType = 7;

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        writeTemplates(platform::appPath(QStringLiteral("gst returns")));
        fill();
    }

    void line(db::Database &d, qint64 voucher, const QString &type, const QDate &date, int customer,
              double taxable, double rate, bool inter, bool registered, const QString &hsn,
              double total, const QString &number, const QVariant &saleType = 0,
              const QVariant &zeroTax = QVariant())
    {
        const double tax = std::round(taxable * rate) / 100;
        const double half = std::round(tax * 50) / 100;
        d.execute(
            QStringLiteral(
                "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                "SGSTAmount, AdditionalTaxAmount, StateCode, GSTIN, TotalAmount, PurchaseBillNo, "
                "SaleTypeID, ZeroTaxType) VALUES (?, ?, ?, ?, ?, ?, 'Taxable', ?, ?, 'GST', ?, ?, "
                "?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
            {voucher,
             type,
             date,
             date,
             customer,
             taxable,
             inter ? QStringLiteral("Central") : QStringLiteral("Local"),
             registered ? QStringLiteral("Y") : QStringLiteral("N"),
             hsn,
             inter ? rate : 0.0,
             inter ? tax : 0.0,
             inter ? 0.0 : rate / 2,
             inter ? 0.0 : half,
             inter ? 0.0 : rate / 2,
             inter ? 0.0 : tax - half,
             customer % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27"),
             registered
                 ? benchGstin(QStringLiteral("27ABCDE%1F1Z").arg(customer, 4, 10, QLatin1Char('0')))
                 : QString(),
             total,
             number,
             saleType,
             zeroTax});
    }

    void voucher(db::Database &d, qint64 id, const QString &type, const QString &number,
                 const QDate &date, double total, int customer, const QVariant &booklet = {})
    {
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "EntryDate, PurchaseBillNo, TotalAmount, PartyID, TaxSystem, "
                                 "BookletNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'GST', ?)"),
                  {id, type, number, date, date, number, total, customer, booklet});
    }

    void fill()
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c) {
            const bool registered = c % 4 == 0;
            const QString state = c % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27");
            d.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23) "
                               "VALUES (?, ?, ?, ?)"),
                {c, QStringLiteral("Customer %1").arg(c),
                 registered
                     ? benchGstin(QStringLiteral("27ABCDE%1F1Z").arg(c, 4, 10, QLatin1Char('0')))
                     : QString(),
                 state});
        }
        d.execute(QStringLiteral("INSERT INTO SaleType (SaleTypeID, Region, TaxationType, "
                                 "TypeOfCentralTransaction) VALUES (?, 'Central', 'Taxable', "
                                 "'Export')"),
                  {ExportSaleType});
        const double rates[] = {5, 12, 18};
        const QString codes[] = {QStringLiteral("9988"), QStringLiteral("998711"),
                                 QStringLiteral("9997")};
        const int days = int(Year.from.daysTo(Year.to)) + 1;
        for (int b = 1; b <= Bills; ++b) {
            const int customer = b % Customers + 1;
            const bool registered = customer % 4 == 0;
            const bool inter = customer % 3 == 0;
            const QDate date = Year.from.addDays(qint64(b) * days / (Bills + 1));
            const QString number = QStringLiteral("GST/24-25/%1").arg(b, 6, 10, QLatin1Char('0'));
            // Every 50th consumer bill across the state is a large one.
            const double scale = (!registered && inter && b % 50 == 0) ? 1000 : 1;
            double taxable[3], total = 0;
            for (int i = 0; i < 3; ++i) {
                taxable[i] = (100 + (b * 7 + i * 13) % 900) * scale;
                total += taxable[i] + std::round(taxable[i] * rates[i]) / 100;
            }
            // Every 997th bill an export, every 701st exempt, every 499th from a booklet.
            const QVariant saleType = b % 997 == 0 ? QVariant(ExportSaleType) : QVariant(0);
            const QVariant zeroTax = b % 701 == 0 ? QVariant(QStringLiteral("Exempt")) : QVariant();
            const QVariant booklet =
                b % 499 == 0 ? QVariant(QStringLiteral("BK%1").arg(b / 499)) : QVariant();
            voucher(d, b, QStringLiteral("Sale"), number, date, total, customer, booklet);
            for (int i = 0; i < 3; ++i)
                line(d, b, QStringLiteral("Sale"), date, customer, taxable[i], rates[i], inter,
                     registered, codes[i], total, number, saleType, zeroTax);
        }
        // A note and an advance receipt every few days.
        for (int n = 1; n <= 500; ++n) {
            const qint64 id = Bills + n;
            const int customer = n % Customers + 1;
            const QDate date = Year.from.addDays(n * days / 501);
            const QString type = n % 3 == 0   ? QStringLiteral("Advance Receipt")
                                 : n % 3 == 1 ? QStringLiteral("Credit.Note")
                                              : QStringLiteral("Debit.Note");
            const QString number = QStringLiteral("N/%1").arg(n);
            voucher(d, id, type, number, date, 1180, customer);
            line(d, id, type, date, customer, 1000, 18, customer % 3 == 0, customer % 4 == 0,
                 codes[0], 1180, number);
        }
        tx.commit();
    }
};

Company &company()
{
    static Company c;
    return c;
}

// One bare pass over the year's tax lines, as every section's query makes one.
QVariant bareScan(db::Database &d)
{
    return d.scalar(
        QStringLiteral("SELECT Sum(TaxableAmt) FROM VAT WHERE EntryDate >= ? AND EntryDate < ?"),
        {Year.from, Year.to.addDays(1)});
}

// Baseline: the bare scan.
void BM_BareScanOfTheYear(benchmark::State &state)
{
    db::Database &d = data::CompanyDb();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareScan(d));
    state.counters["fileMiB"] = double(QFileInfo(d.path()).size()) / (1 << 20);
}
BENCHMARK(BM_BareScanOfTheYear)->Unit(benchmark::kMillisecond);

// Each section of the year on its own, to see where the time goes.
void BM_Section(benchmark::State &state)
{
    db::Database &d = data::CompanyDb();
    const NoteTypes notes;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(b2bInvoices(d, Year));
            break;
        case 1:
            benchmark::DoNotOptimize(
                b2bCells(d, b2bInvoices(d, Year).grid.rows, TemplateKind::Xlsx));
            break;
        case 2:
            benchmark::DoNotOptimize(b2cSmallSupplies(d, Year));
            break;
        case 3:
            benchmark::DoNotOptimize(b2cLargeInvoices(d, Year));
            break;
        case 4:
            benchmark::DoNotOptimize(hsnSummary(d, Year));
            break;
        case 5:
            benchmark::DoNotOptimize(documentsIssued(d, Year));
            break;
        case 6:
            benchmark::DoNotOptimize(notesToRegistered(d, Year, notes));
            break;
        case 7:
            benchmark::DoNotOptimize(notesToUnregistered(d, Year, notes));
            break;
        case 8:
            benchmark::DoNotOptimize(exportInvoices(d, Year));
            break;
        case 9:
            benchmark::DoNotOptimize(advanceReceiptsByState(d, Year));
            break;
        case 10:
            benchmark::DoNotOptimize(advanceTaxPaidByState(d, Year));
            break;
        case 11:
            benchmark::DoNotOptimize(nilRatedSupplies(d, Year));
            break;
        }
    }
}
BENCHMARK(BM_Section)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// The sheets' rows: every section's query and template cells.
void BM_CompleteGstr1Sheets(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(completeGstr1Sheets(&data::CompanyDb(), Year));
}
BENCHMARK(BM_CompleteGstr1Sheets)->Unit(benchmark::kMillisecond);

// The whole run behind the window's button: sheets built and the workbook written.
void BM_CompleteGstr1Workbook(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        const ExportResult r = writeCompleteGstr1(data::CompanyDb(), Year);
        if (!r.written)
            state.SkipWithError(r.message.toStdString().c_str());
        QFile::remove(r.path);
    }
    for (const WorkbookSheet &s : completeGstr1Sheets(&data::CompanyDb(), Year))
        rows += int(s.rows.size());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CompleteGstr1Workbook)->Unit(benchmark::kMillisecond);

// The child's run: one action timed in a process of its own.
int onceInAProcess(const QString &what, const QString &appFolder, const QString &dataFolder)
{
    platform::setAppFolder(appFolder);
    data::DataPath = dataFolder;
    if (!data::OpenCompanyDatabase())
        return 1;
    QElapsedTimer timer;
    timer.start();
    if (what == QLatin1String("bare")) {
        benchmark::DoNotOptimize(bareScan(data::CompanyDb()));
    } else if (what == QLatin1String("workbook")) {
        const ExportResult r = writeCompleteGstr1(data::CompanyDb(), Year);
        if (!r.written) {
            std::fprintf(stderr, "%s\n", qPrintable(r.message));
            return 1;
        }
        const qint64 elapsed = timer.nsecsElapsed();
        QFile::remove(r.path);
        std::printf("%lld\n", static_cast<long long>(elapsed));
        return 0;
    } else {
        return 2;
    }
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
    return 0;
}

// The action's time in a fresh process, and the whole process's from its start to its end
// (the program's start and the company's open included), in seconds; negative on failure.
struct ChildTimes
{
    double action = -1, process = -1;
};

ChildTimes onceInAFreshProcess(const char *what)
{
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--once"), QString::fromLatin1(what), platform::appFolder(),
                 data::DataPath});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return {};
    return {child.readAllStandardOutput().trimmed().toDouble() / 1e9,
            double(timer.nsecsElapsed()) / 1e9};
}

// The first workbook of a program run; "bare ms" is the first bare scan of the year in a
// fresh process of the same iteration, "x bare" their ratio, "process ms" the workbook's
// whole process (start, open, workbook, exit).
void BM_FirstWorkbookOfAProcess(benchmark::State &state)
{
    company();
    double bare = 0, workbook = 0, process = 0;
    const QString file = data::CompanyDb().path();
    for (auto _ : state) {
        dropFromSystemCache(file);
        const ChildTimes b = onceInAFreshProcess("bare");
        dropFromSystemCache(file);
        const ChildTimes w = onceInAFreshProcess("workbook");
        if (b.action < 0 || w.action < 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(w.action);
        bare += b.action;
        workbook += w.action;
        process += w.process;
    }
    const double n = double(state.iterations());
    state.counters["bare ms"] = 1e3 * bare / n;
    state.counters["x bare"] = workbook / bare;
    state.counters["process ms"] = 1e3 * process / n;
}
BENCHMARK(BM_FirstWorkbookOfAProcess)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--once") == 0) {
        try {
            return onceInAProcess(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  QString::fromLocal8Bit(argv[4]));
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    company();
    const int result = runBenchmarks();
    data::CloseAllDatabases();
    return result;
}
