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
#include "support/BenchRun.h"
#include "support/GstSaleBills.h"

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
        addGstCustomers(d, Customers);
        addGstSaleBills(d, Bills, Customers, Month.from, 30);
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
    const int result = runBenchmarks();
    data::CloseAllDatabases();
    return result;
}
