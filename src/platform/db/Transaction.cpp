/*
 * Opens, commits and rolls back a transaction on one connection, with the nesting depth kept in
 * the Database's m_savepoints. The outermost one runs BEGIN IMMEDIATE; inner ones are savepoints
 * and must end innermost first. commit() and rollback() both go through finish(), which tells
 * ownwork and restores the sync mode.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"
#include "platform/db/OwnWork.h"

namespace db {

Transaction::Transaction(Database &db, Durability durability) : m_db(db), m_level(db.m_savepoints)
{
    // The engine sets the sync of a commit only between transactions, so a document's
    // savepoint inside scratch would be committed unsynced.
    if (durability == Durability::Document && m_level > 0 && m_db.m_scratchSync)
        throw DbError(err::Generic,
                      QStringLiteral("A document cannot be saved inside a print's staging."));
    if (m_level == 0) {
        m_scratch = durability == Durability::Scratch;
        m_db.setScratchSync(m_scratch);
        try {
            m_db.executeScript(QStringLiteral("BEGIN IMMEDIATE;"));
            ownwork::began(m_db.path(), &m_db);
            m_holding = true;
        } catch (...) {
            // No destructor runs for a constructor that throws, so the sync mode is put back here.
            if (m_scratch)
                m_db.setScratchSync(false);
            throw;
        }
    } else {
        // The depth before this one is counted: directly inside the outermost, m_level is 1 and
        // the name sp1.
        m_db.executeScript(QStringLiteral("SAVEPOINT sp%1;").arg(m_level));
    }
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
    // If this throws, m_done is still false and the destructor rolls back.
    if (m_level == 0)
        m_db.executeScript(QStringLiteral("COMMIT;"));
    else
        m_db.executeScript(QStringLiteral("RELEASE sp%1;").arg(m_level));
    m_done = true;
    --m_db.m_savepoints;
    finish();
}

void Transaction::rollback()
{
    if (m_done)
        return;
    // Set before the statement runs, so a rollback that fails is not tried again by the
    // destructor.
    m_done = true;
    --m_db.m_savepoints;
    struct Finish
    {
        Transaction *t;
        ~Finish() { t->finish(); }
    } finishing{this};
    if (m_level == 0) {
        // The engine ends a transaction itself on some errors, and ROLLBACK would then fail.
        if (m_db.inTransaction())
            m_db.executeScript(QStringLiteral("ROLLBACK;"));
    } else {
        // ROLLBACK TO undoes the work but keeps the savepoint open; RELEASE removes it.
        m_db.executeScript(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1;").arg(m_level));
    }
}

// Every later commit on the connection is a document's again.
void Transaction::finish()
{
    if (m_holding && !m_db.inTransaction()) {
        ownwork::ended(m_db.path(), &m_db);
        m_holding = false;
    }
    if (!m_scratch || m_db.inTransaction())
        return;
    try {
        m_db.setScratchSync(false);
    } catch (...) {
    }
}

} // namespace db
