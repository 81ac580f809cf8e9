#include "platform/db/FileHolders.h"

#include <QFile>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <dirent.h>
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
// A handle of this process already open on the file `st` names (the engine's own), -1 when there
// is none. Closing any handle of a file drops every lock the process holds on it, the engine's
// included: where the process has the file open, it is asked through that handle.
int fileHoldersOwnHandleOn(const struct stat &st)
{
#ifdef Q_OS_LINUX
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int found = -1;
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(dir))
            continue;
        struct stat open;
        if (::fstat(int(fd), &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino) {
            found = int(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
#else
    Q_UNUSED(st);
    return -1;
#endif
}

// Whether another process holds a lock over the engine's lock bytes of the file open as `fd`:
// the lock this process would need to take the whole range for itself, of which the system names
// one of another process that stands in its way. The process's own locks never do.
bool fileHoldersOthersLockOn(int fd)
{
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
}
#endif

} // namespace

bool othersHoldLogIndex(const QString &shm)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(shm);
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (const int own = fileHoldersOwnHandleOn(st); own >= 0)
        return fileHoldersOthersLockOn(own);
    // This process has no handle on the file, so it holds no lock a handle's closing could
    // drop: one is opened to ask and closed, and nothing keeps the file's disk in use after.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool held = fileHoldersOthersLockOn(fd);
    ::close(fd);
    return held;
#else
    Q_UNUSED(shm);
    return false;
#endif
}

} // namespace db
