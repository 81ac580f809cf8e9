#pragma once

namespace db {

class Database;

// All or nothing: commits only when commit() is called, and rolls back on destruction
// otherwise (an exception unwinding through a save leaves no half-written document).
// Nested transactions become savepoints of the outer one.
class Transaction
{
public:
    // Document: the commit is synced to the disk, so it outlives a power cut. Scratch
    // (tables a print refills each time): the commit does not wait for the disk where the
    // file allows it safely (see Database); a power cut may take it, nothing else. A
    // transaction inside another follows the outer one's way; a document may not be
    // written inside scratch.
    enum class Durability { Document, Scratch };

    explicit Transaction(Database &db, Durability durability = Durability::Document);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    void finish();

    Database &m_db;
    int m_level;
    bool m_scratch = false;
    bool m_done = false;
    bool m_holding = false; // the file held for writing, told to ownwork
};

} // namespace db
