#include "printing/StagingTables.h"

#include "platform/db/Transaction.h"

#include <QRegularExpression>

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

// The insert of a row of these columns; a column that is no plain name is refused.
QString stagingInsertSql(const QString &table, const QList<QPair<QString, QVariant>> &values)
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
        .arg(db::quoteName(table), columns.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

} // namespace

db::Recordset FillStagingTable(db::Database &database, const QString &table,
                               const QList<StagingRow> &rows)
{
    return FillStagingTables(database, {{table, rows}}).constFirst();
}

QList<db::Recordset> FillStagingTables(db::Database &database, const QList<StagingFill> &fills)
{
    for (const StagingFill &fill : fills)
        if (!isStagingTable(fill.table))
            throw db::DbError(db::err::InvalidArgument,
                              QStringLiteral("%1 is not a staging table.").arg(fill.table));

    // The tables are scratch: the next print refills them.
    db::Transaction transaction(database, db::Transaction::Durability::Scratch);
    QList<db::Recordset> staged;
    for (const auto &[table, rows] : fills) {
        database.execute(QStringLiteral("Delete From ") + db::quoteName(table));
        // The rows of a print mostly set the same columns: their insert is written once.
        const QList<QPair<QString, QVariant>> *shapeOfSql = nullptr;
        QString sql;
        db::Params params;
        for (const StagingRow &row : rows) {
            if (row.values().isEmpty()) {
                database.execute(
                    QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteName(table)));
                continue;
            }
            if (!shapeOfSql || !sameStagingColumns(*shapeOfSql, row.values())) {
                sql = stagingInsertSql(table, row.values());
                shapeOfSql = &row.values();
            }
            params.clear();
            for (const auto &pair : row.values())
                params << pair.second;
            database.execute(sql, params);
        }
        // Read back before the commit: no other writer comes between the fill and its rows.
        staged << readStagingTable(database, table);
    }
    transaction.commit();
    return staged;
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
