#pragma once

namespace db {
class Database;
}

namespace receipts {

// Reads that must see the file at one moment (a receipt's rows as the window shows them and
// their digest): a read transaction of the connection while it lasts, ended as it goes. Inside
// a transaction of the connection already, that one holds the moment and this does nothing.
class ReadTransaction
{
public:
    explicit ReadTransaction(db::Database &database);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    db::Database &m_database;
    bool m_began = false;
};

} // namespace receipts
