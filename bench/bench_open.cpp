// Opening a company database and running the upgrade probes, as every company open does.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/ReceiptRepair.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/BenchRun.h"
#include "support/BusyCompany.h"
#include "support/ColdFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using Company = BenchCompany;

void BM_OpenCompanyAndUpgrade(benchmark::State &state)
{
    Company company;
    for (auto _ : state) {
        data::CloseCompanyDatabase();
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
    }
}
BENCHMARK(BM_OpenCompanyAndUpgrade)->Unit(benchmark::kMillisecond);

void BM_UpgradeProbesOnOpenHandle(benchmark::State &state)
{
    Company company;
    data::OpenCompanyDatabase();
    for (auto _ : state)
        data::UpgradeCompanyDatabase();
}
BENCHMARK(BM_UpgradeProbesOnOpenHandle)->Unit(benchmark::kMicrosecond);

// What opening a file already upgraded asks before it upgrades: whether any step is due,
// which sends the upgrade beside the windows with its bar.
void BM_UpgradeDueCheckOnOpenHandle(benchmark::State &state)
{
    Company company;
    data::OpenCompanyDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(data::upgradeIsDue(data::CompanyDb()));
}
BENCHMARK(BM_UpgradeDueCheckOnOpenHandle)->Unit(benchmark::kMicrosecond);

// The busy company, made once for each number of orders in turn; 1,000,000 orders take a
// minute or two to write.
BusyCompany &busy(int orders = BusyCompany::DefaultOrders)
{
    static std::unique_ptr<BusyCompany> made;
    if (!made || made->Orders != orders) {
        made.reset(); // one application folder at a time
        made = std::make_unique<BusyCompany>(orders);
        // The work of the first open (letter folding, indexes) done, as on a file in use.
        data::CloseCompanyDatabase();
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
    }
    return *made;
}

// Opening the company of 100,000 orders and 50,000 receipts again in the same run: the key
// kept from the first open, the receipt repair and the upgrade probes.
void BM_OpenBusyCompany(benchmark::State &state)
{
    busy();
    for (auto _ : state) {
        data::CloseCompanyDatabase();
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
    }
}
BENCHMARK(BM_OpenBusyCompany)->Unit(benchmark::kMillisecond);

// The same open of a file that lacks the index of unsplit receipts, as files made before it
// did: the repair reads every voucher row. (The index step is left out: it would add the
// index at the first open.)
void BM_OpenBusyCompanyWithoutReceiptIndex(benchmark::State &state)
{
    busy();
    data::CompanyDb().execute(QStringLiteral("DROP INDEX IF EXISTS ix_Voucher_UnsplitReceipts"));
    for (auto _ : state) {
        data::CloseCompanyDatabase();
        data::OpenCompanyDatabase();
        data::RepairReceipts();
        db::Database &d = data::CompanyDb();
        data::AddCompanyColumns(d);
        data::AddCompanyNumberColumns(d);
        data::AddVoucherPaymentColumns(d);
        data::AddAccountColumns(d);
        data::AddVatGstColumns(d);
        data::AddEntryDateColumns(d);
    }
    data::EnsureIndexes(data::CompanyDb());
}
BENCHMARK(BM_OpenBusyCompanyWithoutReceiptIndex)->Unit(benchmark::kMillisecond);

// ---- the first open of a run, in a fresh process
//
// A program run opens its company once: the password's key is derived then (it is kept for
// the rest of the run), the schema read, and the engine's caches are empty. Before each run
// the company file is dropped from the system's file cache (see ColdFile.h); the program and
// its libraries stay cached. Each run is a child process of this program that times its own
// open (its start-up left out) and prints nanoseconds:
//   bench_open --open-once bare|company <application folder> <data folder>
// "bare" opens the encrypted file and reads its schema; "company" opens it as the program
// does, with the receipt repair and the upgrade probes.
int openOnce(const QString &what, const QString &appFolder, const QString &dataFolder)
{
    platform::setAppFolder(appFolder);
    data::DataPath = dataFolder;
    const QString file = data::companyDatabaseFile();
    const QString password = platform::Settings::companyPassword();
    QElapsedTimer timer;
    timer.start();
    if (what == QLatin1String("bare")) {
        auto d = db::Database::open(file, password);
    } else if (what == QLatin1String("company")) {
        data::openCompany();
        if (data::upgradeCompanyDatabase())
            return 1;
    } else {
        return 2;
    }
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
    return 0;
}

double secondsOfFreshOpen(const char *what)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open-once"), QString::fromLatin1(what), platform::appFolder(),
                 data::DataPath});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble() / 1e9;
}

// Arg: orders. The time is the program's first open; "bare ms" the bare open of the same
// file in a fresh process of the same iteration, "x bare" their ratio.
void BM_FirstOpenOfARun(benchmark::State &state)
{
    busy(int(state.range(0)));
    data::CloseCompanyDatabase();
    double bare = 0, open = 0;
    const QString file = data::companyDatabaseFile();
    for (auto _ : state) {
        dropFromSystemCache(file);
        const double b = secondsOfFreshOpen("bare");
        dropFromSystemCache(file);
        const double o = secondsOfFreshOpen("company");
        if (b < 0 || o < 0) {
            state.SkipWithError("the opening process failed");
            return;
        }
        state.SetIterationTime(o);
        bare += b;
        open += o;
    }
    state.counters["bare ms"] = 1e3 * bare / double(state.iterations());
    state.counters["x bare"] = open / bare;
}
BENCHMARK(BM_FirstOpenOfARun)
    ->ArgName("orders")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--open-once") == 0) {
        try {
            return openOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
        } catch (const db::DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
