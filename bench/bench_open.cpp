// Opening a company database and running the upgrade probes, as every company open does.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/BenchCompany.h"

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
