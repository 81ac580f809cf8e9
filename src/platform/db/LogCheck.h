#pragma once

#include "platform/db/LogAtPath.h"
#include "platform/db/LogStamp.h"

// A file caught while its log was being copied into it (a power cut, a full disk) can be read
// only WITH its log, so its token, read alone, says nothing. Its log is its own when the stamp
// names the log's salts and, for the file lying where it was stamped (its key's salt, inode and
// birth time; the device may change with the drive's number), the engine's own crash case holds;
// elsewhere a check of a copy decides: read through the log, the copy is sound and holds a token
// the stamp names with that log.
namespace db::logpath {

// Whether the log at the path beside `file` (identity `id`), whose salts are `salts`, is the
// file's own though the file cannot be read by itself. The check copies the file and the log
// apart, never touching the file.
bool logFitsFileCaughtMidCopy(const QString &file, const FileIdentity &id, const Stamp &stamp,
                              const LogSalts &salts, const TokenThroughLog &readThroughLog);

} // namespace db::logpath
