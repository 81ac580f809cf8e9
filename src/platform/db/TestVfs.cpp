/*
 * Wraps SQLite's unix file layer in one that counts the writes to a chosen file and, at the
 * planned one, kills the process or starts to answer "disk full". installTestVfsIfAsked() reads
 * the plan and registers the layer; testVfsOpen() then marks the files it opens, and
 * testVfsWrite() acts on those marks, while the other file methods pass their calls to the file
 * underneath. The plan is a plain global, so installation has to come before connections are
 * opened on other threads; the count and the full flag are atomic because several threads may
 * write.
 */
#include "platform/db/TestVfs.h"

#include <QByteArray>
#include <QList>

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace db {

namespace {

enum class TestVfsCut { Kill, Full };

struct TestVfsPlan
{
    TestVfsCut cut = TestVfsCut::Kill;
    long long at = 0;
    QByteArray name; // the company file's name, without its folder
};

TestVfsPlan testVfsPlan;
sqlite3_vfs testVfs;
sqlite3_vfs *testVfsUnder = nullptr;
std::atomic<long long> testVfsWrites{0};
std::atomic<bool> testVfsFull{false};

// A file of the layer: the file of the layer under it follows this header.
struct TestVfsFile
{
    // This must stay the first member: SQLite hands over a sqlite3_file pointer, which
    // testVfsFile() casts back to the whole header.
    sqlite3_file base;
    bool counted; // the file whose writes are counted
    bool guarded; // the company file or its log: "disk full" answers their writes
    sqlite3_file *under() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

TestVfsFile *testVfsFile(sqlite3_file *f)
{
    return reinterpret_cast<TestVfsFile *>(f);
}

// The match has to begin at a folder boundary: "a.db" fits "/x/a.db" but not "/x/ba.db", where a
// "b" stands before the tail.
bool testVfsEndsWith(const char *path, const QByteArray &tail)
{
    const size_t n = std::strlen(path);
    return n >= size_t(tail.size()) &&
           std::memcmp(path + n - size_t(tail.size()), tail.constData(), size_t(tail.size())) ==
               0 &&
           (n == size_t(tail.size()) || path[n - size_t(tail.size()) - 1] == '/');
}

int testVfsClose(sqlite3_file *f)
{
    return testVfsFile(f)->under()->pMethods->xClose(testVfsFile(f)->under());
}
int testVfsRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xRead(u, buf, amount, offset);
}
int testVfsWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset)
{
    TestVfsFile *t = testVfsFile(f);
    // The first write makes the count 1, so a plan of 0 is never met. The atomic increment gives
    // each write its own number, so a single write triggers the cut even when threads write
    // together.
    if (t->counted && ++testVfsWrites == testVfsPlan.at) {
        // SIGKILL can't be caught, so no destructor or SQLite cleanup runs and this write does not
        // reach the file.
        if (testVfsPlan.cut == TestVfsCut::Kill)
            std::raise(SIGKILL);
        testVfsFull = true;
    }
    sqlite3_file *u = t->under();
    if (t->guarded && testVfsFull) {
        // A full disk takes no new block; a page written over one the file has goes in.
        sqlite3_int64 size = 0;
        // In a file of 8192 bytes, 4096 bytes at offset 4096 end at 8192 and go in; at offset 8192
        // they would end at 12288 and get SQLITE_FULL. A size that can't be read also counts as
        // full.
        if (u->pMethods->xFileSize(u, &size) != SQLITE_OK || offset + amount > size)
            return SQLITE_FULL;
    }
    return u->pMethods->xWrite(u, buf, amount, offset);
}
int testVfsTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xTruncate(u, size);
}
int testVfsSync(sqlite3_file *f, int flags)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xSync(u, flags);
}
int testVfsFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xFileSize(u, size);
}
int testVfsLock(sqlite3_file *f, int level)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xLock(u, level);
}
int testVfsUnlock(sqlite3_file *f, int level)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xUnlock(u, level);
}
int testVfsCheckReservedLock(sqlite3_file *f, int *out)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xCheckReservedLock(u, out);
}
int testVfsFileControl(sqlite3_file *f, int op, void *arg)
{
    sqlite3_file *u = testVfsFile(f)->under();
    // The file the engine's own layer keeps, for those that ask for it.
    return u->pMethods->xFileControl(u, op, arg);
}
int testVfsSectorSize(sqlite3_file *f)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xSectorSize(u);
}
int testVfsDeviceCharacteristics(sqlite3_file *f)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xDeviceCharacteristics(u);
}
int testVfsShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xShmMap(u, page, size, extend, out);
}
int testVfsShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xShmLock(u, offset, n, flags);
}
void testVfsShmBarrier(sqlite3_file *f)
{
    sqlite3_file *u = testVfsFile(f)->under();
    u->pMethods->xShmBarrier(u);
}
int testVfsShmUnmap(sqlite3_file *f, int deleteFlag)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xShmUnmap(u, deleteFlag);
}
int testVfsFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xFetch(u, offset, amount, out);
}
int testVfsUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    sqlite3_file *u = testVfsFile(f)->under();
    return u->pMethods->xUnfetch(u, offset, page);
}

// The entries go by position. The leading 3 is the version of the table: SQLite uses the
// shared-memory calls from version 2 on and the fetch calls from version 3 on.
const sqlite3_io_methods testVfsMethods = {
    3,
    testVfsClose,
    testVfsRead,
    testVfsWrite,
    testVfsTruncate,
    testVfsSync,
    testVfsFileSize,
    testVfsLock,
    testVfsUnlock,
    testVfsCheckReservedLock,
    testVfsFileControl,
    testVfsSectorSize,
    testVfsDeviceCharacteristics,
    testVfsShmMap,
    testVfsShmLock,
    testVfsShmBarrier,
    testVfsShmUnmap,
    testVfsFetch,
    testVfsUnfetch,
};

int testVfsOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    TestVfsFile *t = testVfsFile(f);
    t->base.pMethods = nullptr;
    const int rc = testVfsUnder->xOpen(testVfsUnder, name, t->under(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. It therefore stays
    // null here unless the lower file has methods to close with.
    if (!t->under()->pMethods)
        return rc;
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const bool log = (flags & SQLITE_OPEN_WAL) != 0;
    // With the plan name "a.db-wal", company is "a.db": the log's writes are counted, yet both
    // files are guarded. With "a.db" the main file's writes are counted instead.
    const QByteArray company =
        testVfsPlan.name.endsWith("-wal") ? testVfsPlan.name.chopped(4) : testVfsPlan.name;
    const bool isCompany = name && mainDb && testVfsEndsWith(name, company);
    const bool isLog = name && log && testVfsEndsWith(name, company + "-wal");
    t->counted = testVfsPlan.name == company ? isCompany : isLog;
    t->guarded = isCompany || isLog;
    t->base.pMethods = &testVfsMethods;
    return rc;
}

} // namespace

void installTestVfsIfAsked()
{
    // An unset variable gives one empty part and ends here, as does a name with a ":" in it, which
    // makes four parts.
    const QList<QByteArray> parts = qgetenv("LORVANE_TEST_VFS").split(':');
    if (parts.size() != 3 || (parts[0] != "kill" && parts[0] != "full"))
        return;
    testVfsUnder = sqlite3_vfs_find("unix");
    if (!testVfsUnder)
        return;
    testVfsPlan.cut = parts[0] == "kill" ? TestVfsCut::Kill : TestVfsCut::Full;
    testVfsPlan.at = parts[1].toLongLong();
    testVfsPlan.name = parts[2];
    // The copy keeps the unix layer's other entries, such as those that delete files; the lines
    // below replace what has to differ.
    testVfs = *testVfsUnder;
    testVfs.zName = "lorvane-test";
    // SQLite allocates this many bytes for a file, so the size must cover the header and the lower
    // layer's file behind it, where under() looks.
    testVfs.szOsFile = int(sizeof(TestVfsFile)) + testVfsUnder->szOsFile;
    testVfs.xOpen = testVfsOpen;
    sqlite3_vfs_register(&testVfs, 1);
}

long long testVfsWriteCount()
{
    return testVfsWrites;
}

bool testDiskIsFull()
{
    return testVfsFull;
}

} // namespace db
