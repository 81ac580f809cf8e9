#pragma once

#include <QString>

namespace db {

class Database;

// Which files this program itself holds for writing at the moment: a transaction of one of its
// connections, a cut of a file's log. A wait for a file that gives up while this program holds
// it is told as this program's own work, never as work elsewhere (FileInUse).
namespace ownwork {

// `holder` holds the file at `path` for writing from began() until ended().
void began(const QString &path, const void *holder);
void ended(const QString &path, const void *holder);
// Whether a holder other than `except` holds the file at `path` now.
bool heldByThisProgram(const QString &path, const void *except);

// began() for its lifetime.
class Hold
{
public:
    Hold(const QString &path, const void *holder) : m_path(path), m_holder(holder)
    {
        began(m_path, m_holder);
    }
    ~Hold() { ended(m_path, m_holder); }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    const QString m_path;
    const void *m_holder;
};

} // namespace ownwork
} // namespace db
