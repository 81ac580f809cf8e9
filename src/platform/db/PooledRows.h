#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/RowView.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

// Gathers stepped rows into a recordset kept a column at a time (PooledColumn), or into runs of
// one. Equal values are found by what the engine holds (a text by its bytes), so a value read
// from the pool is the one the row would give. A value met in an earlier run is not made
// again: the runs' pools share its text.
class PooledRowsBuilder
{
public:
    // `names`: the result's columns, as the statement selects them.
    explicit PooledRowsBuilder(QStringList names);

    void add(const RowView &row);
    // The rows gathered; the builder is empty after.
    Recordset finish();
    // The rows gathered since the last run, as a run of a fed result (Recordset).
    PooledColumns takeRun();

private:
    // A value met so far, and its place in the run of that number.
    struct Known
    {
        QVariant value;
        quint32 place = 0;
        int run = -1;
    };
    struct Lookup
    {
        QHash<qint64, Known> integers;
        QHash<quint64, Known> reals; // by the bits of the double
        QHash<QByteArray, Known> texts;
        QHash<QByteArray, Known> blobs;
    };
    quint32 placeOf(int column, const RowView &row);
    quint32 placeInRun(PooledColumn &pool, Known &known);
    void startRun();

    QStringList m_names;
    PooledColumns m_columns;
    QVector<Lookup> m_lookups;
    int m_run = 0;
};

} // namespace db
