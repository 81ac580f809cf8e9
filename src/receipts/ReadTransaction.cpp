#include "receipts/ReadTransaction.h"

#include "platform/db/Database.h"

#include <sqlite3.h>

namespace receipts {

ReadTransaction::ReadTransaction(db::Database &database) : m_database(database)
{
    if (sqlite3_get_autocommit(database.handle()) == 0)
        return;
    m_database.executeScript(QStringLiteral("BEGIN DEFERRED;"));
    m_began = true;
}

ReadTransaction::~ReadTransaction()
{
    if (!m_began)
        return;
    try {
        m_database.executeScript(QStringLiteral("COMMIT;"));
    } catch (...) {
        // Nothing was written: ended as a rollback, whatever the engine said.
        sqlite3_exec(m_database.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

} // namespace receipts
