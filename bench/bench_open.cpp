// Opening a company database and running the upgrade probes, as every company open does.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/ReceiptRepair.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/BusyCompany.h"

#include <benchmark/benchmark.h>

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

BusyCompany &busy()
{
    static BusyCompany c;
    return c;
}

// Opening a company of 100,000 orders and 50,000 receipts as the program does: a fresh
// connection (key derivation, cold page cache), the receipt repair and the upgrade probes.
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
