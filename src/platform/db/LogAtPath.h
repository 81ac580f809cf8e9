#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Before a connection opens `path`: refuses (LogOfAnotherFile) while a connection of this
// program or another still uses a log at the path that was stamped for another file (or one of
// this program's connections holds a file that has left the path); sets aside whole a log
// nobody uses that was stamped for another file (renamed, never applied; its index removed),
// noting where it went (takeSetAsideNotes). A log with no stamp beside it (a file opened before
// stamps were kept) is the file's, as the engine always took it. Returns the identity checked.
FileIdentity prepareOpening(const QString &path);
// Once a connection is open on `path` (checked as `checked`): whether the file it opened is
// still the one checked; if so the file is stamped (before the connection writes to the log)
// and counted among this program's holders of the path.
bool holdOpened(const QString &path, const FileIdentity &checked);
void releaseHeld(const QString &path, const FileIdentity &held);

// The sentences naming each log set aside since the last call, for a box.
QStringList takeSetAsideNotes();
// The stamp kept beside the file at `path`.
QString stampFile(const QString &path);

} // namespace logpath
} // namespace db
