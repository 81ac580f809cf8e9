#pragma once

#include <atomic>

struct sqlite3;

namespace db {

class Database;

// Work on a connection that another thread may stop (a search the clerk cancels). Once stop()
// is called, the statement under way on the connection ends within a few thousand of the
// engine's steps, and so does every statement begun after, with a DbError; the work's own
// loops ask stopped(). The switch is made and ended on one thread, with no statement of the
// connection under way.
class StopSwitch
{
public:
    explicit StopSwitch(Database &database);
    ~StopSwitch();
    StopSwitch(const StopSwitch &) = delete;
    StopSwitch &operator=(const StopSwitch &) = delete;

    // From any thread.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    static int heed(void *stopSwitch);

    sqlite3 *m_db;
    std::atomic<bool> m_stopped{false};
};

} // namespace db
