#pragma once

#include "platform/db/LogAtPath.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The stamp kept beside a company file ("-stamp") names, for the log at the path, which file
// states it was written for: each entry a token the file holds (one row of its FileToken table)
// and the salts of the log written on top of the file holding it. The file changes apart from
// its log only when the program empties the log (an epoch): the stamp is made to name the
// current token with the log's salts and a next token, the next token is committed, then the
// log is emptied; the first save on the fresh log gives the next token's entry its salts. A log
// nobody holds is applied to the file at the path only when the file's token (read from the
// file alone) and the log's salts match an entry, wherever the file now lies. The stamp also
// names the file last stamped by its device and inode, which only tells a live holder apart,
// and the salt of the file's key, which tells a copy of this company from another company's.
// Its first line names its kind ("log-stamp 2") and every line after it begins with its own
// kind ("file", "key", "entry", "end"): a whole stamp of a later kind, or holding a line of a
// kind this build does not know, is a later build's, which this build neither reads nor
// replaces.
namespace db::logpath {

// The table every company file holds its token in, one row.
inline constexpr const char *kTokenTable = "FileToken";

// A log's salts, from its header (plain text).
struct LogSalts
{
    quint32 first = 0, second = 0;
    bool operator==(const LogSalts &) const = default;
};
// The salts of the log beside `file`; none while the log is missing or holds no header.
std::optional<LogSalts> logSaltsAt(const QString &file);
// The same of the log file `log` itself (a log kept aside).
std::optional<LogSalts> saltsOfLogFile(const QString &log);
// The salt of the file's key: its first 16 bytes, as hexadecimal; empty when unreadable.
QByteArray keySaltAt(const QString &file);

struct StampEntry
{
    QByteArray token;
    // None until the first save on the log started for this token: until then any log.
    std::optional<LogSalts> salts;
};

struct Stamp
{
    // Later: whole, but written by a later build of the program (see above).
    enum class State { Missing, Unreadable, Read, Later };
    State state = State::Missing;
    FileIdentity identity; // the file last stamped
    QByteArray keySalt;
    QList<StampEntry> entries;

    // Whether a log with `salts` was written for a file holding `token`.
    bool names(const QByteArray &token, const LogSalts &salts) const;
    // The next token's entry while it still waits for its log's salts.
    const StampEntry *open() const;
    QByteArray text() const;
    static Stamp fromText(const QByteArray &text);
};

// The stamp kept beside `file` (its path made absolute by the caller), read under the stamp's
// lock.
Stamp readStamp(const QString &file);

// Holds the stamp's lock (the folder's, taken with flock) for as long as it lives: one
// program at a time reads, changes and writes the stamp. A lock the system refuses is never
// taken as held: held() says so, and the caller writes nothing and sets nothing aside.
class StampLock
{
public:
    explicit StampLock(const QString &file, bool exclusive = true);
    ~StampLock();
    StampLock(const StampLock &) = delete;
    StampLock &operator=(const StampLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes the stamp under a name of its own, synced, renamed into place and the folder synced.
// False when it cannot be written (the caller holds the lock).
bool writeStampFile(const QString &file, const Stamp &stamp);
// Whether the last stamp this thread failed to write failed for want of space on the disk.
bool stampWriteFoundDiskFull();
// Whether a stamp beside `file` could be written now: false where the stamp is marked
// unchangeable, belongs to someone this program may not write for, or the folder takes no
// new file.
bool stampWritable(const QString &file);

// The stamp or the log beside `file` when something other than a plain file lies there (a
// pipe, a folder, a device), which no opening reads; empty when none does.
QString specialFileBeside(const QString &file);

// The steps of the stamp's, the epoch's and the setting aside's sequence, for tests that end or
// hold the program at one of them: the process kills itself at the step named by
// $LORVANE_LOG_KILL_AT. At the step named by $LORVANE_LOG_PAUSE_AT it prints "paused <step>",
// forgets the step (later passes go on) and waits until a byte is written to the pipe
// $LORVANE_LOG_PAUSE_PIPE (made by the test, opened here before the line is printed).
void reachedStep(const char *step);

} // namespace db::logpath
