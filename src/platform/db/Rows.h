#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <type_traits>

// The row writes every store repeats. Table and column names come from our own code and
// are quoted here; values are bound.
namespace db {

class Database;

// Column names with their values, in the order they are written.
using NamedValues = QList<QPair<QString, QVariant>>;

// The "No current record." error (3021): the row a store reads or writes is not there, for
// example deleted by another window meanwhile. `detail` follows in brackets.
DbError noCurrentRecord(const QString &detail = QString());

// INSERT INTO table (names...) VALUES (?...).
void insertRow(Database &database, const QString &table, const NamedValues &values);
// Updates the table's first row (the lowest rowid), for the one-row tables (Company,
// Options, Path); false when the table has no row.
bool updateFirstRow(Database &database, const QString &table, const NamedValues &values);

// Keys bound in one statement when rows are read by a list of keys: below the engine's limit
// of bound values.
inline constexpr int KeyChunk = 500;

// Runs `select`, in which "%1" stands for the marks of up to KeyChunk keys (as in
// "... WHERE ID IN (%1)"), once for each chunk of `keys` in turn and hands each result to
// `take`. Throws DbError.
void queryByKeys(Database &database, const QVector<qint64> &keys, const QString &select,
                 const std::function<void(const Recordset &)> &take);

// The rows of `select` (as for queryByKeys; its first column is the key) in the order of
// `keys`, each made by `map(recordset, row)`; a key without a row is left out.
template <typename Map>
auto rowsByKey(Database &database, const QVector<qint64> &keys, const QString &select, Map map)
    -> QVector<std::invoke_result_t<Map &, const Recordset &, int>>
{
    using Row = std::invoke_result_t<Map &, const Recordset &, int>;
    QHash<qint64, Row> found;
    queryByKeys(database, keys, select, [&](const Recordset &rs) {
        for (int r = 0; r < rs.recordCount(); ++r)
            found.insert(rs.row(r).at(0).toLongLong(), map(rs, r));
    });
    QVector<Row> rows;
    rows.reserve(keys.size());
    for (const qint64 key : keys) {
        const auto it = found.constFind(key);
        if (it != found.constEnd())
            rows.append(*it);
    }
    return rows;
}

// The other columns of `select`'s rows (as for queryByKeys; its first column is the key), by
// key.
inline QHash<qint64, QVector<QVariant>>
columnsByKey(Database &database, const QVector<qint64> &keys, const QString &select)
{
    QHash<qint64, QVector<QVariant>> found;
    queryByKeys(database, keys, select, [&found](const Recordset &rs) {
        for (int r = 0; r < rs.recordCount(); ++r)
            found.insert(rs.row(r).at(0).toLongLong(), rs.row(r).mid(1));
    });
    return found;
}

} // namespace db
