#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Drops a company file and its log from the system's file cache, as a restart of the machine
// would, without rights over the whole cache: written pages are synced first, then the
// kernel is told they are not needed. The next read comes from the disk. What other
// programs hold of the file, and the program and its libraries, stay cached.
inline void dropFromSystemCache(const QString &databaseFile)
{
    for (const QString &path : {databaseFile, databaseFile + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}
