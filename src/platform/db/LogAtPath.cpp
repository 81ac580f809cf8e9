#include "platform/db/LogAtPath.h"

#include "platform/db/FileHolders.h"
#include "platform/db/KeptLogs.h"
#include "platform/db/LogCheck.h"
#include "platform/db/LogStamp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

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
    // The files whose log was set aside, until asked for (takeLogSetAsideAt).
    QSet<QString> filesSetAside;
    // The files whose stamp could not be written, told once each.
    QSet<QString> toldUnwritable;
    // The salts of the log last seen after a save, by file: a save on the same log looks no
    // further.
    QHash<QString, LogSalts> notedSalts;
};

const QString kBringBackAdvice = QStringLiteral(
    "Nothing of it was deleted. If that log's saves belong in this file, close the company in "
    "every program before any new work on it and bring the kept log back with Repair on "
    "Lorvane's start screen (the company selected); to keep the file as it is, do nothing.");

Holders &holders()
{
    static Holders h;
    return h;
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

// The log at the path as one handle of it, opened without blocking, shows it: which file it is
// and the salts of its header (none when it holds none, or is no plain file).
struct LogAtHandle
{
    quint64 inode = 0;
    std::optional<LogSalts> salts;
};

LogAtHandle logAtHandle(const QString &file)
{
    LogAtHandle log;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file + QStringLiteral("-wal")).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return log;
    struct stat st;
    unsigned char header[24];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header)) {
        const auto big = [](const unsigned char *p) {
            return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) |
                   quint32(p[3]);
        };
        const quint32 magic = big(header);
        log.inode = quint64(st.st_ino);
        if (magic == 0x377f0682 || magic == 0x377f0683)
            log.salts = LogSalts{big(header + 16), big(header + 20)};
    }
    ::close(fd);
#else
    log.salts = logSaltsAt(file);
#endif
    return log;
}

// Whether the log at the path is still the one looked at (its inode).
bool logStillAt(const QString &file, quint64 inode)
{
#ifdef Q_OS_UNIX
    struct stat st;
    return ::lstat(QFile::encodeName(file + QStringLiteral("-wal")).constData(), &st) == 0 &&
           S_ISREG(st.st_mode) && quint64(st.st_ino) == inode;
#else
    Q_UNUSED(file);
    Q_UNUSED(inode);
    return true;
#endif
}

// The log renamed aside whole (the caller holds the stamp's exclusive lock and looked at the
// log as `inode`, which nobody uses); `found` says what was found at the path. Its index is
// left: the engine starts an index nobody holds over. What told the program the log apart (the
// file's token read alone, the stamp as it stood) is kept beside it first, for bringing it
// back. False when the log at the path is no longer the one looked at: nothing is renamed.
bool setAside(Holders &h, const QString &path, quint64 inode, const QString &found,
              const std::optional<QByteArray> &token, const Stamp &stamp)
{
    const QString wal = path + QStringLiteral("-wal");
    const QString base = path + QStringLiteral("-wal-set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(setAsideRecordOf(aside)); ++n)
        aside = base + QStringLiteral("-%1").arg(n);
    const bool recorded = writeSetAsideRecord(aside, token, stamp);
    reachedStep("aside-recorded");
    if (!logStillAt(path, inode) || !QFile::rename(wal, aside)) {
        if (recorded)
            QFile::remove(setAsideRecordOf(aside));
        return false;
    }
    reachedStep("aside-renamed");
    const std::lock_guard<std::mutex> lock(h.mutex);
    h.filesSetAside.insert(path);
    h.setAside << QStringLiteral("The log kept beside the company file %1 was not applied to "
                                 "it: %2 The log was kept whole as %3 and nothing of it was "
                                 "applied; the file opens as it was put there. %4")
                      .arg(QDir::toNativeSeparators(path), found, QDir::toNativeSeparators(aside),
                           kBringBackAdvice);
    return true;
}

// What the file at the path is, against the stamp of the log there, for a log that is not
// applied to it.
QString foundAtPath(const std::optional<QByteArray> &token, const Stamp &stamp, const QString &file)
{
    if (token && token->isEmpty())
        return QStringLiteral("the file at the path holds no token, as a copy written by an "
                              "earlier build of the program does (a backup or a day's copy), "
                              "while the stamp kept beside it names the file this log was "
                              "written for by its token.");
    if (!token)
        return QStringLiteral("the program cannot tell for which file it was written (the "
                              "file at the path cannot be read by itself).");
    if (stamp.state == Stamp::State::Missing)
        return QStringLiteral("the program cannot tell for which file it was written (the "
                              "stamp kept beside the file, which names it, is missing).");
    if (stamp.state == Stamp::State::Unreadable)
        return QStringLiteral("the program cannot tell for which file it was written (the "
                              "stamp kept beside the file, which names it, is cut short or "
                              "cannot be read).");
    for (const StampEntry &e : stamp.entries)
        if (e.token == *token)
            return QStringLiteral("the file at the path is an older copy of this company, "
                                  "taken before the log last started over.");
    // Read apart from the engine: nothing of this program holds the file (see holdOpened).
    if (!stamp.keySalt.isEmpty() && stamp.keySalt != keySaltAt(file))
        return QStringLiteral("the file at the path is another company's file.");
    // Companies made from one template share their key's salt: only the token tells.
    return QStringLiteral("the file at the path is another company's file, or a copy of this "
                          "company written apart from this log (a backup, the day's copy, a "
                          "restored or compacted copy, or a copy taken earlier).");
}

// The stamp's lock beside `file` could not be taken: told once; nothing is written to the stamp
// and no log set aside without it.
void tellUnlocked(Holders &h, const QString &file)
{
    if (h.toldUnwritable.contains(file))
        return;
    h.toldUnwritable.insert(file);
    h.setAside << QStringLiteral(
                      "The stamp kept beside the company file %1 (%2) cannot be locked: the "
                      "folder's file system refuses the lock. The company's saves are kept as "
                      "before, but should another file be put at this path after a failure, the "
                      "program cannot tell that its log was not written for it. Keep the company "
                      "on the computer's own disk.")
                      .arg(QDir::toNativeSeparators(file),
                           QDir::toNativeSeparators(stampFile(file)));
}

// The stamp beside `file` could not be written: told once, and the log there is applied at the
// next opening, as before stamps were kept.
void tellUnwritable(Holders &h, const QString &file)
{
    if (stampWriteFoundDiskFull()) {
        // Not the stamp's fault: the disk has no space left for it. Nothing is lost: the log
        // stays beside the file, and the file caught copying it takes it at the next opening.
        const QString full = file + QStringLiteral("\n(disk full)");
        if (h.toldUnwritable.contains(full))
            return;
        h.toldUnwritable.insert(full);
        h.setAside << QStringLiteral(
                          "The disk of the company file %1 is full: the stamp kept beside it (%2) "
                          "could not be written. Nothing saved is lost: the company's log stays "
                          "beside the file and is applied to it at the next opening. Free some "
                          "space on the disk before more work on the company.")
                          .arg(QDir::toNativeSeparators(file),
                               QDir::toNativeSeparators(stampFile(file)));
        return;
    }
    if (h.toldUnwritable.contains(file))
        return;
    h.toldUnwritable.insert(file);
    h.setAside << QStringLiteral(
                      "The stamp kept beside the company file %1 (%2) cannot be written: the file "
                      "or its folder is marked unchangeable or belongs to another user. The "
                      "company's saves are kept as before, but should another file be put at "
                      "this path after a failure, the program cannot tell that its log was not "
                      "written for it. Let the stamp be written (for instance remove the mark "
                      "with \"chattr -i\", or give the folder to the shop's user).")
                      .arg(QDir::toNativeSeparators(file),
                           QDir::toNativeSeparators(stampFile(file)));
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

namespace {

// One look at the log at the path before an opening (see prepareOpening). Under the stamp's
// shared lock it only finds whether the log is to be set aside, or the stamp still names another
// file while nobody holds the log (`exclusiveDue`); under the exclusive lock, the whole look done
// again, it sets the log aside and makes the stamp name the file at the path before the opening
// holds the log's index: another opener meanwhile never takes the file for one moved away.
FileIdentity lookAtPath(const QString &file, const TokenReader &readToken,
                        const TokenThroughLog &readThroughLog, bool exclusive, bool &exclusiveDue)
{
    exclusiveDue = false;
    const FileIdentity id = identityAt(file);
    if (!id.valid)
        return id; // nothing there: the opening says so
    Holders &h = holders();
    {
        const std::lock_guard<std::mutex> lock(h.mutex);
        if (holdsAnother(h, file, id))
            throw LogOfAnotherFile(file);
        if (h.held.contains(file))
            return id; // this program writes the log at the path, for the file it holds
    }
    const StampLock stampLock(file, exclusive);
    if (!stampLock.held()) {
        const std::lock_guard<std::mutex> lock(h.mutex);
        tellUnlocked(h, file);
        return id; // nothing set aside without the lock
    }
    if (exclusive)
        reachedStep("aside-locked");
    const Stamp stamp = readStamp(file);
    // What a later build wrote is left to it: its log is never set aside for a stamp this
    // build cannot read.
    if (stamp.state == Stamp::State::Later)
        throw DbError(err::CannotOpenFile,
                      QStringLiteral("The stamp kept beside the company file %1 (%2) was "
                                     "written by a later build of the program: bring this "
                                     "computer up to it. The company was not opened, and "
                                     "nothing of it was changed.")
                          .arg(QDir::toNativeSeparators(file),
                               QDir::toNativeSeparators(stampFile(file))));
    if (othersUseIndex(file + QStringLiteral("-shm"))) {
        // A live log (emptied or not): its holder's file is told apart by where it lies.
        // Another file now at the path keeps the opening away from it.
        if (stamp.state == Stamp::State::Read && stamp.identity.valid && !(stamp.identity == id))
            throw LogOfAnotherFile(file);
        return id;
    }
    const bool namesAnother =
        stamp.state == Stamp::State::Read && stamp.identity.valid && !(stamp.identity == id);
    // Once nothing of a log not the file's is left at the path, the stamp names the file.
    const auto nameFile = [&] {
        if (!exclusive || !namesAnother)
            return id;
        Stamp named = stamp;
        named.identity = id;
        writeStampFile(file, named); // one that cannot be written is told as the file is held
        return id;
    };
    const LogAtHandle log = logAtHandle(file);
    const std::optional<LogSalts> salts = log.salts;
    if (!salts) {
        exclusiveDue = namesAnother;
        return nameFile(); // no log that holds anything
    }
    // A log nobody holds: the file's own only when what the file holds says so.
    const std::optional<QByteArray> token = readToken ? readToken() : QByteArray();
    const bool stampNamesTokens = stamp.state == Stamp::State::Read && !stamp.entries.isEmpty();
    if (token && token->isEmpty() && !stampNamesTokens) {
        exclusiveDue = namesAnother;
        return nameFile(); // a file from before tokens were kept: the log is its own, as always
    }
    if (token && !token->isEmpty() && stamp.state == Stamp::State::Read &&
        stamp.names(*token, *salts)) {
        exclusiveDue = namesAnother;
        return nameFile();
    }
    // A file caught copying its log in (a power cut, a full disk) is read only with it.
    if (!token && logFitsFileCaughtMidCopy(file, id, stamp, *salts, readThroughLog)) {
        exclusiveDue = namesAnother;
        return nameFile();
    }
    // A stamp this program cannot write holds nothing: the log is applied, as before stamps.
    if (!stampWritable(file))
        return id;
    if (!exclusive) {
        exclusiveDue = true;
        return id;
    }
    if (setAside(h, file, log.inode, foundAtPath(token, stamp, file), token, stamp))
        nameFile();
    return id;
}

} // namespace

FileIdentity prepareOpening(const QString &path, const TokenReader &readToken,
                            const TokenThroughLog &readThroughLog)
{
    const QString file = absolute(path);
    if (!identityAt(file).valid)
        return FileIdentity{}; // nothing there: the opening says so
    // Never opened (a pipe would hold the opening until something writes to it).
    const QString special = specialFileBeside(file);
    if (!special.isEmpty())
        throw DbError(err::CannotOpenFile,
                      QStringLiteral("The company file %1 cannot be opened: %2 beside it is not "
                                     "a plain file (a pipe, a folder or a device), and the "
                                     "program never reads one in its place. Nothing was opened "
                                     "or changed. Remove or rename %2, then open the company "
                                     "again.")
                          .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(special)));
    bool exclusiveDue = false;
    const FileIdentity id = lookAtPath(file, readToken, readThroughLog, false, exclusiveDue);
    if (!exclusiveDue)
        return id;
    reachedStep("aside-decided");
    return lookAtPath(file, readToken, readThroughLog, true, exclusiveDue);
}

bool holdOpened(const QString &path, const FileIdentity &checked, const QByteArray &keySalt)
{
    const QString file = absolute(path);
    if (!checked.valid || !(identityAt(file) == checked))
        return false;
    Holders &h = holders();
    {
        const std::lock_guard<std::mutex> lock(h.mutex);
        h.held.insert(file, checked);
    }
    // The stamp names the file held, for a live holder to be told apart. (The stamp's lock is
    // always taken before the program's own: an epoch holds it while it notes what it did.)
    {
        const StampLock stampLock(file);
        if (!stampLock.held()) {
            const std::lock_guard<std::mutex> lock(h.mutex);
            tellUnlocked(h, file);
            return true;
        }
        Stamp stamp = readStamp(file);
        if (stamp.state == Stamp::State::Read && stamp.identity == checked &&
            stamp.keySalt == keySalt)
            return true;
        if (stamp.state != Stamp::State::Read)
            stamp = Stamp{};
        stamp.identity = checked;
        stamp.keySalt = keySalt;
        if (writeStampFile(file, stamp))
            return true;
    }
    const std::lock_guard<std::mutex> lock(h.mutex);
    tellUnwritable(h, file);
    return true;
}

bool heldHere(const QString &path)
{
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    return h.held.contains(absolute(path));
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

QByteArray newToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

QByteArray beginEpoch(const QString &path, const QByteArray &current, const QByteArray &keySalt)
{
    const QString file = absolute(path);
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    {
        Stamp stamp = readStamp(file);
        if (stamp.state == Stamp::State::Read) {
            const StampEntry *open = stamp.open();
            if (open && open->token == current)
                return {}; // committed; the log is still to be emptied
        } else {
            stamp = Stamp{};
            stamp.identity = identityAt(file);
            stamp.keySalt = keySalt;
        }
        const QByteArray next = newToken();
        stamp.entries.clear();
        // The log as it is now was written for the file holding the current token; one that
        // holds nothing yet is the next log started, and takes the token commit.
        stamp.entries << StampEntry{current, logSaltsAt(file)};
        stamp.entries << StampEntry{next, std::nullopt};
        if (writeStampFile(file, stamp)) {
            h.notedSalts.remove(file);
            reachedStep("stamp-written");
            return next;
        }
    }
    tellUnwritable(h, file);
    return {};
}

void epochCommitted(const QString &path, const QByteArray &current)
{
    const QString file = absolute(path);
    const std::optional<LogSalts> salts = logSaltsAt(file);
    if (!salts)
        return;
    Stamp stamp = readStamp(file);
    if (stamp.state != Stamp::State::Read || stamp.entries.isEmpty() ||
        stamp.entries.first().token != current || stamp.entries.first().salts == salts)
        return;
    // The commit began the log (none before it, or one wholly copied that the engine started
    // over): what it holds now was written on top of the file holding the current token.
    stamp.entries.first().salts = *salts;
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    if (!writeStampFile(file, stamp)) {
        tellUnwritable(h, file);
        return;
    }
    h.notedSalts.insert(file, *salts);
}

void noteStampUnlocked(const QString &path)
{
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    tellUnlocked(h, absolute(path));
}

bool epochDueAtOpening(const QString &path, const QByteArray &current)
{
    const QString file = absolute(path);
    if (logSaltsAt(file))
        return false;
    const StampLock stampLock(file, false);
    const Stamp stamp = readStamp(file);
    const StampEntry *open = stamp.state == Stamp::State::Read ? stamp.open() : nullptr;
    return !open || open->token != current;
}

void noteSaved(const QString &path)
{
    const QString file = absolute(path);
    const std::optional<LogSalts> salts = logSaltsAt(file);
    if (!salts)
        return;
    Holders &h = holders();
    {
        const std::lock_guard<std::mutex> lock(h.mutex);
        const auto known = h.notedSalts.constFind(file);
        if (known != h.notedSalts.cend() && *known == *salts)
            return;
    }
    bool written = true;
    bool locked = true;
    std::optional<LogSalts> noted = salts;
    {
        const StampLock stampLock(file);
        locked = stampLock.held();
        // Looked at again under the lock: an epoch of another program may have emptied it.
        noted = locked ? logSaltsAt(file) : salts;
        Stamp stamp = locked && noted ? readStamp(file) : Stamp{};
        bool named = false;
        for (const StampEntry &e : stamp.entries)
            named = named || (e.salts && *e.salts == *noted);
        // The fresh logs take the entries waiting for them in turn: the log an epoch began on
        // empty is the current token's, the one after it the next token's. A log started over
        // with none waiting (another program's epoch emptied the log after this one's, or a
        // save began it once an epoch had copied it whole) is written on the file holding the
        // last entry's token, which every epoch commits under this lock: it is that entry's.
        if (stamp.state == Stamp::State::Read && !named && !stamp.entries.isEmpty()) {
            StampEntry *waiting = &stamp.entries.last();
            for (StampEntry &e : stamp.entries)
                if (!e.salts) {
                    waiting = &e;
                    break;
                }
            waiting->salts = *noted;
            written = writeStampFile(file, stamp);
            if (written)
                reachedStep("salts-noted");
        }
    }
    const std::lock_guard<std::mutex> lock(h.mutex);
    if (!locked)
        tellUnlocked(h, file);
    else if (!written)
        tellUnwritable(h, file);
    if (noted)
        h.notedSalts.insert(file, *noted);
}

QStringList takeSetAsideNotes()
{
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    return std::exchange(h.setAside, {});
}

bool takeLogSetAsideAt(const QString &path)
{
    Holders &h = holders();
    const std::lock_guard<std::mutex> lock(h.mutex);
    return h.filesSetAside.remove(absolute(path));
}

} // namespace logpath
} // namespace db
