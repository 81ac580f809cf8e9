#pragma once

namespace db {

class Database;

// All or nothing: commits only when commit() is called, and rolls back on destruction
// otherwise (an exception unwinding through a save leaves no half-written document).
// Nested transactions become savepoints of the outer one.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Database &m_db;
    int m_level;
    bool m_done = false;
};

} // namespace db
