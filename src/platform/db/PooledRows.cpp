/*
 * Turns stepped rows into columns of distinct values and, for each row, the place of its value
 * among them. add() passes each cell to placeOf(), which finds the value in the column's lookup
 * for its type, and placeInRun() then gives it a place in the current pool. takeRun() hands the
 * pools over but leaves the lookups, so later runs reuse the variants already made; finish()
 * clears the lookups too.
 */
#include "platform/db/PooledRows.h"

#include <cstring>

namespace db {

PooledRowsBuilder::PooledRowsBuilder(QStringList names)
    : m_names(std::move(names)), m_lookups(m_names.size())
{
    startRun();
}

void PooledRowsBuilder::startRun()
{
    m_columns = PooledColumns(m_names.size());
    for (PooledColumn &column : m_columns)
        column.values.append(QVariant()); // Null is place 0
}

quint32 PooledRowsBuilder::placeInRun(PooledColumn &pool, Known &known)
{
    // A differing run number means the current pool lacks the value. It is appended at the old
    // size: in a pool of Null and one text, a new value gets place 2, and meeting it again returns
    // 2.
    if (known.run != m_run) {
        known.place = quint32(pool.values.size());
        known.run = m_run;
        pool.values.append(known.value);
    }
    return known.place;
}

quint32 PooledRowsBuilder::placeOf(int column, const RowView &row)
{
    PooledColumn &pool = m_columns[column];
    Lookup &lookup = m_lookups[column];
    switch (row.type(column)) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Integer: {
        const qint64 n = row.value(column).integer;
        auto it = lookup.integers.find(n);
        if (it == lookup.integers.end())
            it = lookup.integers.insert(n, {QVariant(qlonglong(n))});
        return placeInRun(pool, *it);
    }
    case Value::Type::Real: {
        const double d = row.value(column).real;
        // Keyed by bits, 0.0 and -0.0 stay two values, and a NaN finds itself, which comparing
        // with == would never do.
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        auto it = lookup.reals.find(bits);
        if (it == lookup.reals.end())
            it = lookup.reals.insert(bits, {QVariant(d)});
        return placeInRun(pool, *it);
    }
    case Value::Type::Text: {
        const QByteArrayView bytes = row.textBytes(column);
        // Looked up by the engine's own bytes, copied only when new.
        auto it = lookup.texts.find(QByteArray::fromRawData(bytes.data(), bytes.size()));
        // The stored key owns its bytes, because the lookup outlives the row that the search key
        // only borrows from.
        if (it == lookup.texts.end())
            it = lookup.texts.insert(QByteArray(bytes.data(), bytes.size()),
                                     {QVariant(QString::fromUtf8(bytes.data(), bytes.size()))});
        return placeInRun(pool, *it);
    }
    case Value::Type::Blob: {
        const QByteArray blob = row.value(column).bytes;
        auto it = lookup.blobs.find(blob);
        if (it == lookup.blobs.end())
            it = lookup.blobs.insert(blob, {QVariant(blob)});
        return placeInRun(pool, *it);
    }
    }
    return 0;
}

void PooledRowsBuilder::add(const RowView &row)
{
    for (int c = 0; c < m_columns.size(); ++c)
        m_columns[c].cells.append(placeOf(c, row));
}

PooledColumns PooledRowsBuilder::takeRun()
{
    for (PooledColumn &column : m_columns) {
        column.values.squeeze();
        column.cells.squeeze();
    }
    PooledColumns run = std::move(m_columns);
    // Must move on with the pools: a value still marked with the old number would return a place
    // in the pool just handed over.
    ++m_run;
    startRun();
    return run;
}

Recordset PooledRowsBuilder::finish()
{
    Recordset rows = Recordset::pooled(m_names, takeRun());
    m_lookups = QVector<Lookup>(m_names.size());
    return rows;
}

} // namespace db
