#pragma once

namespace db {

class Database;

// The rows a window shows and what it keeps of them read as of one moment: a read transaction
// (BEGIN DEFERRED) from the first statement to its end, so another counter's commit falls wholly
// before or wholly after. Inside a transaction already open it adds nothing. Nothing is written
// under it: a db::Transaction cannot begin while it lasts.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Database &database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    Database &m_db;
    bool m_began = false;
};

} // namespace db
