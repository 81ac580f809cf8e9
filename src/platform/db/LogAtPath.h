#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The engine's log beside a database file ("-wal" and its index "-shm") is found by the file's
// path and says nothing of which file it was written for: a file moved away, or another put at
// its path, leaves the log to whatever file is at the path next. Before a connection that keeps
// to its path opens the file, the log there is made sure to be the file's own: a stamp of the
// file (its device, inode and creation time), kept beside it as "-stamp" and synced before the
// log holds anything, tells for which file the log was written.
namespace db {

// A program (this one or another) still holds a file that is no longer at the path, and the log
// at the path is that file's: nothing opened the path.
class LogOfAnotherFile : public DbError
{
public:
    explicit LogOfAnotherFile(const QString &path,
                              const QString &outcome = QStringLiteral("Nothing was opened."));
    // The same refusal, told with another outcome (a whole sentence).
    LogOfAnotherFile withOutcome(const QString &outcome) const
    {
        return LogOfAnotherFile(m_path, outcome);
    }

private:
    QString m_path;
};

namespace logpath {

// Which file a path names now: its device and inode, and its creation time where the file
// system keeps one. Not valid when nothing is at the path.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    bool valid = false;

    bool operator==(const FileIdentity &other) const = default;
    QByteArray text() const;
    static FileIdentity fromText(const QByteArray &text);
};
FileIdentity identityAt(const QString &path);

// What the file at a path holds that tells it apart, read from the file alone (never through
// its log): its token; empty for a file made before tokens were kept; none when the file
// cannot be read by itself.
using TokenReader = std::function<std::optional<QByteArray>()>;
// The token of a copy of the file with a log beside it, read through that log, when the copy
// is sound (see LogCheck.h); none otherwise.
using TokenThroughLog = std::function<std::optional<QByteArray>(const QString &copy)>;
// The engine's check of such a copy, opened with `password`.
TokenThroughLog checkingCopiesWith(const QString &password);

// Before a connection opens `path`: refuses (LogOfAnotherFile) while a connection of this
// program holds a file that has left the path, or another program uses a log at the path that
// was stamped for a file lying elsewhere (the place tells a live holder apart). A log nobody
// uses is applied (left at the path) only when the file's token, read by `readToken`, and the
// log's salts match the stamp (see LogStamp.h), wherever the file lies; a file of no token, or
// whose stamp this program cannot write, takes its log as the engine always did. Any other log
// is set aside whole (renamed, never applied, never deleted) and named with what was found
// (takeSetAsideNotes). That is decided again under the stamp's exclusive lock, the whole look
// done there: the log is renamed only while it is still the one looked at and nobody holds
// its index, which is left for the engine to start over. A file that cannot be read by itself
// takes a log the stamp names when it was caught copying it in (see LogCheck.h;
// `readThroughLog` checks a copy); a file of no token where the stamp names tokens never does.
// Refused in words, nothing changed: a stamp of a later build, a pipe, folder or device at the
// stamp or the log. Returns the identity checked.
FileIdentity prepareOpening(const QString &path, const TokenReader &readToken = {},
                            const TokenThroughLog &readThroughLog = {});
// Once a connection is open on `path` (checked as `checked`): whether the file it opened is
// still the one checked; if so the stamp names it (before the connection writes to the log)
// and it counts among this program's holders of the path. A stamp that cannot be written is
// told once (takeSetAsideNotes). `keySalt` is the salt of the file's key as the connection
// read it (the file is never opened apart from the engine while the engine holds locks on it:
// closing any other handle of it would drop them).
bool holdOpened(const QString &path, const FileIdentity &checked, const QByteArray &keySalt);
void releaseHeld(const QString &path, const FileIdentity &held);
// Whether a connection of this program holds the file at `path`.
bool heldHere(const QString &path);

// The epochs (see LogStamp.h), each one step for every program: the caller holds the stamp's
// exclusive lock and the engine's writer lock, and read `current`, the token of the file at
// `path`, under them. The stamp names the current token with the log's salts and a next
// token, returned for the caller to commit; empty when the next token is committed already
// (an epoch another program took, or whose emptying a reader held off) or the stamp cannot be
// written (told once; the log is emptied all the same).
QByteArray beginEpoch(const QString &path, const QByteArray &current, const QByteArray &keySalt);
// Once the next token is committed, both locks still held: a log the commit began (none before
// it, or one wholly copied that the engine started over) is named for the current token.
void epochCommitted(const QString &path, const QByteArray &current);
// Whether the file at `path`, holding `current`, opens with no log and a stamp that names no
// token for the first save on a fresh log: an epoch is due before the first save.
bool epochDueAtOpening(const QString &path, const QByteArray &current);
// After each save of a connection holding the file: the first save on a fresh log gives the
// stamp's next token the log's salts, before the save returns.
void noteSaved(const QString &path);
// A new random token.
QByteArray newToken();
// The stamp's lock beside the file at `path` could not be taken: told once (takeSetAsideNotes).
void noteStampUnlocked(const QString &path);

// The sentences naming each log set aside since the last call, for a box.
QStringList takeSetAsideNotes();
// Whether this program set aside a log found beside the file at `path` since the last call for
// that file (the listing of companies may have opened it first).
bool takeLogSetAsideAt(const QString &path);
// The stamp kept beside the file at `path`.
QString stampFile(const QString &path);

} // namespace logpath
} // namespace db
