#include "platform/db/FileHolders.h"

#include <QFile>

#include <map>
#include <mutex>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

namespace {

// How the engine locks its log index: the write, checkpoint, recovery and five read slots from
// byte 120, then the byte every process using the index holds a shared lock on for as long as it
// uses it (its "dead man's switch") at 128.
constexpr off_t kLogIndexFirstSlot = 120;
constexpr off_t kLogIndexInUseByte = 128;

#ifdef Q_OS_UNIX
// A handle on each log index this program asked about, kept open for the program's life: closing
// any handle of a file drops every lock the process holds on it, the engine's own included, so a
// handle opened to ask is never closed. One per index file asked about, and asked only when the
// file at a path is in doubt.
struct FileHoldersHandles
{
    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, int> open;
};

FileHoldersHandles &fileHoldersHandles()
{
    static FileHoldersHandles handles;
    return handles;
}

// A handle on the index at `shm` (the file there now), -1 when there is none.
int fileHoldersHandleOf(const QString &shm)
{
    const QByteArray path = QFile::encodeName(shm);
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    FileHoldersHandles &h = fileHoldersHandles();
    const std::lock_guard<std::mutex> lock(h.mutex);
    if (const auto it = h.open.find({st.st_dev, st.st_ino}); it != h.open.end())
        return it->second;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    // Kept even where it turns out not to be needed: closing it would drop the engine's locks.
    struct stat opened;
    if (::fstat(fd, &opened) != 0)
        return -1;
    // The file at the path may have been replaced between the two looks: keyed by what opened
    // (a handle on a file already asked about stays open beside the first, unused).
    const auto it = h.open.emplace(std::pair{opened.st_dev, opened.st_ino}, fd).first;
    return it->second;
}
#endif

} // namespace

bool othersHoldLogIndex(const QString &shm)
{
#ifdef Q_OS_UNIX
    const int fd = fileHoldersHandleOf(shm);
    if (fd < 0)
        return false;
    // The lock this process would need to take the whole range for itself: the system names a
    // lock of another process that stands in its way. The process's own locks never do.
    struct flock question
    {
    };
    question.l_type = F_WRLCK;
    question.l_whence = SEEK_SET;
    question.l_start = kLogIndexFirstSlot;
    question.l_len = kLogIndexInUseByte - kLogIndexFirstSlot + 1;
    if (::fcntl(fd, F_GETLK, &question) != 0)
        return false;
    return question.l_type != F_UNLCK;
#else
    Q_UNUSED(shm);
    return false;
#endif
}

} // namespace db
