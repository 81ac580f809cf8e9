#define SQLITE_HAS_CODEC 1
// A connection whose file left its path: its commits are refused, and the log at the path,
// the moved file's, is kept with the file this connection holds.
#include "platform/db/Checkpointer.h"

#include <sqlite3.h>

namespace db {

void Database::keepToFileAtPath()
{
    if (!m_db || m_keepsToPath)
        return;
    m_keepsToPath = true;
    sqlite3_commit_hook(m_db, beforeCommit, this);
}

bool Database::hasMoved() const
{
    if (!m_keepsToPath || !m_db)
        return false;
    if (!m_moved) {
        // The engine's own look: the path no longer names the file it has open (gone, or
        // another file put there).
        int moved = 0;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
            moved)
            m_moved = true;
    }
    return m_moved;
}

int Database::beforeCommit(void *database)
{
    return static_cast<Database *>(database)->hasMoved() ? 1 : 0;
}

void Database::refuseIfMoved()
{
    if (m_keepsToPath && !inTransaction() && hasMoved()) {
        keepLogIfMoved();
        throw FileMoved(m_path);
    }
}

void Database::keepLogIfMoved()
{
    if (m_logKept || !hasMoved())
        return;
    // The log at the path is the moved file's: it is copied into the file this connection
    // holds, and nothing at the path is deleted by name (the engine deletes the log and its
    // index as the last connection closes). The spare and checkpoint connections go first,
    // so that the copy may empty the log; nothing waits for another program's reader. What a
    // reader kept from being copied, the next look copies (or the close).
    int persist = 1;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    m_spares = std::make_shared<SpareConnections>();
    m_checkpointer.reset();
    if (!m_wal || inTransaction()) {
        m_logKept = !m_wal;
        return;
    }
    sqlite3_busy_handler(m_db, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    m_logKept = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                          nullptr) == SQLITE_OK;
    sqlite3_busy_handler(m_db, waitForFile, &m_waitingSince);
}

} // namespace db
