/*
 * Notes which parts of a database file SQLite reads, by standing between SQLite and the system's
 * file layer (its VFS). Once this VFS is the default, `pageReadsOpen` wraps the files opened
 * through it, and `pageReadsRead` notes the offset when the file is the one being recorded. The
 * whole program shares one record: a PageReads object starts it, its destructor ends it, and
 * `pages` turns offsets into page numbers. A connection opened before `install` has no wrapper, so
 * its reads go unnoticed.
 */
#include "support/PageReads.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <mutex>
#include <set>

namespace test {

namespace {

// SQLite holds only a sqlite3_file pointer and the functions here cast it back, so `base` must
// stay the first member. SQLite allocates the memory; only `path` is owned here.
struct PageReadsFile
{
    sqlite3_file base;
    sqlite3_file *real; // the system's own file, right after this one
    QString *path;      // a main database's path, else null
};

// The set keeps each offset once and in rising order, which `pages` relies on. The mutex guards
// both other fields, as reads may come from several threads.
struct PageReadsRecording
{
    std::mutex mutex;
    QString file; // empty while nothing is recorded
    std::set<qint64> offsets;
};

PageReadsRecording &pageReadsRecording()
{
    static PageReadsRecording r;
    return r;
}

sqlite3_vfs *pageReadsRealVfs = nullptr;

sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<PageReadsFile *>(f)->real;
}

// Frees the path but not the wrapper itself, whose memory belongs to SQLite.
int pageReadsClose(sqlite3_file *f)
{
    auto *file = reinterpret_cast<PageReadsFile *>(f);
    const int rc = file->real->pMethods->xClose(file->real);
    delete file->path;
    file->path = nullptr;
    return rc;
}

// Notes the offset before the read is done, whatever its result. Pages SQLite finds in its own
// cache never come here, and reads of a journal or WAL have no `path` and pass unnoted.
int pageReadsRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    auto *file = reinterpret_cast<PageReadsFile *>(f);
    if (file->path) {
        PageReadsRecording &r = pageReadsRecording();
        const std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.file.isEmpty() && r.file == *file->path)
            r.offsets.insert(offset);
    }
    return file->real->pMethods->xRead(file->real, buffer, amount, offset);
}

int pageReadsWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}
int pageReadsTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int pageReadsSync(sqlite3_file *f, int flags)
{
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int pageReadsFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int pageReadsLock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int pageReadsUnlock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int pageReadsCheckReservedLock(sqlite3_file *f, int *out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int pageReadsFileControl(sqlite3_file *f, int op, void *arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int pageReadsSectorSize(sqlite3_file *f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int pageReadsDeviceCharacteristics(sqlite3_file *f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int pageReadsShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int pageReadsShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void pageReadsShmBarrier(sqlite3_file *f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int pageReadsShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
// No memory mapping: every page read goes through xRead, where it is noted.
int pageReadsFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    // Success with a null pointer tells SQLite to read the page with xRead instead.
    return SQLITE_OK;
}
int pageReadsUnfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

// The fields are filled by position, so the order must follow sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch entries are there.
const sqlite3_io_methods pageReadsMethods = {
    3,
    pageReadsClose,
    pageReadsRead,
    pageReadsWrite,
    pageReadsTruncate,
    pageReadsSync,
    pageReadsFileSize,
    pageReadsLock,
    pageReadsUnlock,
    pageReadsCheckReservedLock,
    pageReadsFileControl,
    pageReadsSectorSize,
    pageReadsDeviceCharacteristics,
    pageReadsShmMap,
    pageReadsShmLock,
    pageReadsShmBarrier,
    pageReadsShmUnmap,
    pageReadsFetch,
    pageReadsUnfetch,
};

// The file to record and the files opened both pass through here, so two spellings of one path
// compare equal. A file that does not exist yet has no canonical path and gets the absolute one,
// with links unresolved.
QString pageReadsPath(const QString &name)
{
    const QFileInfo info(name);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

int pageReadsOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<PageReadsFile *>(f);
    // The real file lives in the bytes right behind the wrapper, which `szOsFile` asks SQLite to
    // allocate.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->path = nullptr;
    const int rc = pageReadsRealVfs->xOpen(pageReadsRealVfs, name, file->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set, so the wrapper has methods
    // exactly when the real file has.
    file->base.pMethods = file->real->pMethods ? &pageReadsMethods : nullptr;
    if (file->base.pMethods && name && (flags & SQLITE_OPEN_MAIN_DB))
        file->path = new QString(pageReadsPath(QFile::decodeName(name)));
    return rc;
}

// This call and those below pass on the real VFS, not the one SQLite gave, because its functions
// may look into their own structure.
int pageReadsDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return pageReadsRealVfs->xDelete(pageReadsRealVfs, name, syncDir);
}
int pageReadsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return pageReadsRealVfs->xAccess(pageReadsRealVfs, name, flags, out);
}
int pageReadsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return pageReadsRealVfs->xFullPathname(pageReadsRealVfs, name, size, out);
}
void *pageReadsDlOpen(sqlite3_vfs *, const char *name)
{
    return pageReadsRealVfs->xDlOpen(pageReadsRealVfs, name);
}
void pageReadsDlError(sqlite3_vfs *, int size, char *out)
{
    pageReadsRealVfs->xDlError(pageReadsRealVfs, size, out);
}
void (*pageReadsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return pageReadsRealVfs->xDlSym(pageReadsRealVfs, handle, symbol);
}
void pageReadsDlClose(sqlite3_vfs *, void *handle)
{
    pageReadsRealVfs->xDlClose(pageReadsRealVfs, handle);
}
int pageReadsRandomness(sqlite3_vfs *, int size, char *out)
{
    return pageReadsRealVfs->xRandomness(pageReadsRealVfs, size, out);
}
int pageReadsSleep(sqlite3_vfs *, int micros)
{
    return pageReadsRealVfs->xSleep(pageReadsRealVfs, micros);
}
int pageReadsCurrentTime(sqlite3_vfs *, double *out)
{
    return pageReadsRealVfs->xCurrentTime(pageReadsRealVfs, out);
}
int pageReadsGetLastError(sqlite3_vfs *, int size, char *out)
{
    return pageReadsRealVfs->xGetLastError(pageReadsRealVfs, size, out);
}
int pageReadsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return pageReadsRealVfs->xCurrentTimeInt64(pageReadsRealVfs, out);
}

} // namespace

void PageReads::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Must be found before the register call below, or the lookup would return this VFS and
        // its calls would lead back to themselves.
        pageReadsRealVfs = sqlite3_vfs_find(nullptr);
        // SQLite keeps the pointer, so the structure must live as long as the program.
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(PageReadsFile)) + pageReadsRealVfs->szOsFile;
        vfs.mxPathname = pageReadsRealVfs->mxPathname;
        vfs.zName = "lorvane-test-page-reads";
        vfs.xOpen = pageReadsOpen;
        vfs.xDelete = pageReadsDelete;
        vfs.xAccess = pageReadsAccess;
        vfs.xFullPathname = pageReadsFullPathname;
        vfs.xDlOpen = pageReadsDlOpen;
        vfs.xDlError = pageReadsDlError;
        vfs.xDlSym = pageReadsDlSym;
        vfs.xDlClose = pageReadsDlClose;
        vfs.xRandomness = pageReadsRandomness;
        vfs.xSleep = pageReadsSleep;
        vfs.xCurrentTime = pageReadsCurrentTime;
        vfs.xGetLastError = pageReadsGetLastError;
        vfs.xCurrentTimeInt64 = pageReadsCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 1);
    });
}

// Starting a second recording replaces the first, as both would use the same record.
PageReads::PageReads(const QString &file)
{
    install();
    PageReadsRecording &r = pageReadsRecording();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.file = pageReadsPath(file);
    r.offsets.clear();
}

PageReads::~PageReads()
{
    PageReadsRecording &r = pageReadsRecording();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.file.clear();
}

QList<qint64> PageReads::pages(qint64 pageSize) const
{
    PageReadsRecording &r = pageReadsRecording();
    const std::lock_guard<std::mutex> lock(r.mutex);
    QList<qint64> pages;
    for (const qint64 offset : r.offsets) {
        // Pages count from 1. With a page size of 4096, offsets 0, 24, 4096 and 12288 give 1, 1, 2
        // and 4; the offsets rise, so a repeat can only equal the last entry.
        const qint64 page = offset / pageSize + 1;
        if (pages.isEmpty() || pages.constLast() != page)
            pages << page;
    }
    return pages;
}

} // namespace test
