#pragma once

#include <QString>

// Who else holds the engine's log index ("-shm") of a database file: the engine's processes lock
// bytes of it while they use it, and those locks are asked of the file system itself, so a
// holder is seen whatever file system the file lies on.
namespace db {

// Whether another process (a program other than this one) uses the log index at `shm`: it holds
// a lock on the byte every user of the index keeps, or on one of the index's read and write
// slots. False when there is no index at `shm`.
bool othersHoldLogIndex(const QString &shm);

} // namespace db
