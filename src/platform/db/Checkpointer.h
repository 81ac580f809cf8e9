#pragma once
#include "platform/db/Database.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace db {

// What the log file is cut back to when it starts over: a burst of saves beside a reader on an
// old state of the file leaves it tens of megabytes long otherwise.
inline constexpr qint64 kLogLimit = 4 * 1024 * 1024;

// The busy handler every connection waits for the file with (see Database.cpp).
int waitForFile(void *since, int tries);

// The commits ask for checkpoints; this thread, with a connection of its own, copies what no
// reader needs any more, never waiting for a reader or a writer.
class Database::Checkpointer
{
public:
    Checkpointer(const QString &path, const QString &password, std::shared_ptr<KeyHolder> key,
                 OpenMode mode);
    ~Checkpointer();
    Checkpointer(const Checkpointer &) = delete;
    Checkpointer &operator=(const Checkpointer &) = delete;

    // Wakes the thread, starting it the first time; requests while one runs make one more.
    void request();

private:
    void run();
    // The whole log of `logged` frames is in the file: a log grown long is started over and cut
    // (see Checkpointer.cpp).
    void cutLongLog(Database &connection, int logged);

    const QString m_path, m_password;
    const std::shared_ptr<KeyHolder> m_key;
    const OpenMode m_mode;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false, m_stop = false;
    int m_cutRetryMs = 0; // the wait before the next epoch after one that could not empty the log
    std::thread m_thread;
};

} // namespace db
