#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

namespace db {

Transaction::Transaction(Database &db) : m_db(db), m_level(db.m_savepoints)
{
    if (m_level == 0)
        m_db.executeScript(QStringLiteral("BEGIN IMMEDIATE;"));
    else
        m_db.executeScript(QStringLiteral("SAVEPOINT sp%1;").arg(m_level));
    ++m_db.m_savepoints;
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    if (m_level == 0)
        m_db.executeScript(QStringLiteral("COMMIT;"));
    else
        m_db.executeScript(QStringLiteral("RELEASE sp%1;").arg(m_level));
    m_done = true;
    --m_db.m_savepoints;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_savepoints;
    if (m_level == 0) {
        if (m_db.inTransaction())
            m_db.executeScript(QStringLiteral("ROLLBACK;"));
    } else {
        m_db.executeScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1;").arg(m_level));
    }
}

} // namespace db
