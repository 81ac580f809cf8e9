// A long load in one program, as the making of a company of years of history or the one-time
// upgrade of a large file writes it: gigabytes committed in parts of tens of megabytes, the
// program's own checkpoints copying the log into the file beside it. In the second case a reader
// of the program holds its view of the file over the first gigabytes, so the log grows long, and
// lets go while the load goes on: the checkpoints then copy a long log beside the saves. Each part
// is followed by a search's small write and its read, as a search that classes what it reads does.
// Timed: the longest part and the longest search beside the load, against a part's bare write of
// the same size on a connection without a log (its floor), and how many steps gave up waiting for
// the file ("in use elsewhere"), which must be none: nothing else has the file open.
#include "data/Databases.h"
#include "platform/db/Transaction.h"

#include "support/BenchCompany.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int CheckpointLoadRowBytes = 2000;
constexpr int CheckpointLoadPartMiB = 64;

// One part of the load: rows of accounts with long addresses, `mib` megabytes.
void checkpointLoadPart(db::Database &d, int &nextId, int mib)
{
    const QString address(CheckpointLoadRowBytes, QLatin1Char('x'));
    const int rows = mib * 1024 * 1024 / CheckpointLoadRowBytes;
    db::Transaction tx(d);
    for (int i = 0; i < rows; ++i, ++nextId)
        d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Address) VALUES "
                                 "(?, ?, ?)"),
                  {nextId, QStringLiteral("Load %1").arg(nextId), address});
    tx.commit();
}

void BM_LongLoadBesideItsOwnCheckpoints(benchmark::State &state)
{
    const int totalMiB = int(state.range(0));
    const int pinnedMiB = int(state.range(1));
    qint64 longestPart = 0, longestSearch = 0, floorPart = 0;
    int gaveUp = 0;
    for (auto _ : state) {
        BenchCompany company;
        data::OpenCompanyDatabase();
        db::Database &d = data::CompanyDb();
        int nextId = 1000000;
        // The floor: one part written and committed with no log beside it, on a copy of its own.
        {
            auto bare = d.openAnother();
            bare->executeScript(QStringLiteral("CREATE TEMP TABLE Floor (Id INTEGER, Name TEXT, "
                                               "Address TEXT);"));
            const QString address(CheckpointLoadRowBytes, QLatin1Char('x'));
            QElapsedTimer took;
            took.start();
            db::Transaction tx(*bare);
            for (int i = 0; i < CheckpointLoadPartMiB * 1024 * 1024 / CheckpointLoadRowBytes; ++i)
                bare->execute(QStringLiteral("INSERT INTO temp.Floor VALUES (?, ?, ?)"),
                              {i, QStringLiteral("Load %1").arg(i), address});
            tx.commit();
            floorPart = took.elapsed();
        }
        int search = 1;
        std::shared_ptr<db::Database> reader;
        if (pinnedMiB > 0) {
            reader = d.openAnother();
            reader->execute(QStringLiteral("BEGIN"));
            reader->scalar(QStringLiteral("SELECT count(*) FROM Account"));
        }
        for (int written = 0; written < totalMiB; written += CheckpointLoadPartMiB) {
            if (reader && written >= pinnedMiB) {
                reader->execute(QStringLiteral("COMMIT"));
                reader.reset();
            }
            QElapsedTimer took;
            took.start();
            try {
                checkpointLoadPart(d, nextId, CheckpointLoadPartMiB);
            } catch (const db::FileInUse &) {
                ++gaveUp;
            }
            longestPart = std::max(longestPart, took.elapsed());
            took.restart();
            try {
                db::Transaction tx(d);
                d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES "
                                         "(?, ?)"),
                          {search, QStringLiteral("Search %1").arg(search)});
                tx.commit();
                ++search;
                benchmark::DoNotOptimize(
                    d.scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID < 100"))
                        .toInt());
            } catch (const db::FileInUse &) {
                ++gaveUp;
            }
            longestSearch = std::max(longestSearch, took.elapsed());
            std::fprintf(stderr, "\r  %d of %d MiB, longest part %lld ms, search %lld ms",
                         written + CheckpointLoadPartMiB, totalMiB,
                         static_cast<long long>(longestPart),
                         static_cast<long long>(longestSearch));
        }
        std::fprintf(stderr, "\n");
        data::CloseAllDatabases();
    }
    state.counters["longest_part_ms"] = double(longestPart);
    state.counters["floor_part_ms"] = double(floorPart);
    state.counters["longest_search_ms"] = double(longestSearch);
    state.counters["gave_up"] = gaveUp;
}
BENCHMARK(BM_LongLoadBesideItsOwnCheckpoints)
    ->Args({3072, 0})
    ->Args({3072, 2048})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
