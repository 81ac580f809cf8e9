#include "printing/StagingTables.h"

#include "platform/core/ApplicationEnd.h"
#include "platform/core/Progress.h"
#include "platform/db/PooledRows.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace printing {

namespace {

// One column regardless of case. A document sets some seventy columns a row, each looked
// up among those set before: names of another length or another last letter are passed
// over without the full comparison.
bool sameStagingColumn(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    if (a.isEmpty())
        return true;
    const char16_t x = a.back().unicode(), y = b.back().unicode();
    if (x < 128 && y < 128 && (x | 0x20) != (y | 0x20))
        return false;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

StagingRow &StagingRow::set(const QString &column, const QVariant &value)
{
    for (auto &pair : m_values)
        if (sameStagingColumn(pair.first, column)) {
            pair.second = value;
            return *this;
        }
    m_values.append({column, value});
    return *this;
}

bool isStagingTable(const QString &table)
{
    for (const char *name : {"Printing", "Printing2", "Cake"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

bool sameStagingColumns(const QList<QPair<QString, QVariant>> &a,
                        const QList<QPair<QString, QVariant>> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first)
            return false;
    return true;
}

// The insert of a row of these columns into `target` (as SQL names it); a column that is no
// plain name is refused.
QString stagingInsertSql(const QString &target, const QList<QPair<QString, QVariant>> &values)
{
    static const QRegularExpression columnName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    QStringList columns, marks;
    for (const auto &[column, value] : values) {
        if (!columnName.match(column).hasMatch())
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("Item not found in this collection: %1.").arg(column));
        columns << db::quoteName(column);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(target, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

namespace {

// Adds a table's rows one at a time (`target` as SQL names it). The rows of a print mostly set
// the same columns: their insert is written once.
class StagingInserts
{
public:
    StagingInserts(db::Database &database, const QString &target)
        : m_database(database), m_table(target)
    {}

    void add(const StagingRow &row)
    {
        if (row.values().isEmpty()) {
            m_database.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table));
            return;
        }
        if (m_sql.isEmpty() || !sameStagingColumns(m_shape, row.values())) {
            m_sql = stagingInsertSql(m_table, row.values());
            m_shape = row.values();
        }
        m_params.clear();
        for (const auto &pair : row.values())
            m_params << pair.second;
        m_database.execute(m_sql, m_params);
    }

private:
    db::Database &m_database;
    const QString m_table;
    QList<QPair<QString, QVariant>> m_shape; // the columns m_sql names
    QString m_sql;
    db::Params m_params;
};

void refuseUnlessStaging(const QString &table)
{
    if (!isStagingTable(table))
        throw db::DbError(db::err::InvalidArgument,
                          QStringLiteral("%1 is not a staging table.").arg(table));
}

// The table a print's rows are staged in: a TEMP table of the filling connection, in memory,
// named after the staging table ("PrintingRun"), with its columns and their affinities. Nothing
// of a print reaches the file, nothing is left of it after a kill, and no other connection of
// this program or another waits for it.
QString stagingRunTableOf(const QString &table)
{
    for (const char *name : {"Printing", "Printing2", "Cake"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(name) + QStringLiteral("Run");
    return table + QStringLiteral("Run");
}

QString quotedStagingRun(const QString &table)
{
    return QStringLiteral("temp.") + db::quoteName(stagingRunTableOf(table));
}

// Drops the run table when it goes out of scope, whatever ended the fill: a connection goes
// back to the spare ones, or on to the next print, without it.
class StagingRunTable
{
public:
    // Makes the run table afresh from the staging table's own definition (its columns, their
    // types and defaults). Throws DbError when the file has no such table.
    StagingRunTable(db::Database &database, const QString &table)
        : m_database(database), m_run(quotedStagingRun(table))
    {
        const QString definition =
            database
                .scalar(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' "
                                       "AND name = ? COLLATE NOCASE"),
                        {table})
                .toString();
        const qsizetype columns = definition.indexOf(QLatin1Char('('));
        if (columns < 0)
            throw db::DbError(db::err::TableNotFound,
                              QStringLiteral("no such table: %1").arg(table));
        database.execute(QStringLiteral("DROP TABLE IF EXISTS ") + m_run);
        database.execute(QStringLiteral("CREATE TEMP TABLE ") +
                         db::quoteName(stagingRunTableOf(table)) + QLatin1Char(' ') +
                         definition.mid(columns));
    }
    ~StagingRunTable()
    {
        try {
            // Inside a caller's transaction the drop goes with it: its rollback keeps the
            // table, which the next fill makes afresh.
            m_database.execute(QStringLiteral("DROP TABLE IF EXISTS ") + m_run);
        } catch (...) {
        }
    }
    StagingRunTable(const StagingRunTable &) = delete;
    StagingRunTable &operator=(const StagingRunTable &) = delete;

    const QString &name() const { return m_run; }

private:
    db::Database &m_database;
    const QString m_run;
};

// A run of staged rows added in one transaction of the TEMP store alone: it takes no lock of
// the file (a deferred BEGIN that writes only TEMP never asks for the file's writer lock).
// Inside a caller's transaction the rows simply join it.
class StagingRunWrite
{
public:
    explicit StagingRunWrite(db::Database &database)
        : m_database(database), m_own(!database.inTransaction())
    {
        if (m_own)
            m_database.executeScript(QStringLiteral("BEGIN DEFERRED;"));
    }
    ~StagingRunWrite()
    {
        if (m_own && !m_done && m_database.inTransaction())
            try {
                m_database.executeScript(QStringLiteral("ROLLBACK;"));
            } catch (...) {
            }
    }
    StagingRunWrite(const StagingRunWrite &) = delete;
    StagingRunWrite &operator=(const StagingRunWrite &) = delete;

    void commit()
    {
        if (m_own && !m_done)
            m_database.executeScript(QStringLiteral("COMMIT;"));
        m_done = true;
    }

private:
    db::Database &m_database;
    const bool m_own;
    bool m_done = false;
};

std::mutex &stagedWatchMutex()
{
    static std::mutex mutex;
    return mutex;
}

StagedRowsWatch &stagedWatch()
{
    static StagedRowsWatch watch;
    return watch;
}

void tellStagedRows(const db::Database &database, const QString &table, const db::Recordset &rows)
{
    StagedRowsWatch watch;
    {
        std::lock_guard lock(stagedWatchMutex());
        watch = stagedWatch();
    }
    if (watch)
        watch(database.path(), stagingRunTableOf(table).chopped(3), rows);
}

bool stagedRowsWatched()
{
    std::lock_guard lock(stagedWatchMutex());
    return bool(stagedWatch());
}

StagingRowHook &stagingRowHook()
{
    static StagingRowHook hook;
    return hook;
}

StagingRowHook currentStagingRowHook()
{
    std::lock_guard lock(stagedWatchMutex());
    return stagingRowHook();
}

} // namespace

void WatchStagedRows(StagedRowsWatch watch)
{
    std::lock_guard lock(stagedWatchMutex());
    stagedWatch() = std::move(watch);
}

void HookStagingRows(StagingRowHook hook)
{
    std::lock_guard lock(stagedWatchMutex());
    stagingRowHook() = std::move(hook);
}

db::Recordset FillStagingTable(db::Database &database, const QString &table,
                               const QList<StagingRow> &rows)
{
    return FillStagingTables(database, {{table, rows}}).constFirst();
}

QList<db::Recordset> FillStagingTables(db::Database &database, const QList<StagingFill> &fills)
{
    for (const StagingFill &fill : fills)
        refuseUnlessStaging(fill.table);

    QList<db::Recordset> staged;
    for (const auto &[table, rows] : fills) {
        const StagingRunTable run(database, table);
        StagingRunWrite write(database);
        StagingInserts inserts(database, run.name());
        for (const StagingRow &row : rows)
            inserts.add(row);
        write.commit();
        staged << database.query(QStringLiteral("SELECT * FROM ") + run.name());
    }
    // Documents staged together are told together, once every one is staged.
    for (qsizetype i = 0; i < fills.size(); ++i)
        tellStagedRows(database, fills.at(i).table, staged.at(i));
    return staged;
}

namespace {

// The table's columns among `columns`, in its order and spelling, as SELECT * gives them; its
// first column when none is among them, so that a layout naming none still has a line a row.
QStringList stagingColumnsRead(db::Database &database, const QString &table,
                               const QStringList &columns)
{
    const QStringList present = database.columns(table);
    QStringList chosen;
    for (const QString &column : present)
        if (columns.contains(column, Qt::CaseInsensitive))
            chosen << column;
    if (chosen.isEmpty() && !present.isEmpty())
        chosen << present.constFirst();
    return chosen;
}

// `target` as SQL names it.
QString stagingSelectSql(const QString &target, const QStringList &columns, const QString &where)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << db::quoteName(column);
    return QStringLiteral("SELECT %1 FROM %2%3")
        .arg(quoted.join(QStringLiteral(", ")), target, where);
}

// `columns` of the rows of `target` (as SQL names it), kept pooled.
db::Recordset readPooledStagingRows(db::Database &database, const QString &target,
                                    const QStringList &columns)
{
    db::PooledRowsBuilder rows(columns);
    database.forEachRow(stagingSelectSql(target, columns, QString()), {},
                        [&rows](const db::RowView &row) { rows.add(row); });
    return rows.finish();
}

} // namespace

db::Recordset readStagingColumns(db::Database &database, const QString &table,
                                 const QStringList &columns)
{
    return readPooledStagingRows(database, db::quoteName(table),
                                 stagingColumnsRead(database, table, columns));
}

db::Recordset FillStagingTable(db::Database &database, const QString &table,
                               const StagingSource &source, const QStringList &readColumns)
{
    refuseUnlessStaging(table);
    const StagingRunTable run(database, table);
    StagingRunWrite write(database);
    StagingInserts inserts(database, run.name());
    for (qsizetype i = 0; i < source.count; ++i)
        inserts.add(source.rowAt(i));
    write.commit();
    if (stagedRowsWatched())
        tellStagedRows(database, table,
                       database.query(QStringLiteral("SELECT * FROM ") + run.name()));
    return readPooledStagingRows(database, run.name(),
                                 stagingColumnsRead(database, table, readColumns));
}

namespace {

// The rows of a fed fill are read back in runs of this many.
constexpr int StagingRunRows = 512;

// A long fill on a thread and a connection of its own (FeedStagingTable).
class StagingFeed : public db::RowFeed
{
public:
    StagingFeed(std::shared_ptr<db::Database> connection, const QString &table,
                StagingSource source, const QStringList &columns,
                std::function<void(const db::DbError &)> failed)
        : m_connection(std::move(connection)), m_table(table), m_source(std::move(source)),
          m_columns(columns), m_failed(std::move(failed))
    {
        // Ended before the databases close, should it run still at the application's end.
        platform::atApplicationEnd([] { stopAll(); });
        running().append(this);
        m_thread = std::thread([this] { run(); });
    }

    ~StagingFeed() override
    {
        end();
        running().removeOne(this);
    }

    StagingFeed(const StagingFeed &) = delete;
    StagingFeed &operator=(const StagingFeed &) = delete;

    bool take(QVector<db::PooledColumns> &runs, const QDeadlineTimer &deadline) override
    {
        bool ended = false;
        std::optional<db::DbError> failure;
        {
            std::unique_lock lock(m_mutex);
            const auto come = [this] { return !m_runs.isEmpty() || m_ended; };
            if (deadline.isForever())
                m_changed.wait(lock, come);
            else
                m_changed.wait_for(lock, deadline.remainingTimeAsDuration(), come);
            runs += std::move(m_runs);
            m_runs.clear();
            ended = m_ended;
            failure.swap(m_failure);
        }
        if (ended)
            end();
        // The rows end short of what was asked: the clerk is told after this turn.
        if (failure && m_failed)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [failed = m_failed, error = *failure] { failed(error); }, Qt::QueuedConnection);
        return ended;
    }

    // The first run, waited for; the fill's failure before it is thrown here.
    db::PooledColumns firstRun()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_runs.isEmpty() || m_ended; });
        if (m_failure) {
            const db::DbError failure = *m_failure;
            m_failure.reset();
            lock.unlock();
            end();
            throw failure;
        }
        return m_runs.isEmpty() ? db::PooledColumns() : m_runs.takeFirst();
    }

private:
    void run()
    {
        try {
            db::Database &database = *m_connection;
            const StagingRowHook hook = currentStagingRowHook();
            // Dropped before the connection goes back to the spare ones.
            const StagingRunTable runTable(database, m_table);
            StagingInserts inserts(database, runTable.name());
            db::PooledRowsBuilder builder(m_columns);
            const QString read =
                stagingSelectSql(runTable.name(), m_columns,
                                 QStringLiteral(" WHERE rowid > ? AND rowid <= ? ORDER BY rowid"));
            qint64 readTo = 0;
            for (qsizetype first = 0; first < m_source.count; first += StagingRunRows) {
                const qsizetype end = std::min(m_source.count, first + StagingRunRows);
                {
                    StagingRunWrite write(database);
                    for (qsizetype i = first; i < end; ++i) {
                        if (hook)
                            hook(i, m_stop);
                        if (m_stop) { // the rows end where it stopped
                            markEnded();
                            return;
                        }
                        inserts.add(m_source.rowAt(i));
                    }
                    write.commit();
                }
                const qint64 last = database.lastInsertId();
                database.forEachRow(read, {readTo, last},
                                    [&builder](const db::RowView &row) { builder.add(row); });
                readTo = last;
                std::lock_guard lock(m_mutex);
                m_runs.append(builder.takeRun());
                m_changed.notify_all();
            }
            if (stagedRowsWatched())
                tellStagedRows(database, m_table,
                               database.query(QStringLiteral("SELECT * FROM ") + runTable.name()));
            std::lock_guard lock(m_mutex);
            m_ended = true;
        } catch (const db::DbError &e) {
            std::lock_guard lock(m_mutex);
            m_failure = e;
            m_ended = true;
        } catch (const std::exception &e) {
            std::lock_guard lock(m_mutex);
            m_failure = db::DbError(db::err::Generic, QString::fromLocal8Bit(e.what()));
            m_ended = true;
        }
        m_changed.notify_all();
    }

    // No more rows come: a stopped fill's rows end where it stopped.
    void markEnded()
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }

    // The thread stopped (its run table dropped) and joined, and the connection let go; on the
    // thread that started it.
    bool end()
    {
        m_stop = true;
        const bool wasRunning = m_thread.joinable();
        if (wasRunning)
            m_thread.join();
        m_connection.reset();
        return wasRunning;
    }

    static QList<StagingFeed *> &running()
    {
        static QList<StagingFeed *> feeds; // used from the program's thread only
        return feeds;
    }

public:
    // Stops every fill still under way, as at the application's end; true when one was.
    static bool stopAll()
    {
        bool stopped = false;
        for (StagingFeed *feed : std::as_const(running()))
            stopped = feed->end() || stopped;
        return stopped;
    }

private:
    std::shared_ptr<db::Database> m_connection;
    const QString m_table;
    const StagingSource m_source;
    const QStringList m_columns;
    const std::function<void(const db::DbError &)> m_failed;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QVector<db::PooledColumns> m_runs; // read back, not yet taken
    bool m_ended = false;
    std::optional<db::DbError> m_failure;
};

} // namespace

bool StopStagingFeeds()
{
    return StagingFeed::stopAll();
}

db::Recordset FeedStagingTable(db::Database &database, const QString &table, StagingSource source,
                               const QStringList &readColumns,
                               std::function<void(const db::DbError &)> failed)
{
    refuseUnlessStaging(table);
    StopStagingFeeds();
    const QStringList columns = stagingColumnsRead(database, table, readColumns);
    auto feed = std::make_shared<StagingFeed>(database.openAnother(), table, std::move(source),
                                              columns, std::move(failed));
    db::PooledColumns first = feed->firstRun();
    return db::Recordset::pooled(columns, std::move(first), StagingRunRows, std::move(feed));
}

db::Recordset readStagingTable(db::Database &database, const QString &table)
{
    return database.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)));
}

db::Recordset emptyStagingRows(db::Database &database, const QString &table)
{
    return database.query(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(db::quoteName(table)));
}

} // namespace printing
