// A month of a busy shop for the returns: 10,000 sale bills with 3 tax lines each, to
// registered buyers and consumers, in the state and across it.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "support/BenchCompany.h"
#include "support/BenchGstin.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

using namespace gstreturns;

namespace {

// Times the classing of tax lines, the section queries and the file exports over one generated
// month of sales. main() builds the shared Company once, which opens and upgrades a database,
// writes the export templates and inserts the customers, bills and tax lines; the benchmarks then
// reach them through data::CompanyDb(). All of them work on that one database, and two of the
// classing benchmarks clear class columns in it, so they change rows that later benchmarks read.
// Amounts and dates are computed from the bill number, which keeps the load the same from run to
// run.
constexpr int Bills = 10000;
constexpr int Customers = 500;
const Period Month{QDate(2024, 6, 1), QDate(2024, 6, 30)};

struct Company : BenchCompany
{
    // The open comes before the upgrade and the upgrade before fill(), whose inserts need the
    // finished tables. The templates are written here because the export benchmarks ask for them
    // by name, such as b2b.csv.
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        writeTemplates(platform::appPath(QStringLiteral("gst returns")));
        fill();
    }

    void fill()
    {
        db::Database &d = data::CompanyDb();
        // One transaction holds 500 accounts, 10,000 vouchers and 30,000 tax lines, which spares a
        // commit for each insert.
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c) {
            // The bill loop below derives registration and state again from the same remainders, 4
            // and 3, instead of reading the account back, so a change here must be made there too.
            // Customer 12 meets both: it is registered and in state 7, and its GSTIN is built from
            // the padded "07".
            const bool registered = c % 4 == 0;
            const QString state = c % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27");
            d.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23) "
                               "VALUES (?, ?, ?, ?)"),
                {c, QStringLiteral("Customer %1").arg(c),
                 registered
                     ? benchGstin(state.rightJustified(2, QLatin1Char('0')) +
                                  QStringLiteral("ABCDE%1F1Z").arg(c, 4, 10, QLatin1Char('0')))
                     : QString(),
                 state});
        }
        const double rates[] = {5, 12, 18};
        for (int b = 1; b <= Bills; ++b) {
            const int customer = b % Customers + 1;
            const bool registered = customer % 4 == 0;
            const bool inter = customer % 3 == 0;
            // The integer division spreads the bills evenly over 30 days: bills 1 to 333 give 0
            // and fall on the 1st, bill 334 gives 1, and bill 10,000 gives 29, the 30th. The 30 is
            // the length of Month and has to change with it.
            const QDate date = Month.from.addDays(b * 30 / (Bills + 1));
            const QString number = QStringLiteral("GST/24-25/%1").arg(b, 5, 10, QLatin1Char('0'));
            // Every 50th consumer bill across the state is a large one.
            const double scale = (!registered && inter && b % 50 == 0) ? 1000 : 1;
            double total = 0;
            struct L
            {
                double taxable, rate, tax;
            } lines[3];
            for (int i = 0; i < 3; ++i) {
                const double taxable = (100 + (b * 7 + i * 13) % 900) * scale;
                // Taxable times a percentage is the tax in hundredths, so rounding before the
                // division keeps two decimals: 107 at 5 gives 535, then 5.35.
                lines[i] = {taxable, rates[i], std::round(taxable * rates[i]) / 100};
                total += taxable + lines[i].tax;
            }
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                     "Date, EntryDate, PurchaseBillNo, TotalAmount, PartyID, "
                                     "TaxSystem) VALUES (?, 'Sale', ?, ?, ?, ?, ?, ?, 'GST')"),
                      {b, QString::number(b), date, date, number, total, customer});
            for (const L &l : lines) {
                // Half the tax is rounded to two decimals for CGST, and SGST takes what is left,
                // so the two add up to the line's tax even when it is odd: 5.35 splits into 2.68
                // and 2.67.
                const double half = std::round(l.tax * 50) / 100;
                d.execute(
                    QStringLiteral(
                        "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                        "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                        "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                        "SGSTAmount, StateCode, GSTIN, TotalAmount, PurchaseBillNo) VALUES (?, "
                        "'Sale', ?, ?, ?, ?, 'Taxable', ?, ?, 'GST', '9988', ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?)"),
                    {b, date, date, customer, l.taxable,
                     inter ? QStringLiteral("Central") : QStringLiteral("Local"),
                     registered ? QStringLiteral("Y") : QStringLiteral("N"), inter ? l.rate : 0.0,
                     inter ? l.tax : 0.0, inter ? 0.0 : l.rate / 2, inter ? 0.0 : half,
                     inter ? 0.0 : l.rate / 2, inter ? 0.0 : l.tax - half,
                     customer % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27"),
                     registered ? QStringLiteral("x") : QString(), total, number});
            }
        }
        tx.commit();
    }
};

Company &company()
{
    // Built on the first call, which main() makes, and destroyed only after main() has returned.
    static Company c;
    return c;
}

void BM_Classification(benchmark::State &state)
{
    // Nothing is reset between iterations, so only the first call can meet the rows as fill()
    // inserted them, without OT11 and OT12. The later ones time a pass over rows that have been
    // through the classing already.
    db::Database &d = data::CompanyDb();
    for (auto _ : state)
        ClassifyVatRows(d);
}
BENCHMARK(BM_Classification)->Unit(benchmark::kMillisecond);

// Every line classed afresh: the classes of the whole month written.
void BM_ClassificationFromScratch(benchmark::State &state)
{
    db::Database &d = data::CompanyDb();
    for (auto _ : state) {
        state.PauseTiming();
        // Both columns are cleared for the whole table with the clock paused, so the timed part is
        // the classing alone and each iteration starts from the same state.
        d.execute(QStringLiteral("UPDATE VAT SET OT11 = NULL, OT12 = NULL"));
        state.ResumeTiming();
        ClassifyVatRows(d);
    }
}
BENCHMARK(BM_ClassificationFromScratch)->Unit(benchmark::kMillisecond);

// What a search asks before it classes the lines due: whether so many documents are due
// that the classing runs beside the windows with its bar. Timed with a day's bills due, as
// after a day at the counter; "classing ms" is the classing of that day itself.
void BM_ManyDocumentsDueCheck(benchmark::State &state)
{
    db::Database &d = data::CompanyDb();
    const db::Params day{Month.from};
    qint64 classing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Makes the 333 bills of the 1st, 999 lines, due again before each check.
        d.execute(QStringLiteral("UPDATE VAT SET OT11 = NULL WHERE EntryDate = ?"), day);
        state.ResumeTiming();
        benchmark::DoNotOptimize(manyVatClassesDue(d));
        state.PauseTiming();
        // The benchmark's clock is paused here, so a separate timer measures the classing. It also
        // leaves no line of that day waiting when the next iteration clears the column again.
        QElapsedTimer timer;
        timer.start();
        ClassifyDueVatRows(d);
        classing += timer.nsecsElapsed();
        state.ResumeTiming();
    }
    // Nanoseconds over 1e6 are milliseconds, and the division by the iterations makes the counter
    // an average per classing.
    state.counters["classing ms"] = double(classing) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_ManyDocumentsDueCheck)->Unit(benchmark::kMicrosecond);

void BM_B2BSection(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(b2bInvoices(data::CompanyDb(), Month));
}
BENCHMARK(BM_B2BSection)->Unit(benchmark::kMillisecond);

// The data holds 60 bills scaled by 1000: b must be a multiple of 50 and the customer a multiple
// of 3 but not of 4, which leaves customers 51, 201 and 351 with 20 bills each.
void BM_B2CLargeSection(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(b2cLargeInvoices(data::CompanyDb(), Month));
}
BENCHMARK(BM_B2CLargeSection)->Unit(benchmark::kMillisecond);

void BM_B2CSmallSection(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(b2cSmallSupplies(data::CompanyDb(), Month));
}
BENCHMARK(BM_B2CSmallSection)->Unit(benchmark::kMillisecond);

// An export: the template cells of the listed rows and the new file written.
template <bool Csv> void BM_B2BExport(benchmark::State &state)
{
    // The section is queried once outside the loop, so its cost is left out, while b2bCells() runs
    // inside the loop and is timed with the writing.
    const SectionResult r = b2bInvoices(data::CompanyDb(), Month);
    const TemplateKind kind = Csv ? TemplateKind::Csv : TemplateKind::Xlsx;
    for (auto _ : state) {
        const ExportResult e =
            exportTemplate(Csv ? QStringLiteral("b2b.csv") : QStringLiteral("b2b.xlsx"),
                           b2bCells(data::CompanyDb(), r.grid.rows, kind));
        // Removes the export so that files do not pile up over the iterations; the removal is part
        // of the measured time.
        QFile::remove(e.path);
    }
    state.counters["rows"] = double(r.grid.rows.size());
}
BENCHMARK(BM_B2BExport<true>)->Name("BM_B2BExportCsv")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_B2BExport<false>)->Name("BM_B2BExportXlsx")->Unit(benchmark::kMillisecond);

template <bool Csv> void BM_B2CSmallExport(benchmark::State &state)
{
    // The file's rows (the period's groups and the notes in the shop's state) made once.
    const QVector<QStringList> cells = b2cSmallCells(data::CompanyDb(), Month);
    // Unlike the other two exports, the cells are ready before the loop, so this times only the
    // writing and removal of the file.
    for (auto _ : state) {
        const ExportResult e =
            exportTemplate(Csv ? QStringLiteral("b2cs.csv") : QStringLiteral("b2cs.xlsx"), cells);
        QFile::remove(e.path);
    }
}
BENCHMARK(BM_B2CSmallExport<true>)->Name("BM_B2CSmallExportCsv")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_B2CSmallExport<false>)->Name("BM_B2CSmallExportXlsx")->Unit(benchmark::kMillisecond);

template <bool Csv> void BM_B2CLargeExport(benchmark::State &state)
{
    const SectionResult r = b2cLargeInvoices(data::CompanyDb(), Month);
    for (auto _ : state) {
        const ExportResult e =
            exportTemplate(Csv ? QStringLiteral("b2cl.csv") : QStringLiteral("b2cl.xlsx"),
                           b2cLargeCells(data::CompanyDb(), r.grid.rows));
        QFile::remove(e.path);
    }
}
BENCHMARK(BM_B2CLargeExport<true>)->Name("BM_B2CLargeExportCsv")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_B2CLargeExport<false>)->Name("BM_B2CLargeExportXlsx")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The benchmarks use data::CompanyDb() without calling company() themselves, so the database
    // must be opened and filled here, which also keeps the filling out of the timings.
    company();
    const int result = runBenchmarks();
    // Closes the databases while the static Company still exists, since its destructor runs after
    // main() returns.
    data::CloseAllDatabases();
    return result;
}
