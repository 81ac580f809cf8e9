// The returns of a small period, where what every run costs whatever the rows (the extra
// connections that read parts of the period, their keys) shows most: a month of 1,000 sale
// bills with 3 tax lines each, to registered buyers and consumers, in the state and across
// it. Each figure stands beside the bare sum of the month's tax lines in the same iterations.
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "support/BenchCompany.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

using namespace gstreturns;

namespace {

constexpr int Bills = 1000;
constexpr int Customers = 200;
const Period Month{QDate(2024, 6, 1), QDate(2024, 6, 30)};

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        writeTemplates(platform::appPath(QStringLiteral("gst returns")));
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c) {
            const QString state = c % 3 == 0 ? QStringLiteral("07") : QStringLiteral("27");
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23) "
                                     "VALUES (?, ?, ?, ?)"),
                      {c, QStringLiteral("Customer %1").arg(c),
                       c % 4 == 0
                           ? state + QStringLiteral("ABCDE%1F1Z5").arg(c, 4, 10, QLatin1Char('0'))
                           : QString(),
                       state});
        }
        const double rates[] = {5, 12, 18};
        for (int b = 1; b <= Bills; ++b) {
            const int customer = b % Customers + 1;
            const bool registered = customer % 4 == 0;
            const bool inter = customer % 3 == 0;
            const QDate date = Month.from.addDays(b * 30 / (Bills + 1));
            const QString number = QStringLiteral("GST/24-25/%1").arg(b, 5, 10, QLatin1Char('0'));
            double total = 0;
            double taxable[3], tax[3];
            for (int i = 0; i < 3; ++i) {
                taxable[i] = 100 + (b * 7 + i * 13) % 900;
                tax[i] = std::round(taxable[i] * rates[i]) / 100;
                total += taxable[i] + tax[i];
            }
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                     "Date, EntryDate, PurchaseBillNo, TotalAmount, PartyID, "
                                     "TaxSystem) VALUES (?, 'Sale', ?, ?, ?, ?, ?, ?, 'GST')"),
                      {b, QString::number(b), date, date, number, total, customer});
            for (int i = 0; i < 3; ++i) {
                const double half = std::round(tax[i] * 50) / 100;
                d.execute(
                    QStringLiteral(
                        "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                        "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                        "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                        "SGSTAmount, StateCode, GSTIN, TotalAmount, PurchaseBillNo) VALUES (?, "
                        "'Sale', ?, ?, ?, ?, 'Taxable', ?, ?, 'GST', '9988', ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?)"),
                    {b, date, date, customer, taxable[i],
                     inter ? QStringLiteral("Central") : QStringLiteral("Local"),
                     registered ? QStringLiteral("Y") : QStringLiteral("N"), inter ? rates[i] : 0.0,
                     inter ? tax[i] : 0.0, inter ? 0.0 : rates[i] / 2, inter ? 0.0 : half,
                     inter ? 0.0 : rates[i] / 2, inter ? 0.0 : tax[i] - half,
                     inter ? QStringLiteral("7") : QStringLiteral("27"),
                     registered ? QStringLiteral("x") : QString(), total, number});
            }
        }
        tx.commit();
    }
};

// Times `action` beside the bare sum of the month, both in every iteration; the action's
// time is the benchmark's, "bare ms" and "x bare" the floor and the ratio.
void besideBareSum(benchmark::State &state, const std::function<void()> &action)
{
    db::Database &d = data::CompanyDb();
    QElapsedTimer timer;
    double bare = 0, timed = 0;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(
            d.scalar(QStringLiteral("SELECT Sum(TaxableAmt) FROM VAT WHERE EntryDate >= ? AND "
                                    "EntryDate < ?"),
                     {Month.from, Month.to.addDays(1)}));
        const double b = double(timer.nsecsElapsed()) / 1e9;
        timer.start();
        action();
        const double t = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(t);
        bare += b;
        timed += t;
    }
    state.counters["bare ms"] = 1e3 * bare / double(state.iterations());
    state.counters["x bare"] = timed / bare;
}

// The B2B listing of the month, as its window lists it.
void BM_B2BListingOfAMonth(benchmark::State &state)
{
    besideBareSum(state, [] { benchmark::DoNotOptimize(b2bInvoices(data::CompanyDb(), Month)); });
}
BENCHMARK(BM_B2BListingOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond);

// The complete GSTR-1 workbook of the month, sheets read and the file written.
void BM_Gstr1WorkbookOfAMonth(benchmark::State &state)
{
    besideBareSum(state, [&state] {
        const ExportResult r = writeCompleteGstr1(data::CompanyDb(), Month);
        if (!r.written)
            state.SkipWithError(r.message.toStdString().c_str());
        QFile::remove(r.path);
    });
}
BENCHMARK(BM_Gstr1WorkbookOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new connection to the open company: what each extra connection of a listing costs when
// none is kept from an earlier one.
void BM_NewConnection(benchmark::State &state)
{
    const QString path = data::CompanyDb().path();
    const QString password = platform::Settings::companyPassword();
    besideBareSum(state, [&] { benchmark::DoNotOptimize(db::Database::open(path, password)); });
}
BENCHMARK(BM_NewConnection)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    static Company company;
    benchmark::RunSpecifiedBenchmarks();
    data::CloseAllDatabases();
    return 0;
}
