#include "platform/db/ReadSnapshot.h"

#include "platform/db/Database.h"

namespace db {

ReadSnapshot::ReadSnapshot(Database &database) : m_db(database)
{
    if (m_db.inTransaction())
        return;
    m_db.executeScript(QStringLiteral("BEGIN DEFERRED;"));
    m_began = true;
}

ReadSnapshot::~ReadSnapshot()
{
    if (!m_began || !m_db.inTransaction())
        return;
    try {
        // Only read under it: ending it keeps or loses nothing.
        m_db.executeScript(QStringLiteral("ROLLBACK;"));
    } catch (...) {
    }
}

} // namespace db
