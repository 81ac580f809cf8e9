#pragma once

#include <QList>
#include <QString>

namespace test {

// The pages of one database file that the engine reads from the disk while a recording runs,
// on any connection: a test finds with it the pages a step of the program reads, to damage one
// of those. A layer of the engine's file system (a VFS) under every connection passes each call
// through to the system's own and notes the reads.
class PageReads
{
public:
    // Puts the layer under every connection opened from now on; once is enough.
    static void install();

    // Records the reads of `file` from now on until destroyed.
    explicit PageReads(const QString &file);
    ~PageReads();
    PageReads(const PageReads &) = delete;
    PageReads &operator=(const PageReads &) = delete;

    // The pages read so far, numbered from 1, each once, in order.
    QList<qint64> pages(qint64 pageSize) const;
};

} // namespace test
