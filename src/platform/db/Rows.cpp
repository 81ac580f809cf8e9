/*
 * Builds the SQL that stores share, with names quoted into the text and values bound to "?" marks.
 * Names or marks are gathered in the same loop as the parameters, so the n-th mark meets the n-th
 * value.
 */
#include "platform/db/Rows.h"

#include "platform/db/Database.h"

#include <QStringList>

#include <algorithm>

namespace db {

DbError noCurrentRecord(const QString &detail)
{
    QString text = QStringLiteral("No current record.");
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return DbError(err::NoCurrentRecord, text);
}

void insertRow(Database &database, const QString &table, const NamedValues &values)
{
    QStringList names, marks;
    Params params;
    for (const auto &[name, value] : values) {
        names << quoteName(name);
        marks << QStringLiteral("?");
        params << value;
    }
    // The arg() call fills its three places in one pass, so a "%2" inside a name stays as it is.
    // `values` needs at least one pair, as SQLite takes no empty column list.
    database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoteName(table), names.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", "))),
                     params);
}

bool updateFirstRow(Database &database, const QString &table, const NamedValues &values)
{
    QStringList sets;
    Params params;
    for (const auto &[name, value] : values) {
        sets << quoteName(name) + QStringLiteral(" = ?");
        params << value;
    }
    // In an empty table min(rowid) is Null, which equals no rowid, so no row changes and the
    // result is false.
    return database.execute(
               QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                   .arg(quoteName(table), sets.join(QStringLiteral(", "))),
               params) > 0;
}

void queryByKeys(Database &database, const QVector<qint64> &keys, const QString &select,
                 const std::function<void(const Recordset &)> &take)
{
    // 1200 keys go as 500, 500 and 200; without keys `take` is not called. A key repeated in two
    // chunks has its row handed over twice.
    for (qsizetype first = 0; first < keys.size(); first += KeyChunk) {
        const qsizetype n = std::min<qsizetype>(KeyChunk, keys.size() - first);
        QStringList marks;
        Params params;
        for (qsizetype i = 0; i < n; ++i) {
            marks << QStringLiteral("?");
            params << keys.at(first + i);
        }
        take(database.query(select.arg(marks.join(QLatin1Char(','))), params));
    }
}

} // namespace db
