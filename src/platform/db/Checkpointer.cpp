#define SQLITE_HAS_CODEC 1
#include "platform/db/Checkpointer.h"
#include "platform/db/OwnWork.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>

#include <sqlite3.h>

namespace db {

namespace {

// How long the checkpoints' thread lets a save finish before it tries a given-way epoch again.
constexpr int kEpochRetryMs = 20;
// After an epoch whose log a reader kept from being emptied, the next one waits this long,
// twice as long after each further one, up to kCutRetryMaxMs: the reader is usually still at it,
// and each try takes the writer's lock for a moment, which a save would wait for.
constexpr int kCutRetryMaxMs = 320;

} // namespace

// In WAL mode a commit appends the document's pages to the log and syncs the log; copying
// the log back into the file (a checkpoint) is the engine's other half of the work. Left to
// the engine, the commit that finds the log long runs the checkpoint itself: it writes and
// syncs the file inside the save's COMMIT, and while the returns read a period the pages
// they pin pile up, so a save beside them could wait on a long copy. Here the commit only
// asks for a checkpoint, and a thread of the connection's own copies what no reader needs
// any more, with a connection of its own, never waiting for a reader or a writer (a
// passive checkpoint). The log is synced at every commit as before, so each saved document
// is on the disk when its save returns; a checkpoint only moves it within the disk.

Database::Checkpointer::Checkpointer(const QString &path, const QString &password,
                                     std::shared_ptr<KeyHolder> key, OpenMode mode)
    : m_path(path), m_password(password), m_key(std::move(key)), m_mode(mode)
{}

Database::Checkpointer::~Checkpointer()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void Database::Checkpointer::request()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = true;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void Database::Checkpointer::run()
{
    std::unique_ptr<Database> connection;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stop; });
        if (m_stop)
            break;
        m_pending = false;
        lock.unlock();
        try {
            if (!connection)
                connection = openFile(m_path, m_password, m_mode, m_key);
            // A company file's log is emptied whole at each pass, as an epoch; what a reader
            // keeps from being emptied, the next request empties. A save holding the writer's
            // lock is never waited for: the epoch gives way and is tried again a moment later.
            if (m_mode == OpenMode::KeptToPath) {
                const bool emptied = connection->emptyLog();
                lock.lock();
                if (connection->m_epochGaveWay) {
                    if (!m_stop && !m_pending) {
                        m_wake.wait_for(lock, std::chrono::milliseconds(kEpochRetryMs),
                                        [this] { return m_pending || m_stop; });
                        m_pending = true;
                    }
                } else if (emptied) {
                    m_cutRetryMs = 0;
                } else {
                    // The saves' requests meanwhile are kept, and taken once the wait is over.
                    m_cutRetryMs = m_cutRetryMs == 0 ? kEpochRetryMs
                                                     : std::min(2 * m_cutRetryMs, kCutRetryMaxMs);
                    m_wake.wait_for(lock, std::chrono::milliseconds(m_cutRetryMs),
                                    [this] { return m_stop; });
                }
                continue;
            }
            // What it cannot copy now (a reader still needs it) the next request copies.
            int logged = 0, copied = 0;
            sqlite3_wal_checkpoint_v2(connection->m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged,
                                      &copied);
            if (logged > 0 && copied == logged)
                cutLongLog(*connection, logged);
        } catch (const DbError &) {
            // The file cannot be opened now: the log stays until the next request, or
            // until the last connection closes, which copies it as it always did.
        }
        lock.lock();
    }
    lock.unlock();
    connection.reset();
}

// The whole log of `logged` frames is in the file. A log a reader kept from starting over
// grew long meanwhile; the limit would cut it only once a later save starts it over: it is
// started over and cut now, unless a reader or a writer is at it (nothing waits for them;
// the next request tries again). The cut holds the writer's lock while it copies what was
// logged since the pass before it, so it is made only once a pass finds nothing new
// logged: while saves go on (a long load), each pass copies what came meanwhile with no
// lock held, and the saves are never kept waiting on a long copy. A writer arriving during
// the cut waits the moment the cut takes.
void Database::Checkpointer::cutLongLog(Database &connection, int logged)
{
    if (QFileInfo(m_path + QStringLiteral("-wal")).size() <= kLogLimit)
        return;
    int now = 0, copied = 0;
    sqlite3_wal_checkpoint_v2(connection.m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &now, &copied);
    if (copied != now)
        return; // a reader came: the next save's request tries again
    if (now != logged) {
        // Saves went on while the last pass copied, and this one copied them: once more,
        // until a pass finds nothing new.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = true;
        return;
    }
    sqlite3_busy_handler(connection.m_db, nullptr, nullptr);
    {
        const ownwork::Hold cut(m_path, &connection);
        sqlite3_wal_checkpoint_v2(connection.m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                  nullptr);
    }
    sqlite3_busy_handler(connection.m_db, waitForFile, &connection.m_waitingSince);
}

} // namespace db
