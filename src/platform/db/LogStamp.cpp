#include "platform/db/LogStamp.h"

#include "platform/db/TestVfs.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db::logpath {

namespace {

constexpr char kStampKindWord[] = "log-stamp ";
constexpr int kStampKind = 2;
constexpr char kStampHeading[] = "log-stamp 2";

// The error of the last stamp this thread failed to write.
thread_local int stampWriteErrno = 0;

// A line's kind as a later build would write one: a plain lower-case word.
bool stampKindWord(const QByteArray &word)
{
    if (word.isEmpty())
        return false;
    for (const char c : word)
        if (!((c >= 'a' && c <= 'z') || c == '-'))
            return false;
    return true;
}

#ifdef Q_OS_UNIX
// A plain file opened to be read without waiting on it (a pipe put in its place would hold an
// opening until something writes to it); -1 when none is there to read.
int stampOpenPlainForReading(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
#endif

quint32 stampBigEndian(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

QString stampPathOf(const QString &file)
{
    return file + QStringLiteral("-stamp");
}

} // namespace

std::optional<LogSalts> logSaltsAt(const QString &file)
{
    return saltsOfLogFile(file + QStringLiteral("-wal"));
}

std::optional<LogSalts> saltsOfLogFile(const QString &log)
{
#ifdef Q_OS_UNIX
    const int fd = stampOpenPlainForReading(log);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    unsigned char header[32];
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (n != ssize_t(sizeof header))
        return std::nullopt;
    const quint32 magic = stampBigEndian(header);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return std::nullopt;
    return LogSalts{stampBigEndian(header + 16), stampBigEndian(header + 20)};
#else
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray h = f.read(32);
    if (h.size() != 32)
        return std::nullopt;
    const auto *p = reinterpret_cast<const unsigned char *>(h.constData());
    const quint32 magic = stampBigEndian(p);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return std::nullopt;
    return LogSalts{stampBigEndian(p + 16), stampBigEndian(p + 20)};
#endif
}

QByteArray keySaltAt(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(16);
    return salt.size() == 16 ? salt.toHex() : QByteArray();
}

bool Stamp::names(const QByteArray &token, const LogSalts &salts) const
{
    for (const StampEntry &e : entries)
        if (e.token == token && (!e.salts || *e.salts == salts))
            return true;
    return false;
}

const StampEntry *Stamp::open() const
{
    return !entries.isEmpty() && !entries.last().salts ? &entries.last() : nullptr;
}

QByteArray Stamp::text() const
{
    QByteArray t = QByteArray(kStampHeading) + '\n';
    t += "file " + identity.text();
    t += "key " + (keySalt.isEmpty() ? QByteArray("-") : keySalt) + '\n';
    for (const StampEntry &e : entries) {
        t += "entry " + e.token;
        if (e.salts)
            t += ' ' + QByteArray::number(e.salts->first) + ' ' +
                 QByteArray::number(e.salts->second);
        else
            t += " -";
        t += '\n';
    }
    return t + "end\n";
}

Stamp Stamp::fromText(const QByteArray &text)
{
    Stamp s;
    s.state = Stamp::State::Unreadable;
    const QList<QByteArray> lines = text.split('\n');
    // Whole or nothing: a stamp cut short lacks its last line.
    const bool whole = text.endsWith("\nend\n");
    if (whole && lines[0].startsWith(kStampKindWord)) {
        bool number = false;
        const int kind = lines[0].mid(int(sizeof kStampKindWord) - 1).toInt(&number);
        if (number && kind > kStampKind) {
            s.state = Stamp::State::Later;
            return s;
        }
    }
    if (lines.size() < 4 || lines[0] != kStampHeading || !whole)
        return s;
    Stamp read;
    read.state = Stamp::State::Read;
    for (int i = 1; i < lines.size() - 2; ++i) {
        const QByteArray &line = lines[i];
        const int space = line.indexOf(' ');
        const QByteArray word = line.left(space);
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        if (word == "file") {
            read.identity = FileIdentity::fromText(rest);
        } else if (word == "key") {
            read.keySalt = rest == "-" ? QByteArray() : rest;
        } else if (word == "entry") {
            const QList<QByteArray> f = rest.split(' ');
            StampEntry e;
            e.token = f.value(0);
            bool ok1 = false, ok2 = false;
            if (f.size() == 3) {
                e.salts = LogSalts{f[1].toUInt(&ok1), f[2].toUInt(&ok2)};
                if (!ok1 || !ok2)
                    return s;
            } else if (f.size() != 2 || f[1] != "-") {
                return s;
            }
            if (e.token.isEmpty())
                return s;
            read.entries << e;
        } else {
            // A whole stamp with a line of a kind this build does not know: a later build's.
            if (stampKindWord(word))
                s.state = Stamp::State::Later;
            return s;
        }
    }
    return read;
}

Stamp readStamp(const QString &file)
{
#ifdef Q_OS_UNIX
    const int fd = stampOpenPlainForReading(stampPathOf(file));
    if (fd < 0) {
        Stamp s;
        s.state = errno == ENOENT ? Stamp::State::Missing : Stamp::State::Unreadable;
        return s;
    }
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; text.size() < 64 * 1024 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, int(n));
    ::close(fd);
    return Stamp::fromText(text);
#else
    QFile f(stampPathOf(file));
    if (!f.open(QIODevice::ReadOnly)) {
        Stamp s;
        s.state = f.exists() ? Stamp::State::Unreadable : Stamp::State::Missing;
        return s;
    }
    return Stamp::fromText(f.read(64 * 1024));
#endif
}

StampLock::StampLock(const QString &file, bool exclusive)
{
#ifdef Q_OS_UNIX
    // The folder's lock: the stamp itself is replaced by a rename at each write.
    m_fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(exclusive);
#endif
}

StampLock::~StampLock()
{
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

bool writeStampFile(const QString &file, const Stamp &stamp)
{
    const QString stampPath = stampPathOf(file);
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(stampPath);
    const QByteArray temp = target + '.' + QByteArray::number(qint64(::getpid()));
    stampWriteErrno = 0;
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        stampWriteErrno = errno;
        return false;
    }
    const QByteArray text = stamp.text();
    // Written whole, or the error that stopped it (a short write on a full disk is followed by
    // one that says so).
    qsizetype done = 0;
    for (ssize_t n = 0; done < text.size(); done += n)
        if ((n = ::write(fd, text.constData() + done, size_t(text.size() - done))) <= 0)
            break;
    bool written = done == text.size() && ::fsync(fd) == 0;
    if (written && testDiskIsFull()) {
        errno = ENOSPC;
        written = false;
    }
    if (!written)
        stampWriteErrno = errno;
    ::close(fd);
    reachedStep("stamp-temp-written");
    if (!written || ::rename(temp.constData(), target.constData()) != 0) {
        if (written)
            stampWriteErrno = errno;
        ::unlink(temp.constData());
        return false;
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(stampPath).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
#else
    QFile f(stampPath);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(stamp.text()) == stamp.text().size();
#endif
}

bool stampWriteFoundDiskFull()
{
#ifdef Q_OS_UNIX
    return stampWriteErrno == ENOSPC || stampWriteErrno == EDQUOT;
#else
    return false;
#endif
}

QString specialFileBeside(const QString &file)
{
    for (const QString &beside : {stampPathOf(file), file + QStringLiteral("-wal")}) {
        const QFileInfo info(beside);
        // A link is followed: what it names is what an opening reads.
        if (info.exists() && !info.isFile())
            return beside;
    }
    return {};
}

bool stampWritable(const QString &file)
{
#ifdef Q_OS_UNIX
    const QByteArray stamp = QFile::encodeName(stampPathOf(file));
    struct stat st;
    if (::stat(stamp.constData(), &st) == 0) {
        // A stamp marked unchangeable, or another's that this program may not write: the
        // rename over it fails as the write does (an unchangeable file is never replaced;
        // another's, in a folder where each may remove only their own, neither).
        if (::access(stamp.constData(), W_OK) != 0)
            return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    return ::access(folder.constData(), W_OK) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

namespace {

// Holds the program at `step` when $LORVANE_LOG_PAUSE_AT names it, once.
void stampPauseAt(const char *step)
{
    static std::mutex mutex;
    int pipe = -1;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (qgetenv("LORVANE_LOG_PAUSE_AT") != step)
            return;
        qunsetenv("LORVANE_LOG_PAUSE_AT");
#ifdef Q_OS_UNIX
        // Read and write: the opening never waits for the test's end, which then never waits
        // for this one.
        pipe = ::open(qgetenv("LORVANE_LOG_PAUSE_PIPE").constData(), O_RDWR | O_CLOEXEC);
#endif
        std::printf("\npaused %s\n", step);
        std::fflush(stdout);
    }
#ifdef Q_OS_UNIX
    if (pipe >= 0) {
        char go = 0;
        while (::read(pipe, &go, 1) < 0 && errno == EINTR) {
        }
        ::close(pipe);
    }
#endif
}

} // namespace

void reachedStep(const char *step)
{
    static const QByteArray at = qgetenv("LORVANE_LOG_KILL_AT");
    if (!at.isEmpty() && at == step)
        std::raise(SIGKILL);
    stampPauseAt(step);
}

} // namespace db::logpath
