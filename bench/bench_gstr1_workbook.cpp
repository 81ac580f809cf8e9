// A year of a busy shop for the complete GSTR-1 workbook: 100,000 sale bills with 3 tax lines
// each, to registered buyers and consumers, in the state and across it, under three HSN
// codes, with a few notes and advances.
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
#include <QFile>
#include <QFileInfo>

#include "support/BenchCompany.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace gstreturns;

namespace {

constexpr int Bills = 100000;
constexpr int Customers = 2000;
const Period Year{QDate(2024, 4, 1), QDate(2025, 3, 31)};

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
              double total, const QString &number)
    {
        const double tax = std::round(taxable * rate) / 100;
        const double half = std::round(tax * 50) / 100;
        d.execute(
            QStringLiteral(
                "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                "SGSTAmount, AdditionalTaxAmount, StateCode, GSTIN, TotalAmount, PurchaseBillNo) "
                "VALUES (?, ?, ?, ?, ?, ?, 'Taxable', ?, ?, 'GST', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, "
                "?, ?)"),
            {voucher, type, date, date, customer, taxable,
             inter ? QStringLiteral("Central") : QStringLiteral("Local"),
             registered ? QStringLiteral("Y") : QStringLiteral("N"), hsn, inter ? rate : 0.0,
             inter ? tax : 0.0, inter ? 0.0 : rate / 2, inter ? 0.0 : half, inter ? 0.0 : rate / 2,
             inter ? 0.0 : tax - half,
             customer % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27"),
             registered ? QStringLiteral("27ABCDE%1F1Z5").arg(customer, 4, 10, QLatin1Char('0'))
                        : QString(),
             total, number});
    }

    void voucher(db::Database &d, qint64 id, const QString &type, const QString &number,
                 const QDate &date, double total, int customer)
    {
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "EntryDate, PurchaseBillNo, TotalAmount, PartyID, TaxSystem) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'GST')"),
                  {id, type, number, date, date, number, total, customer});
    }

    void fill()
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c) {
            const bool registered = c % 4 == 0;
            const QString state = c % 3 == 0 ? QStringLiteral("7") : QStringLiteral("27");
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23) "
                                     "VALUES (?, ?, ?, ?)"),
                      {c, QStringLiteral("Customer %1").arg(c),
                       registered ? QStringLiteral("27ABCDE%1F1Z5").arg(c, 4, 10, QLatin1Char('0'))
                                  : QString(),
                       state});
        }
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
            voucher(d, b, QStringLiteral("Sale"), number, date, total, customer);
            for (int i = 0; i < 3; ++i)
                line(d, b, QStringLiteral("Sale"), date, customer, taxable[i], rates[i], inter,
                     registered, codes[i], total, number);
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

// Baseline: one bare pass over the year's tax lines, as every section's query makes one.
void BM_BareScanOfTheYear(benchmark::State &state)
{
    db::Database &d = data::CompanyDb();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            d.scalar(QStringLiteral(
                         "SELECT Sum(TaxableAmt) FROM VAT WHERE EntryDate >= ? AND EntryDate < ?"),
                     {Year.from, Year.to.addDays(1)}));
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
            benchmark::DoNotOptimize(notesToUnregistered(d, Year, notes));
            benchmark::DoNotOptimize(exportInvoices(d, Year));
            benchmark::DoNotOptimize(advanceReceiptsByState(d, Year));
            benchmark::DoNotOptimize(advanceTaxPaidByState(d, Year));
            benchmark::DoNotOptimize(nilRatedSupplies(d, Year));
            break;
        }
    }
}
BENCHMARK(BM_Section)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    company();
    benchmark::RunSpecifiedBenchmarks();
    data::CloseAllDatabases();
    return 0;
}
