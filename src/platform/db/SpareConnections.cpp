#include "platform/db/Database.h"

#include <sqlite3.h>

#include <mutex>

namespace db {

namespace {
// Connections handed back by openAnother()'s callers kept for the next ones: as many as the
// returns read with at once.
constexpr size_t kSpareConnections = 4;
} // namespace

std::shared_ptr<Database> Database::openAnother(Threads threads) const
{
    if (!m_db)
        throw DbError(err::Generic, QStringLiteral("The database is not open."));
    std::unique_ptr<Database> connection;
    {
        // The latest handed back that the engine was told is used as this caller will.
        const std::lock_guard<std::mutex> lock(m_spares->mutex);
        for (auto it = m_spares->idle.rbegin(); it != m_spares->idle.rend(); ++it) {
            if ((*it)->m_threads == threads) {
                connection = std::move(*it);
                m_spares->idle.erase(std::next(it).base());
                break;
            }
        }
    }
    // Never a connection to another file put at the path.
    if (m_keepsToPath && hasMoved())
        throw FileMoved(m_path);
    if (!connection)
        connection =
            openFile(m_path, m_password, m_held.valid ? OpenMode::KeptToPath : OpenMode::Existing,
                     m_key, threads);
    if (m_keepsToPath)
        connection->keepToFileAtPath();
    connection->m_checkpointer = m_checkpointer;
    connection->m_damageTeller = m_damageTeller;
    // Handed back, a connection waits for the next caller with its schema read, unless this
    // one has closed meanwhile or it was left inside a transaction (closing undoes that).
    return std::shared_ptr<Database>(
        connection.release(), [spares = std::weak_ptr<SpareConnections>(m_spares)](Database *d) {
            std::unique_ptr<Database> returned(d);
            const std::shared_ptr<SpareConnections> s = spares.lock();
            if (!s || !returned->isOpen() || returned->inTransaction())
                return;
            // Its pages are read again from the file when it is next used.
            sqlite3_db_release_memory(returned->m_db);
            const std::lock_guard<std::mutex> lock(s->mutex);
            if (s->idle.size() < kSpareConnections)
                s->idle.push_back(std::move(returned));
        });
}

} // namespace db
