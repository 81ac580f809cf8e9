#define SQLITE_HAS_CODEC 1
#include "platform/db/Database.h"

#include "platform/db/Checkpointer.h"
#include "platform/db/FileKeys.h"
#include "platform/db/LocalDisk.h"
#include "platform/db/LogAtPath.h"
#include "platform/db/LogStamp.h"
#include "platform/db/OwnWork.h"
#include "platform/db/TextFolding.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace {

constexpr int kStatementCacheSize = 128;
constexpr int kBusyTimeoutMs = 10000;
// The log is copied into the file once it holds this many pages (the engine's own default).
constexpr int kCheckpointPages = 1000;
// A company file's log is emptied (an epoch: the stamp written, a token committed, the log
// copied and cut, the saves waiting meanwhile) once it holds this many pages: rarer than the
// plain copies, whose cost no save waited on.
constexpr int kEpochPages = 8000;
// Pages are decrypted as they enter the page cache: a cache that holds the working set of
// a large company reads each page from the file once (the engine's default is 2 MB).
// Negative: KiB. Memory is taken only as pages are read.
constexpr int kPageCacheKiB = 64 * 1024;
// The cache of a connection that reads a file through once, page after page.
constexpr int kCopyCacheKiB = 2 * 1024;


// What a file the key does not open says: the key is proved on the first page, so a wrong
// password and a damaged first page look alike.
QString notValidPassword(const QString &native)
{
    return QStringLiteral("The password is wrong or the file '%1' is damaged: it could not be "
                          "opened as a database.")
        .arg(native);
}

// Where the wait for a file another connection holds gives up, what became of the work.
QString waitOutcome(bool opening)
{
    return opening ? QStringLiteral("The company was not opened. Try again in a moment.")
                   : QStringLiteral("Nothing was saved. Try again in a moment.");
}

// The schema could not be read because the file is damaged: the engine found a page corrupt,
// or the schema's own text does not make sense (a table an index names is missing, a
// statement does not parse).
bool schemaDamaged(int code, const QString &message)
{
    return (code & 0xff) == SQLITE_CORRUPT ||
           message.startsWith(QLatin1String("malformed database schema"), Qt::CaseInsensitive);
}

QString engineMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

QVariant columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                              sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

} // namespace

// While another connection holds the file, a statement tries again every millisecond for
// up to kBusyTimeoutMs. (The engine's own timeout sleeps up to 100 ms between tries, so a
// save queued behind a short write could sleep long after the file is free.)
int waitForFile(void *since, int tries)
{
    auto &start = *static_cast<std::chrono::steady_clock::time_point *>(since);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        start = now;
    else if (now - start >= std::chrono::milliseconds(kBusyTimeoutMs))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

namespace {

using namespace cipherkey;

} // namespace

struct Database::KeyHolder
{
    // The key for the file `db` has open, its salt read through the engine's own handle:
    // the one held when the salt is the one it was derived for (the file may have been
    // replaced since), else the one kept for the salt and password, else derived now.
    // None when the file holds no salt yet or the derivation is left to the engine.
    std::optional<cipherkey::FileKey> keyFor(sqlite3 *db, const QByteArray &passphrase)
    {
        const QByteArray salt = saltThroughEngine(db);
        if (salt.isEmpty())
            return std::nullopt;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (held && held->salt == salt)
                return held;
        }
        return keyForSalt(salt, passphrase);
    }

    // A key that opened the file.
    void keep(const cipherkey::FileKey &key)
    {
        keptKeys().keep(key);
        const std::lock_guard<std::mutex> lock(mutex);
        held = key;
    }

    std::mutex mutex;
    std::optional<cipherkey::FileKey> held;
};

QString quoteName(const QString &name)
{
    // Brackets, not double quotes: the engine reads a double-quoted name that matches no
    // column as a text literal, so a probe for a missing column would seem to succeed.
    QString n = name;
    n.remove(QLatin1Char(']'));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

int Database::afterCommit(void *database, sqlite3 *db, const char *name, int frames)
{
    auto *self = static_cast<Database *>(database);
    // A fresh log's first save names its salts in the stamp (an epoch's commit, by the epoch).
    if (self->m_held.valid && !self->m_inEpoch)
        logpath::noteSaved(self->m_path);
    if (frames < (self->m_held.valid ? kEpochPages : kCheckpointPages))
        return SQLITE_OK;
    if (self->m_checkpointer)
        self->m_checkpointer->request();
    else if (!self->m_held.valid)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // A company file's log is emptied only by its epochs (emptyLog): the checkpoints' thread,
    // or the holder's own call.
    return SQLITE_OK;
}

Database::Database(sqlite3 *db, const QString &path)
    : m_db(db), m_path(path), m_spares(std::make_shared<SpareConnections>())
{}

Database::~Database()
{
    close();
}

void Database::close()
{
    if (m_db && m_keepsToPath)
        keepLogIfMoved();
    // The spare connections and the checkpoints' thread first: the last connection to close
    // tidies the file's log away. One in use now is closed when it is handed back.
    m_spares = std::make_shared<SpareConnections>();
    m_checkpointer.reset();
    // The company's own connection empties the log as it goes, so the engine's copy at the
    // last close finds nothing to copy into the file apart from an epoch.
    // A log that holds nothing has nothing to empty: a file only read (a damaged one included)
    // is left as it was found.
    if (m_db && m_emptiesLogAtClose && !hasMoved() &&
        QFileInfo(m_path + QStringLiteral("-wal")).size() > 0)
        emptyLog();
    for (const CachedStatement &c : std::as_const(m_cache))
        sqlite3_finalize(c.stmt);
    m_cache.clear();
    m_recent.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    if (m_held.valid)
        logpath::releaseHeld(m_path, std::exchange(m_held, {}));
}

std::shared_ptr<Database> Database::openWritable(const QString &path, const QString &password,
                                                 OpenMode mode)
{
    std::shared_ptr<Database> db = openFile(path, password, mode);
    // The checkpoints' own connection opens the file as it now exists.
    if (db->m_wal)
        db->m_checkpointer = std::make_shared<Checkpointer>(
            path, password, db->m_key,
            mode == OpenMode::KeptToPath ? OpenMode::KeptToPath : OpenMode::Existing);
    if (mode == OpenMode::KeptToPath) {
        db->m_emptiesLogAtClose = true;
        db->startEpochIfDue();
    }
    return db;
}

std::shared_ptr<Database> Database::open(const QString &path, const QString &password)
{
    return openWritable(path, password, OpenMode::Existing);
}

std::shared_ptr<Database> Database::openKeptToPath(const QString &path, const QString &password)
{
    std::shared_ptr<Database> db = openWritable(path, password, OpenMode::KeptToPath);
    db->keepToFileAtPath();
    return db;
}

std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    return openWritable(path, password, OpenMode::Create);
}

std::shared_ptr<Database> Database::openForReading(const QString &path, const QString &password)
{
    // Writes nothing, so it has no log to copy into the file.
    return openFile(path, password, OpenMode::Reading);
}

std::shared_ptr<Database> Database::openUnchanged(const QString &path, const QString &password)
{
    return openFile(path, password, OpenMode::Immutable);
}

void Database::holdExclusively()
{
    // The checkpoints' thread would open a connection of its own to the file this one is about
    // to hold, and wait on this program's own lock until the close; the spare connections
    // would keep the lock from being taken. From here on each commit copies its log into the
    // file itself.
    m_spares = std::make_shared<SpareConnections>();
    m_checkpointer.reset();
    executeScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE;"));
}

std::unique_ptr<Database> Database::openFile(const QString &path, const QString &password,
                                             OpenMode mode, std::shared_ptr<KeyHolder> key,
                                             Threads threads)
{
    const bool create = mode == OpenMode::Create;
    const QFileInfo info(path);
    const QString native = QDir::toNativeSeparators(path);
    if (create) {
        if (info.exists())
            throw DbError(err::CannotOpenFile,
                          QStringLiteral("Database '%1' already exists.").arg(native));
        if (!info.dir().exists())
            throw DbError(err::InvalidPath,
                          QStringLiteral("'%1' isn't a valid path.")
                              .arg(QDir::toNativeSeparators(info.absolutePath())));
    } else if (!info.exists() || !info.isFile()) {
        throw DbError(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(native));
    }
    // Worked on only on a disk of this computer, before anything beside the file is read or
    // written; a copy opened only to be read may lie in a shared folder.
    if (mode != OpenMode::Reading && mode != OpenMode::Immutable)
        localdisk::refuseCompanyInSharedFolder(path);

    if (!key)
        key = std::make_shared<KeyHolder>();
    // The log at the path made sure to be the file's own, and the file opened counted as held.
    const logpath::FileIdentity checked =
        mode == OpenMode::KeptToPath
            ? logpath::prepareOpening(path, [&] { return readTokenAlone(path, password, key); },
                                      logpath::checkingCopiesWith(password))
            : logpath::FileIdentity();
    const auto held = [&](std::unique_ptr<Database> db) {
        if (mode == OpenMode::KeptToPath &&
            !logpath::holdOpened(path, checked, db->keySaltOfFile()))
            throw FileMoved(path);
        db->m_held = checked;
        return db;
    };
    // A new file takes its salt when the engine keys it.
    bool derived = !create;
    if (std::unique_ptr<Database> db = connect(path, password, mode, key, derived, threads))
        return held(std::move(db));
    if (derived) {
        // The key derived here did not open the file: a wrong password, or a file of other
        // key settings; the engine derives its own from the password.
        derived = false;
        if (std::unique_ptr<Database> db = connect(path, password, mode, key, derived, threads)) {
            keptKeys().derivationDiffers = true;
            return held(std::move(db));
        }
    }
    throw DbError(err::NotValidPassword, notValidPassword(native));
}

std::unique_ptr<Database> Database::connect(const QString &path, const QString &password,
                                            OpenMode mode, const std::shared_ptr<KeyHolder> &key,
                                            bool &derived, Threads threads)
{
    configureEngineOnce();
    const QString native = QDir::toNativeSeparators(path);
    sqlite3 *raw = nullptr;
    const int flags = mode == OpenMode::Reading     ? SQLITE_OPEN_READONLY
                      : mode == OpenMode::Immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                      : mode == OpenMode::Create    ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                    : SQLITE_OPEN_READWRITE;
    const int locking = threads == Threads::OneAtATime ? SQLITE_OPEN_NOMUTEX : 0;
    // An immutable file is read as it lies: no lock taken, no log or shared memory looked for
    // or left beside it.
    const QByteArray name =
        mode == OpenMode::Immutable
            ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
                  QByteArrayLiteral("?immutable=1")
            : QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &raw, flags | locking, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(raw);
        sqlite3_close_v2(raw);
        throw DbError(errorNumberFor(rc, msg),
                      QStringLiteral("Cannot open database '%1': %2").arg(native, msg));
    }
    std::unique_ptr<Database> db(new Database(raw, path));
    db->m_threads = threads;
    // From its first read on, as for every later step: another program closing the file (its
    // last connection copies the log in) or holding it to itself is waited for.
    sqlite3_busy_handler(raw, waitForFile, &db->m_waitingSince);
    db->m_password = password;
    db->m_key = key;
    registerTextFolding(raw);
    const QByteArray passphrase = password.toUtf8();
    std::optional<cipherkey::FileKey> fileKey;
    if (derived && !passphrase.isEmpty())
        fileKey = key->keyFor(raw, passphrase);
    derived = fileKey.has_value();
    if (fileKey) {
        const RawKeyText text(fileKey->key);
        rc = sqlite3_key(raw, text.bytes().constData(), int(text.bytes().size()));
    } else if (!passphrase.isEmpty()) {
        rc = sqlite3_key(raw, passphrase.constData(), int(passphrase.size()));
    }
    if (rc != SQLITE_OK)
        db->fail(sqlite3_errcode(raw), Work::Reading);

    // Reading the schema proves the key before anything is written to the file.
    rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = rc & 0xff;
        const QString msg = engineMessage(raw);
        db->close();
        if (code == SQLITE_NOTADB)
            return nullptr;
        if (code == SQLITE_BUSY)
            throw FileInUse(path, waitOutcome(true), ownwork::heldByThisProgram(path, nullptr));
        const QString description =
            QStringLiteral("Cannot open database '%1': %2").arg(native, msg);
        if (schemaDamaged(rc, msg))
            throw DamagedDatabase(description, msg);
        throw DbError(errorNumberFor(rc, msg), description);
    }
    if (fileKey)
        key->keep(*fileKey);
    // A file opened to be read through once (a copy checked) keeps the engine's small cache:
    // its pages come and go, and a large cache would only take fresh memory for each.
    if (mode == OpenMode::Reading || mode == OpenMode::Immutable)
        return db;
    // Both programs open the same files at once: WAL lets a reader and a writer work side
    // by side, and FULL sync keeps a saved document through a power cut. The log is cut back
    // to kLogLimit bytes whenever it starts over (see Checkpointer).
    try {
        db->executeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                                         "PRAGMA cache_size=-%1; PRAGMA journal_size_limit=%2;")
                              .arg(kPageCacheKiB)
                              .arg(kLogLimit));
    } catch (const DbError &e) {
        if (e.number() == err::Locked)
            throw FileInUse(path, waitOutcome(true), ownwork::heldByThisProgram(path, nullptr));
        throw;
    }
    // A file that cannot keep a log (some shared folders) stays in rollback mode.
    db->m_wal = db->scalar(QStringLiteral("PRAGMA journal_mode"))
                    .toString()
                    .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    // The commits ask for checkpoints in place of running them (see Checkpointer).
    if (db->m_wal)
        sqlite3_wal_hook(raw, afterCommit, db.get());
    return db;
}

void Database::setScratchSync(bool scratch)
{
    // In WAL mode a commit left unsynced is still written to the log after every commit
    // before it and checksummed with them: a power cut can take it and what followed it,
    // never an earlier, synced commit, and never leaves the file damaged. A rollback
    // journal gives no such promise, so there every commit keeps the full sync.
    if (scratch == m_scratchSync || (scratch && !m_wal))
        return;
    executeScript(scratch ? QStringLiteral("PRAGMA synchronous=NORMAL;")
                          : QStringLiteral("PRAGMA synchronous=FULL;"));
    m_scratchSync = scratch;
}

// What the clerk is to know and do: the file, the wait, and `outcome`.
FileInUse::FileInUse(const QString &path, const QString &outcome, bool ownWork)
    : DbError(err::Locked,
              (ownWork ? QStringLiteral("The company file %1 is busy with other work of this "
                                        "program (another window's save, a copy or its log "
                                        "under way) and was not free within %2 seconds. %3")
                       : QStringLiteral("The company file %1 is in use elsewhere (another "
                                        "counter, Ombrel, a compaction or a copy under way) and "
                                        "was not free within %2 seconds. %3"))
                  .arg(QDir::toNativeSeparators(path))
                  .arg(kBusyTimeoutMs / 1000)
                  .arg(outcome)),
      m_path(path), m_ownWork(ownWork)
{}

Database::Work Database::workOf(sqlite3_stmt *stmt) const
{
    return m_savepoints > 0 || !sqlite3_stmt_readonly(stmt) ? Work::Writing : Work::Reading;
}

[[noreturn]] void Database::fail(int code, Work work) const
{
    const QString msg = engineMessage(m_db);
    throwError(code, msg, work);
}

void Database::throwError(int code, const QString &message, Work work) const
{
    // The commit found the file moved and was rolled back.
    if (m_moved) {
        const_cast<Database *>(this)->keepLogIfMoved();
        throw FileMoved(m_path);
    }
    // The wait for the file gave up (see waitForFile).
    if ((code & 0xff) == SQLITE_BUSY)
        throw FileInUse(m_path, waitOutcome(false), ownwork::heldByThisProgram(m_path, this));
    // A page of an open file that cannot be read (its check fails, its contents make no sense):
    // the file is damaged, whichever statement met it. A page the cipher refuses comes back as
    // the engine's bare error, without words of its own.
    if (m_damageTeller) {
        const bool bare = (code & 0xff) == SQLITE_ERROR &&
                          message == QString::fromUtf8(sqlite3_errstr(SQLITE_ERROR));
        if (bare || (code & 0xff) == SQLITE_NOTADB || schemaDamaged(code, message))
            m_damageTeller(bare ? QStringLiteral("a page of it cannot be read") : message,
                           work == Work::Writing ? QStringLiteral("Nothing was saved.")
                                                 : QStringLiteral("Nothing was listed."));
    }
    throw DbError(errorNumberFor(code, message), message);
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    if (!m_db)
        throw DbError(err::Generic, QStringLiteral("The database is not open."));
    const auto cached = m_cache.constFind(sql);
    if (cached != m_cache.constEnd()) {
        sqlite3_stmt *stmt = cached->stmt;
        m_recent.erase(cached->recent);
        m_cache.erase(cached);
        return stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), text.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        // Not prepared, the statement cannot say whether it writes: its text does.
        const QString start = sql.trimmed().left(6);
        const bool reading =
            m_savepoints == 0 && (start.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
                                  start.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive));
        fail(rc, reading ? Work::Reading : Work::Writing);
    }
    if (!stmt)
        throw DbError(err::SyntaxError, QStringLiteral("Empty SQL statement."));
    return stmt;
}

void Database::release(const QString &sql, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // The same text prepared twice (a statement run while another copy was in use) keeps
    // the copy released last.
    const auto same = m_cache.constFind(sql);
    if (same != m_cache.constEnd()) {
        sqlite3_finalize(same->stmt);
        m_recent.erase(same->recent);
        m_cache.erase(same);
    }
    m_recent.push_front(sql);
    m_cache.insert(sql, {stmt, m_recent.begin()});
    // Least recently used out first: the statements a window runs again and again stay.
    if (m_cache.size() > kStatementCacheSize) {
        sqlite3_finalize(m_cache.take(m_recent.back()).stmt);
        m_recent.pop_back();
    }
}

void Database::bind(sqlite3_stmt *stmt, const Params &params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        sqlite3_reset(stmt);
        throw DbError(err::InvalidArgument,
                      QStringLiteral("The statement takes %1 values, %2 were given.")
                          .arg(expected)
                          .arg(params.size()));
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, n, v.toDouble());
                break;
            case QMetaType::QDate: {
                // Every saved row carries a date: the common years skip the locale machinery.
                const QDate d = v.toDate();
                char day[11];
                if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
                    std::snprintf(day, sizeof day, "%04d-%02d-%02d", d.year(), d.month(), d.day());
                    rc = sqlite3_bind_text(stmt, n, day, 10, SQLITE_TRANSIENT);
                } else {
                    const QByteArray t = d.toString(Qt::ISODate).toUtf8();
                    rc = sqlite3_bind_text(stmt, n, t.constData(), t.size(), SQLITE_TRANSIENT);
                }
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray t =
                    v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
                rc = sqlite3_bind_text(stmt, n, t.constData(), t.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, n, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, n, t.constData(), t.size(), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3_reset(stmt);
            fail(rc, workOf(stmt));
        }
    }
}

template <typename Step> void Database::run(const QString &sql, const Params &params, Step &&step)
{
    refuseIfMoved();
    sqlite3_stmt *stmt = prepare(sql);
    int rc;
    try {
        bind(stmt, params);
        rc = step(stmt);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = engineMessage(m_db);
        const Work work = workOf(stmt);
        sqlite3_finalize(stmt);
        throwError(rc, msg, work);
    }
    release(sql, stmt);
}

int Database::execute(const QString &sql, const Params &params)
{
    int changed = 0;
    run(sql, params, [&](sqlite3_stmt *stmt) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE)
            changed = sqlite3_changes(m_db);
        return rc;
    });
    return changed;
}

Recordset Database::query(const QString &sql, const Params &params)
{
    QStringList names;
    QVector<QVector<QVariant>> rows;
    run(sql, params, [&](sqlite3_stmt *stmt) {
        const int columns = sqlite3_column_count(stmt);
        names.reserve(columns);
        for (int i = 0; i < columns; ++i)
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        // A text equal to the one above it in its column shares that one's string: dates,
        // names and codes repeat down a long result, and each new string costs an allocation.
        // The bytes are compared, so the shared string is exactly what they would give.
        QVector<QVariant> above(columns);
        std::vector<std::string> aboveBytes(static_cast<size_t>(columns));
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QVector<QVariant> row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(stmt, i) != SQLITE_TEXT) {
                    row.append(columnValue(stmt, i));
                    above[i] = QVariant();
                    continue;
                }
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                const std::string_view bytes(text, size_t(sqlite3_column_bytes(stmt, i)));
                if (above[i].isValid() && bytes == aboveBytes[size_t(i)]) {
                    row.append(above[i]);
                    continue;
                }
                row.append(QVariant(QString::fromUtf8(text, qsizetype(bytes.size()))));
                above[i] = row.constLast();
                aboveBytes[size_t(i)].assign(bytes);
            }
            rows.append(std::move(row));
        }
        return rc;
    });
    return Recordset(std::move(names), std::move(rows));
}

QVariant Database::scalar(const QString &sql, const Params &params)
{
    QVariant result;
    run(sql, params, [&](sqlite3_stmt *stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            result = columnValue(stmt, 0);
        return rc;
    });
    return result;
}

QVector<qint64> Database::queryIds(const QString &sql, const Params &params)
{
    QVector<qint64> ids;
    run(sql, params, [&](sqlite3_stmt *stmt) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            ids.append(sqlite3_column_int64(stmt, 0));
        return rc;
    });
    return ids;
}

void Database::forEachRow(const QString &sql, const Params &params,
                          const std::function<void(const RowView &)> &take)
{
    run(sql, params, [&](sqlite3_stmt *stmt) {
        const RowView row(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            take(row);
        return rc;
    });
}

void Database::executeScript(const QString &script)
{
    if (!m_db)
        throw DbError(err::Generic, QStringLiteral("The database is not open."));
    refuseIfMoved();
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString msg = error ? QString::fromUtf8(error) : engineMessage(m_db);
        sqlite3_free(error);
        // Scripts change the schema, the settings or a transaction.
        throwError(rc, msg, Work::Writing);
    }
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QStringList Database::columns(const QString &table)
{
    QStringList result;
    const Recordset rs = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
    for (int i = 0; i < rs.recordCount(); ++i)
        result << rs.at(i, QStringLiteral("name")).toString();
    return result;
}

bool Database::hasTable(const QString &table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                 "lower(name)=lower(?)"),
                  {table})
               .toLongLong() > 0;
}

bool Database::hasColumn(const QString &table, const QString &column)
{
    const QStringList names = columns(table);
    for (const QString &n : names)
        if (n.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Database::vacuum()
{
    executeScript(QStringLiteral("VACUUM;"));
}

void Database::exportTo(const QString &path, const QString &password)
{
    if (QFileInfo::exists(path))
        throw DbError(
            err::CannotOpenFile,
            QStringLiteral("Database '%1' already exists.").arg(QDir::toNativeSeparators(path)));
    // This connection may not create files, so the target starts as an empty file (an
    // empty file is an empty database). ATTACH takes the name and key as bound values, and
    // sqlcipher_export copies schema and rows into it.
    {
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly))
            throw DbError(err::CannotOpenFile,
                          QStringLiteral("Cannot write '%1'.").arg(QDir::toNativeSeparators(path)));
    }
    bool attached = false;
    try {
        execute(QStringLiteral("ATTACH DATABASE ? AS exported KEY ?"), {path, password});
        attached = true;
        executeScript(
            QStringLiteral("SELECT sqlcipher_export('exported'); DETACH DATABASE exported;"));
    } catch (...) {
        if (attached) {
            try {
                executeScript(QStringLiteral("DETACH DATABASE exported;"));
            } catch (...) {
            }
        }
        QFile::remove(path);
        throw;
    }
}

QString Database::integrityCheck()
{
    const Recordset rs = query(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    for (int i = 0; i < rs.recordCount(); ++i)
        lines << rs.row(i).value(0).toString();
    return lines.join(QLatin1Char('\n'));
}

QString Database::quickCheck()
{
    return scalar(QStringLiteral("PRAGMA quick_check")).toString();
}

Database::PassingRead::PassingRead(Database &database)
    : m_database(database),
      m_cacheSize(database.scalar(QStringLiteral("PRAGMA cache_size")).toString().toLatin1())
{
    database.executeScript(QStringLiteral("PRAGMA cache_size=-%1").arg(kCopyCacheKiB));
}

Database::PassingRead::~PassingRead()
{
    // A pragma that cannot fail on an open connection; nothing to report from a destructor.
    if (m_database.isOpen() && !m_cacheSize.isEmpty())
        sqlite3_exec(m_database.handle(), ("PRAGMA cache_size=" + m_cacheSize).constData(), nullptr,
                     nullptr, nullptr);
}

void Database::copyPagesTo(const QString &path, const std::function<bool()> &cancelled)
{
    if (!m_db)
        throw DbError(err::Generic, QStringLiteral("The database is not open."));
    if (inTransaction())
        throw DbError(err::Generic, QStringLiteral("A copy cannot start inside a transaction."));
    const QString native = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path))
        throw DbError(err::CannotOpenFile,
                      QStringLiteral("Database '%1' already exists.").arg(native));

    sqlite3 *copy = nullptr;
    const auto failed = [&](int code, const QString &message) {
        if (copy)
            sqlite3_close_v2(copy);
        copy = nullptr;
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw DbError(code, message);
    };
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        failed(errorNumberFor(rc, engineMessage(copy)),
               QStringLiteral("Cannot write '%1': %2").arg(native, engineMessage(copy)));
    // This file's own key with its salt: the copy needs no derivation now, nor when it is
    // opened with the password later. Where our derivation is not the engine's, the engine
    // derives the copy's key from the password.
    const QByteArray passphrase = m_password.toUtf8();
    std::optional<cipherkey::FileKey> key;
    if (!passphrase.isEmpty())
        key = m_key->keyFor(m_db, passphrase);
    if (key) {
        const RawKeyText text(key->key, key->salt);
        rc = sqlite3_key(copy, text.bytes().constData(), int(text.bytes().size()));
    } else if (!passphrase.isEmpty()) {
        rc = sqlite3_key(copy, passphrase.constData(), int(passphrase.size()));
    }
    if (rc != SQLITE_OK)
        failed(errorNumberFor(rc, engineMessage(copy)), engineMessage(copy));
    // A copy cut short is thrown away, so it keeps no journal; its pages reach the disk in one
    // sync at the end.
    rc = sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK)
        failed(errorNumberFor(rc, engineMessage(copy)), engineMessage(copy));

    // The state the copy shows: this connection's read transaction holds it from here on.
    // Each page is read once: a small cache reuses its memory instead of taking fresh memory
    // for every page.
    const QVariant cacheSize = scalar(QStringLiteral("PRAGMA cache_size"));
    try {
        executeScript(QStringLiteral("PRAGMA cache_size=-%1; BEGIN; SELECT count(*) FROM "
                                     "sqlite_master;")
                          .arg(kCopyCacheKiB));
    } catch (const DbError &e) {
        failed(e.number(), e.description());
    }
    const auto endRead = [this, cacheSize] {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        const QByteArray restore = "PRAGMA cache_size=" + cacheSize.toString().toLatin1();
        sqlite3_exec(m_db, restore.constData(), nullptr, nullptr, nullptr);
    };
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", m_db, "main");
    if (!backup) {
        const QString message = engineMessage(copy);
        endRead();
        failed(errorNumberFor(sqlite3_errcode(copy), message), message);
    }
    // Runs of 4 to 16 MiB (pages of 1 to 4 KiB): few enough steps to cost nothing, short
    // enough for a cancel to be heard at once.
    constexpr int kPagesPerRun = 4096;
    bool stopped = false;
    int busyTries = 0;
    for (;;) {
        if (cancelled && cancelled()) {
            stopped = true;
            break;
        }
        rc = sqlite3_backup_step(backup, kPagesPerRun);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++busyTries < kBusyTimeoutMs / 5) {
            sqlite3_sleep(5);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
    }
    // The copy's connection reports what the copy met, on either file.
    sqlite3_backup_finish(backup);
    const QString message = engineMessage(copy);
    endRead();
    if (stopped)
        failed(err::Cancelled, QStringLiteral("The copy was cancelled."));
    if (rc != SQLITE_DONE) {
        // Writing the new file fails as the disk does (full, I/O, access); a page of this
        // file whose check fails to decrypt comes back as a plain error, or as damage.
        const int code = rc & 0xff;
        if (code == SQLITE_ERROR || code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            failed(err::CorruptDatabase,
                   QStringLiteral("The file '%1' is damaged: a page of it cannot be read.")
                       .arg(QDir::toNativeSeparators(m_path)));
        failed(errorNumberFor(rc, message),
               QStringLiteral("Cannot write '%1': %2").arg(native, message));
    }
    // A copy is a file of its own: it takes a token of its own, so that no log written for
    // this file is ever applied to it.
    const QByteArray freshToken =
        "UPDATE " + QByteArray(logpath::kTokenTable) +
        " SET Token = lower(hex(randomblob(16)))";
    // A file keeping no token has no such table (the engine's plain error).
    rc = sqlite3_exec(copy, freshToken.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_ERROR)
        failed(errorNumberFor(rc, engineMessage(copy)),
               QStringLiteral("Cannot write '%1': %2").arg(native, engineMessage(copy)));
    // The first page came with this file's log mode; the copy is a plain file that keeps no
    // log beside it until a program opens it for work.
    rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        failed(errorNumberFor(rc, engineMessage(copy)),
               QStringLiteral("Cannot write '%1': %2").arg(native, engineMessage(copy)));
    rc = sqlite3_close_v2(copy);
    copy = nullptr;
    if (rc != SQLITE_OK)
        failed(errorNumberFor(rc, QString()), QStringLiteral("Cannot write '%1'.").arg(native));
}

} // namespace db
