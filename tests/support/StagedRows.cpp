/*
 * Holds the rows each print hands over in memory, grouped by database file and table, and turns
 * them into real tables only when a test asks. The callback set by watchStagedRows() stores rows
 * under a mutex; staged() takes them out under the same mutex and writes them, after releasing it,
 * into one separate database per file. Rows of a print made before watchStagedRows() ran are not
 * there to read.
 */
#include "support/StagedRows.h"

#include "printing/StagingTables.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace test {

namespace {

struct StagedFile
{
    QHash<QString, db::Recordset> pending; // table -> the rows of its last print, not yet kept
    std::shared_ptr<db::Database> kept;    // the rows as tables, read by the tests
};

std::mutex &stagedRowsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, StagedFile> &stagedFiles()
{
    static QHash<QString, StagedFile> files;
    return files;
}

// The callback and staged() both build their key here, so "a/./b.mdb" and "a//b.mdb" reach the
// same entry. The cleaning is of the text alone: a relative and an absolute path to one file stay
// two keys.
QString stagedKey(const QString &path)
{
    return QDir::cleanPath(path);
}

void keepStagedRows(db::Database &kept, const QString &table, const db::Recordset &rows)
{
    const QString quoted = db::quoteName(table);
    QStringList columns, marks;
    for (const QString &name : rows.fieldNames()) {
        columns << db::quoteName(name);
        marks << QStringLiteral("?");
    }
    // A table copied from the file's own definition keeps its column types; one created here gets
    // bare column names.
    if (!kept.hasTable(table))
        kept.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, columns.join(u',')));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted, columns.join(u','), marks.join(u','));
    // The old rows go and the new ones come in one transaction, so a print of no rows leaves the
    // table empty rather than showing the print before.
    kept.execute(QStringLiteral("BEGIN"));
    kept.execute(QStringLiteral("DELETE FROM ") + quoted);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QVector<QVariant> &row = rows.row(r);
        kept.execute(insert, db::Params(row.cbegin(), row.cend()));
    }
    kept.execute(QStringLiteral("COMMIT"));
}

} // namespace

void watchStagedRows()
{
    printing::WatchStagedRows(
        [](const QString &path, const QString &table, const db::Recordset &rows) {
            const std::lock_guard lock(stagedRowsMutex());
            // insert() replaces, so of two prints into one table between two reads only the second
            // is kept.
            stagedFiles()[stagedKey(path)].pending.insert(table, rows);
        });
}

// The reference stays valid for later calls, because the map holds on to the database and no entry
// is removed.
db::Database &staged(db::Database &database)
{
    static QTemporaryDir folder;
    static int made = 0;
    QHash<QString, db::Recordset> pending;
    std::shared_ptr<db::Database> kept;
    {
        const std::lock_guard lock(stagedRowsMutex());
        StagedFile &file = stagedFiles()[stagedKey(database.path())];
        if (!file.kept) {
            file.kept = db::Database::create(
                folder.filePath(QStringLiteral("staged%1.db").arg(++made)), QString());
            // The file's staging tables as it defines them, holding no print yet.
            const db::Recordset tables = database.query(
                QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND "
                               "name IN ('Printing', 'Printing2', 'Cake')"));
            for (int i = 0; i < tables.recordCount(); ++i)
                file.kept->execute(tables.at(i, QStringLiteral("sql")).toString());
        }
        // The swap leaves the file's pending rows empty: a second call with no print in between
        // writes nothing and finds the tables as they were.
        pending.swap(file.pending);
        kept = file.kept;
    }
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        keepStagedRows(*kept, it.key(), it.value());
    return *kept;
}

} // namespace test
