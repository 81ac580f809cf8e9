#pragma once

#include "platform/db/DbError.h"
#include "platform/db/LogStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Progress;
}

// The logs a company file's opening set aside (LogAtPath.h: renamed whole as
// "<file>-wal-set-aside-yyyyMMdd-hhmmss"), and bringing one back into its file. Beside each log
// set aside a record keeps what the program found as it set the log aside ("-stamp-set-aside-"
// in place of "-wal-set-aside-"): the file's token read alone and the stamp as it stood. A log
// is written on top of the file state that holds one token; it is brought back only into that
// state, never into a file that has had saves since.
namespace db::logpath {

// A log set aside beside a company file.
struct KeptLog
{
    QString file;
    QDateTime setAside; // from its name
    qint64 size = 0;
};
// The logs set aside beside the company file `path`, the newest first. Throws
// CompanyInSharedFolder where the file lies in a shared network folder (LocalDisk.h).
QList<KeptLog> keptLogsAt(const QString &path);

// The record kept beside the log set aside as `kept`.
QString setAsideRecordOf(const QString &kept);
// Writes the record (synced, renamed into place) before the log is renamed to `kept`; false
// when it cannot be written.
bool writeSetAsideRecord(const QString &kept, const std::optional<QByteArray> &token,
                         const Stamp &stamp);

// A kept log that was not brought back: what was found, and that nothing was changed.
class KeptLogNotBrought : public DbError
{
public:
    KeptLogNotBrought(int number, const QString &file, const QString &kept, const QString &found);
};

// Brings the log set aside as `kept` back into the company file `path` (keyed by `password`),
// with nobody holding the company (this program's own connections closed by the caller). The
// log is brought back when the stamp kept with it names its salts (the file state it was
// written on) and the file at the path is that state, or that state with nothing since but the
// epoch of an opening that saved nothing (a first opening, a sign-in cancelled), whatever was at
// the path in between (the shop's own file put back after a wrong one was opened); where that
// stamp was not the file's (missing, spoilt, or another company's copied beside the file) the
// log is taken as written on the file then at the path. One company's log never goes into
// another's file, nor a log into a file with saves since it was set aside. That is looked at
// under the folder's lock; then, without it, the file is copied to a scratch copy in its folder
// (told to `progress`), the kept log put beside the copy as its log and applied by the engine,
// the copy's token and the engine's integrity check asked, the copy given a token of its own and
// its log copied in whole; then, under the lock again and only if the file, its stamp and log
// and the kept log are as they were looked at, the copy replaces the file in one step (synced),
// the stamp names it, and the kept log and its record are removed. On any failure the file and
// the kept log are left as they were and the scratch copy removed; a refusal says in words what
// was found (KeptLogNotBrought), a failure of the disk is DbError.
void bringBackKeptLog(const QString &path, const QString &kept, const QString &password,
                      platform::Progress *progress = nullptr);

} // namespace db::logpath
