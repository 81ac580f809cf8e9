// The compaction of a company ("Refresh" on the start screen: the file held to itself,
// compacted in place, its log copied in, checked) beside, in the same iterations, its floor:
// a bare VACUUM and integrity check of a copy of the same file on a connection of its own,
// opened and keyed beforehand ("vacuum and check ms"), and the same with the connection's close,
// which copies the vacuumed log into the file ("vacuum, check and close ms"). The goal is the
// compaction within 1.5 times it ("x vacuum and check", "x vacuum, check and close"). Arg: customers saved, every other one then deleted, so
// each compaction has the same room to win back (30,000 make some 6 MiB).
#define SQLITE_HAS_CODEC 1

#include "companies/DataFiles.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include <unistd.h>

namespace {

struct LooseCompany
{
    explicit LooseCompany(int customers) : customers(customers)
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        db::Transaction t(d);
        for (int a = 1; a <= customers; ++a)
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile1, "
                                     "Address, City, OpBal) VALUES (?, ?, ?, ?, ?, 0)"),
                      {a, QStringLiteral("Customer %1").arg(a),
                       QStringLiteral("98%1").arg(10000000 + a),
                       QStringLiteral("%1, Sector %2, near the old market road, opposite the "
                                      "bank, second floor")
                           .arg(a % 997)
                           .arg(a % 60),
                       QStringLiteral("New Delhi")});
        d.execute(QStringLiteral("DELETE FROM Account WHERE AccountID % 2 = 0"));
        t.commit();
        data::CloseAllDatabases();
        target = platform::appPath(QStringLiteral("CompactionBench"));
        QDir().mkpath(target);
    }
    ~LooseCompany() { data::CloseAllDatabases(); }

    QString file() const { return QDir(data::DataPath).filePath(data::CompanyDatabaseName); }
    QString out(const char *name) const { return QDir(target).filePath(QLatin1String(name)); }

    BenchCompany app;
    int customers;
    QString target;
};

LooseCompany &company(int customers)
{
    static std::unique_ptr<LooseCompany> made;
    if (!made || made->customers != customers) {
        made.reset();
        made = std::make_unique<LooseCompany>(customers);
    }
    return *made;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void copyFile(const QString &from, const QString &to)
{
    for (const char *side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(side));
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy the company file");
}

// A connection of the engine's own to `file`, keyed with the password and proved.
sqlite3 *engineConnection(const QString &file)
{
    sqlite3 *c = nullptr;
    const QByteArray key = platform::Settings::companyPassword().toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK ||
        sqlite3_key(c, key.constData(), int(key.size())) != SQLITE_OK ||
        sqlite3_exec(c, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        throw std::runtime_error("cannot open the company file");
    return c;
}

void BM_Compaction(benchmark::State &state)
{
    LooseCompany &c = company(int(state.range(0)));
    const QString compacted = c.out("compacted.mdb"), bare = c.out("bare.mdb");
    const QString password = platform::Settings::companyPassword();
    double compactionS = 0, bareS = 0, bareClosedS = 0, mib = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        copyFile(c.file(), compacted);
        copyFile(c.file(), bare);
        mib = double(QFileInfo(c.file()).size()) / double(1 << 20);
        sqlite3 *own = engineConnection(bare);
        ::sync();
        t.start();
        companies::CompactRepairAccessDB(compacted, password);
        const double compaction = seconds(t);
        ::sync();
        t.start();
        const int rc =
            sqlite3_exec(own, "VACUUM; PRAGMA integrity_check;", nullptr, nullptr, nullptr);
        const double vacuum = seconds(t);
        // Closing the last connection copies the vacuumed pages from the log into the file,
        // which the compaction does before its check: the floor with the same work done.
        t.start();
        sqlite3_close_v2(own);
        const double close = seconds(t);
        if (rc != SQLITE_OK) {
            state.SkipWithError("the bare vacuum failed");
            return;
        }
        state.SetIterationTime(compaction);
        compactionS += compaction;
        bareS += vacuum;
        bareClosedS += vacuum + close;
    }
    state.SetLabel(QStringLiteral("%1 MiB").arg(mib, 0, 'f', 1).toStdString());
    state.counters["vacuum and check ms"] = 1e3 * bareS / double(state.iterations());
    state.counters["x vacuum and check"] = compactionS / bareS;
    state.counters["vacuum, check and close ms"] = 1e3 * bareClosedS / double(state.iterations());
    state.counters["x vacuum, check and close"] = compactionS / bareClosedS;
}
BENCHMARK(BM_Compaction)
    ->ArgName("customers")
    ->Arg(2000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
