#include "printing/StagingTables.h"

#include "platform/db/Transaction.h"

#include <QRegularExpression>

namespace printing {

StagingRow &StagingRow::set(const QString &column, const QVariant &value)
{
    for (auto &pair : m_values)
        if (pair.first.compare(column, Qt::CaseInsensitive) == 0) {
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

void FillStagingTable(db::Database &database, const QString &table, const QList<StagingRow> &rows)
{
    if (!isStagingTable(table))
        throw db::DbError(db::err::InvalidArgument,
                          QStringLiteral("%1 is not a staging table.").arg(table));
    static const QRegularExpression columnName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));

    db::Transaction transaction(database);
    database.execute(QStringLiteral("Delete From ") + db::quoteName(table));
    for (const StagingRow &row : rows) {
        if (row.values().isEmpty()) {
            database.execute(
                QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteName(table)));
            continue;
        }
        QStringList columns, marks;
        db::Params params;
        for (const auto &[column, value] : row.values()) {
            if (!columnName.match(column).hasMatch())
                throw db::DbError(
                    db::err::ItemNotFound,
                    QStringLiteral("Item not found in this collection: %1.").arg(column));
            columns << db::quoteName(column);
            marks << QStringLiteral("?");
            params << value;
        }
        database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(db::quoteName(table), columns.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", "))),
                         params);
    }
    transaction.commit();
}

db::Recordset readStagingTable(db::Database &database, const QString &table)
{
    return database.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)));
}

} // namespace printing
