/*
 * Keeps one process-wide multimap from a file's absolute path to its holders, guarded by one
 * mutex: began() and ended() add and drop a pair, and heldByThisProgram() looks under the path for
 * a holder other than the asker.
 */
#include "platform/db/OwnWork.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>

#include <mutex>

namespace db::ownwork {

namespace {

std::mutex &ownWorkMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The holders of each file, by its absolute path.
QMultiHash<QString, const void *> &ownWorkHolders()
{
    static QMultiHash<QString, const void *> holders;
    return holders;
}

QString ownWorkKey(const QString &path)
{
    // Works on the text of the path alone: "a/../b" and "b" meet at one key, but symbolic links
    // are not followed.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void began(const QString &path, const void *holder)
{
    const QString key = ownWorkKey(path);
    const std::lock_guard lock(ownWorkMutex());
    ownWorkHolders().insert(key, holder);
}

void ended(const QString &path, const void *holder)
{
    const QString key = ownWorkKey(path);
    const std::lock_guard lock(ownWorkMutex());
    // Removes every equal pair, so holds do not nest: after two began() calls by one holder, a
    // single ended() releases both.
    ownWorkHolders().remove(key, holder);
}

bool heldByThisProgram(const QString &path, const void *except)
{
    const QString key = ownWorkKey(path);
    const std::lock_guard lock(ownWorkMutex());
    const auto &holders = ownWorkHolders();
    for (auto it = holders.constFind(key); it != holders.cend() && it.key() == key; ++it)
        if (it.value() != except)
            return true;
    return false;
}

} // namespace db::ownwork
