#include "platform/db/LogAtPath.h"

#include "platform/db/FileHolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace db {

LogOfAnotherFile::LogOfAnotherFile(const QString &path, const QString &outcome)
    : DbError(err::DiskOrNetwork,
              QStringLiteral("The company file %1 was moved, renamed or replaced while a program "
                             "still had it open, and that program still uses the log kept "
                             "beside it. %2 Close the company in every program that has it "
                             "open (the counters, Ombrel), then try again.")
                  .arg(QDir::toNativeSeparators(path), outcome)),
      m_path(path)
{}

namespace logpath {

namespace {

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// This program's connections that keep to their path, by path: the file each holds.
struct Holders
{
    std::mutex mutex;
    QMultiHash<QString, FileIdentity> held;
    QStringList setAside;
};

Holders &holders()
{
    static Holders h;
    return h;
}

std::optional<FileIdentity> readStamp(const QString &stamp)
{
    QFile f(stamp);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FileIdentity::fromText(f.read(256));
}

// Written under a name of its own, synced, renamed into place and the folder synced: the stamp
// is on the disk before the log holds anything written after it.
void writeStamp(const QString &stamp, const FileIdentity &id)
{
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(stamp);
    const QByteArray temp = target + '.' + QByteArray::number(qint64(::getpid()));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return; // a folder we cannot write in: the log there stays unstamped
    const QByteArray text = id.text();
    const bool written =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return;
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(stamp).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#else
    QFile f(stamp);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(id.text());
#endif
}

// Whether another program uses the log's index at `shm`, asked of its locks themselves.
bool othersUseIndex(const QString &shm)
{
    return othersHoldLogIndex(shm);
}

// Whether a connection of this program holds a file at `path` other than `id`.
bool holdsAnother(const Holders &h, const QString &path, const FileIdentity &id)
{
    for (auto it = h.held.constFind(path); it != h.held.cend() && it.key() == path; ++it)
        if (!(*it == id))
            return true;
    return false;
}

// The log renamed aside whole, its index removed (nobody uses it; the engine builds it anew).
void setAside(Holders &h, const QString &path)
{
    const QString wal = path + QStringLiteral("-wal");
    const QString base = path + QStringLiteral("-wal-set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(wal, aside))
        return; // another program set it aside first
    QFile::remove(path + QStringLiteral("-shm"));
    h.setAside << QStringLiteral("The log kept beside the company file %1 was not written for "
                                 "it: the file was moved, renamed or replaced since. The log was "
                                 "set aside whole as %2 and nothing of it was applied.")
                      .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside));
}

} // namespace

QByteArray FileIdentity::text() const
{
    return QByteArray::number(device) + ' ' + QByteArray::number(inode) + ' ' +
           QByteArray::number(bornSeconds) + ' ' + QByteArray::number(bornNanoseconds) + '\n';
}

FileIdentity FileIdentity::fromText(const QByteArray &text)
{
    const QList<QByteArray> parts = text.trimmed().split(' ');
    FileIdentity id;
    if (parts.size() != 4)
        return id; // names no file: a stamp cut short is another file's
    id.device = parts[0].toULongLong();
    id.inode = parts[1].toULongLong();
    id.bornSeconds = parts[2].toLongLong();
    id.bornNanoseconds = parts[3].toUInt();
    id.valid = true;
    return id;
}

FileIdentity identityAt(const QString &path)
{
    FileIdentity id;
#ifdef Q_OS_LINUX
    struct statx st;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_INO | STATX_BTIME, &st) !=
            0 ||
        !S_ISREG(st.stx_mode))
        return id;
    id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    id.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        id.bornSeconds = st.stx_btime.tv_sec;
        id.bornNanoseconds = st.stx_btime.tv_nsec;
    }
    id.valid = true;
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return id;
    id.inode = quint64(qHash(info.canonicalFilePath()));
    id.bornSeconds = info.birthTime().toSecsSinceEpoch();
    id.valid = true;
#endif
    return id;
}

QString stampFile(const QString &path)
{
    return path + QStringLiteral("-stamp");
}

FileIdentity prepareOpening(const QString &path)
{
    const QString file = absolute(path);
    const FileIdentity id = identityAt(file);
    if (!id.valid)
        return id; // nothing there: the opening says so
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    const std::optional<FileIdentity> stamped = readStamp(stampFile(file));
    const bool ownHoldsAnother = holdsAnother(h, file, id);
    if (ownHoldsAnother || (stamped && !(*stamped == id))) {
        if (ownHoldsAnother || othersUseIndex(file + QStringLiteral("-shm")))
            throw LogOfAnotherFile(file);
        if (QFileInfo(file + QStringLiteral("-wal")).size() > 0)
            setAside(h, file);
    }
    return id;
}

bool holdOpened(const QString &path, const FileIdentity &checked)
{
    const QString file = absolute(path);
    if (!checked.valid || !(identityAt(file) == checked))
        return false;
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    // Stamped once the file opened (one that does not open is left with nothing beside it),
    // before this connection writes anything into the log.
    const QString stamp = stampFile(file);
    const std::optional<FileIdentity> stamped = readStamp(stamp);
    if (!stamped || !(*stamped == checked))
        writeStamp(stamp, checked);
    h.held.insert(file, checked);
    return true;
}

void releaseHeld(const QString &path, const FileIdentity &held)
{
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    const QString file = absolute(path);
    for (auto it = h.held.find(file); it != h.held.end() && it.key() == file; ++it)
        if (*it == held) {
            h.held.erase(it);
            return;
        }
}

QStringList takeSetAsideNotes()
{
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    return std::exchange(h.setAside, {});
}

} // namespace logpath
} // namespace db
