// A long load in one program, as the making of a company of years of history or the one-time
// upgrade of a large file writes it: gigabytes committed in parts of tens of megabytes, the
// program's own checkpoints copying the log into the file beside it. In the second case a reader
// of the program holds its view of the file over the first gigabytes, so the log grows long, and
// lets go while the load goes on: the checkpoints then copy a long log beside the saves. Each part
// is followed by a search's small write and its read, as a search that classes what it reads does.
// Timed: the longest part and the longest search beside the load, against the floor: the same
// part written through the company file's log on the fresh company, before the load (the faster
// of two). Reported: the log's largest size while the load ran. A step that gave up waiting for
// the file ("in use elsewhere") fails the run: nothing else has the file open.
#include "data/Databases.h"
#include "platform/db/Transaction.h"

#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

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

// The largest size the file `log` reached while it was watched.
class CheckpointLoadLogWatch
{
public:
    explicit CheckpointLoadLogWatch(const QString &log)
        : m_thread([this, log] {
              while (!m_stop) {
                  m_largest = std::max(m_largest.load(), QFileInfo(log).size());
                  QThread::msleep(5);
              }
          })
    {}
    ~CheckpointLoadLogWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    qint64 largest() const { return m_largest; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_largest{0};
    std::thread m_thread;
};

void BM_LongLoadBesideItsOwnCheckpoints(benchmark::State &state)
{
    const int totalMiB = int(state.range(0));
    const int pinnedMiB = int(state.range(1));
    qint64 longestPart = 0, longestSearch = 0, floorPart = 0, largestLog = 0;
    int gaveUp = 0;
    for (auto _ : state) {
        BenchCompany company;
        data::OpenCompanyDatabase();
        db::Database &d = data::CompanyDb();
        int nextId = 1000000;
        // The floor: the same part written through the file's log, with nothing beside it.
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer took;
            took.start();
            checkpointLoadPart(d, nextId, CheckpointLoadPartMiB);
            const qint64 part = took.elapsed();
            floorPart = i == 0 ? part : std::min(floorPart, part);
        }
        int search = 1;
        std::shared_ptr<db::Database> reader;
        if (pinnedMiB > 0) {
            reader = d.openAnother();
            reader->execute(QStringLiteral("BEGIN"));
            reader->scalar(QStringLiteral("SELECT count(*) FROM Account"));
        }
        CheckpointLoadLogWatch log(d.path() + QStringLiteral("-wal"));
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
            std::fprintf(stderr,
                         "\r  %d of %d MiB, longest part %lld ms, search %lld ms, log %lld MiB",
                         written + CheckpointLoadPartMiB, totalMiB,
                         static_cast<long long>(longestPart), static_cast<long long>(longestSearch),
                         static_cast<long long>(log.largest() / (1024 * 1024)));
        }
        std::fprintf(stderr, "\n");
        largestLog = log.largest();
        data::CloseAllDatabases();
    }
    state.counters["longest_part_ms"] = double(longestPart);
    state.counters["floor_part_ms"] = double(floorPart);
    state.counters["longest_search_ms"] = double(longestSearch);
    state.counters["largest_log_mib"] = double(largestLog) / (1024 * 1024);
    state.counters["gave_up"] = gaveUp;
    if (gaveUp > 0)
        state.SkipWithError("a step gave up waiting for the file, which nothing else had open");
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
    return runBenchmarks();
}
