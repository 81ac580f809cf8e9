#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

// The staging tables that the printed documents are drawn from: "Printing" of the company
// database (built-in designs), "Printing" and "Printing2" of the company list database
// (report files) and "Cake" of the report scratch database (tags and stickers).
//
// The filling rule: a print replaces the whole table, so the table holds the rows of the
// last print only. Column names are matched regardless of case ("t1" and "T1" are one).
namespace printing {

// One printed line: the columns the document uses, in the order they are set.
class StagingRow
{
public:
    StagingRow &set(const QString &column, const QVariant &value);
    const QList<QPair<QString, QVariant>> &values() const { return m_values; }

private:
    QList<QPair<QString, QVariant>> m_values;
};

// Empties the table and adds one row per printed line, all in one transaction: a failure
// leaves the table as the previous print left it. Returns the rows as the table holds them,
// read back inside that transaction: the document of this print, whatever another window or
// another program stages in the table afterwards. The print, preview or sending takes these
// rows and never reads the table again. Throws DbError (a table that is not a staging table,
// a column the table lacks).
db::Recordset FillStagingTable(db::Database &database, const QString &table,
                               const QList<StagingRow> &rows);

// One table's rows, for FillStagingTables.
struct StagingFill
{
    QString table;
    QList<StagingRow> rows;
};
// Fills each table in turn as FillStagingTable does, all in one transaction of one
// database: documents staged together commit once, and a failure leaves every one of the
// tables as the previous print left it. Returns each fill's rows read back, in the fills'
// order.
QList<db::Recordset> FillStagingTables(db::Database &database, const QList<StagingFill> &fills);

// The rows of a long print made one at a time as they are staged, so that no list of them is
// kept: `count` rows, row i made by `rowAt(i)`.
struct StagingSource
{
    qsizetype count = 0;
    std::function<StagingRow(qsizetype)> rowAt;
};
// Fills the table from `source` as FillStagingTable does, and reads back only the table's
// columns among `readColumns` (those a report layout names), each column's distinct values
// kept once (readStagingColumns): a year's register, read back whole, would hold a variant
// for every one of the table's columns of every line.
db::Recordset FillStagingTable(db::Database &database, const QString &table,
                               const StagingSource &source, const QStringList &readColumns);

// A long fill of the table from `source`, in one transaction as FillStagingTable's, on a
// thread and a connection of its own: its rows are read back (only the table's columns among
// `readColumns`, pooled) in runs as they are staged, and the transaction is committed after
// the last run. Returns the rows once the first run is read back, the others coming as they
// are read (Recordset::fetchMore); they are whole once the fill has committed. A failure
// before the first run is thrown here (the table as the previous print left it); one after it
// ends the rows short and is handed to `failed` on this thread from its event loop, where the
// document must be let go. Letting go of every copy of the rows before the fill ends stops
// it, the table unchanged; so does the start of another such fill (StopStagingFeeds).
// `source.rowAt` is called on the fill's thread: it may read only what it holds itself.
db::Recordset FeedStagingTable(db::Database &database, const QString &table, StagingSource source,
                               const QStringList &readColumns,
                               std::function<void(const db::DbError &)> failed);

// Stops every long fill still under way (FeedStagingTable), its table as the print before it
// left it and its rows ending where it stopped: a fill holds the file for writing till it
// ends, and a new print replaces its document. True when one was under way, whose document,
// never staged, must then be let go.
bool StopStagingFeeds();

// True for the names of the staging tables above.
bool isStagingTable(const QString &table);
// Every row of a staging table as it stands now (what a fill reads back).
db::Recordset readStagingTable(db::Database &database, const QString &table);
// Every row of a staging table, only its columns among `columns` (matched regardless of case,
// in the table's order and spelling; the first column when none is among them), kept pooled.
db::Recordset readStagingColumns(db::Database &database, const QString &table,
                                 const QStringList &columns);
// The columns of a staging table without a row: the document of a print that stages nothing,
// an empty page rather than what the table holds from another print.
db::Recordset emptyStagingRows(db::Database &database, const QString &table);

} // namespace printing
