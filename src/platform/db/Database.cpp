#define SQLITE_HAS_CODEC 1
#include "platform/db/Database.h"

#include "platform/db/TextFolding.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace {

constexpr int kStatementCacheSize = 128;
constexpr int kBusyTimeoutMs = 10000;
// Pages are decrypted as they enter the page cache: a cache that holds the working set of
// a large company reads each page from the file once (the engine's default is 2 MB).
// Negative: KiB. Memory is taken only as pages are read.
constexpr int kPageCacheKiB = 64 * 1024;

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

QString quoteName(const QString &name)
{
    // Brackets, not double quotes: the engine reads a double-quoted name that matches no
    // column as a text literal, so a probe for a missing column would seem to succeed.
    QString n = name;
    n.remove(QLatin1Char(']'));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

Database::Database(sqlite3 *db, const QString &path) : m_db(db), m_path(path) {}

Database::~Database()
{
    close();
}

void Database::close()
{
    for (const CachedStatement &c : std::as_const(m_cache))
        sqlite3_finalize(c.stmt);
    m_cache.clear();
    m_recent.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

std::shared_ptr<Database> Database::open(const QString &path, const QString &password)
{
    return openFile(path, password, false);
}

std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    return openFile(path, password, true);
}

std::shared_ptr<Database> Database::openAnother() const
{
    if (!m_db)
        throw DbError(err::Generic, QStringLiteral("The database is not open."));
    return openFile(m_path, m_password, false);
}

std::shared_ptr<Database> Database::openFile(const QString &path, const QString &password,
                                             bool create)
{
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

    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(raw);
        sqlite3_close_v2(raw);
        throw DbError(errorNumberFor(rc, msg),
                      QStringLiteral("Cannot open database '%1': %2").arg(native, msg));
    }
    std::shared_ptr<Database> db(new Database(raw, path));
    db->m_password = password;
    registerTextFolding(raw);
    const QByteArray key = password.toUtf8();
    if (!key.isEmpty() && sqlite3_key(raw, key.constData(), key.size()) != SQLITE_OK)
        db->fail(sqlite3_errcode(raw));

    // Reading the schema proves the key before anything is written to the file.
    rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = rc & 0xff;
        const QString msg = engineMessage(raw);
        db->close();
        if (code == SQLITE_NOTADB)
            throw DbError(
                err::NotValidPassword,
                QStringLiteral("Not a valid password, or '%1' is not a database.").arg(native));
        throw DbError(errorNumberFor(rc, msg),
                      QStringLiteral("Cannot open database '%1': %2").arg(native, msg));
    }
    sqlite3_busy_handler(raw, waitForFile, &db->m_waitingSince);
    // Both programs open the same files at once: WAL lets a reader and a writer work side
    // by side, and FULL sync keeps a saved document through a power cut.
    db->executeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                                     "PRAGMA cache_size=-%1;")
                          .arg(kPageCacheKiB));
    return db;
}

[[noreturn]] void Database::fail(int code) const
{
    const QString msg = engineMessage(m_db);
    throw DbError(errorNumberFor(code, msg), msg);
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
        fail(rc);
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
            fail(rc);
        }
    }
}

template <typename Step> void Database::run(const QString &sql, const Params &params, Step &&step)
{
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
        sqlite3_finalize(stmt);
        throw DbError(errorNumberFor(rc, msg), msg);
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
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString msg = error ? QString::fromUtf8(error) : engineMessage(m_db);
        sqlite3_free(error);
        throw DbError(errorNumberFor(rc, msg), msg);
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
    const QVariant v = scalar(QStringLiteral("PRAGMA integrity_check"));
    return v.toString();
}

} // namespace db
