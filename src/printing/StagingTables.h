#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>

// The staging tables that the printed documents are drawn from: "Printing" of the company
// database (built-in designs), "Printing" and "Printing2" of the company list database
// (report files) and "Cake" of the report scratch database (tags and stickers).
//
// The filling rule: a print's rows are staged in a TEMP table of the connection that fills them
// ("PrintingRun" for "Printing"), made from the staging table's own definition, filled and read
// back in runs without a write transaction of the file, and dropped once read: no print writes
// the file, nothing of one is left after a kill, and no counter waits for one. The files' own
// tables keep their definitions (the layouts read those columns) and no rows. Column names are
// matched regardless of case ("t1" and "T1" are one).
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

// Stages one row per printed line and returns them as the table's columns hold them, read
// back at once: the document of this print, whatever another window or another program stages
// afterwards. The print, preview or sending takes these rows. Throws DbError (a table that is
// not a staging table, a column the table lacks).
db::Recordset FillStagingTable(db::Database &database, const QString &table,
                               const QList<StagingRow> &rows);

// One table's rows, for FillStagingTables.
struct StagingFill
{
    QString table;
    QList<StagingRow> rows;
};
// Stages each table's rows in turn as FillStagingTable does. Returns each fill's rows read
// back, in the fills' order.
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

// A long fill from `source` as FillStagingTable's, on a thread and a connection of its own:
// its rows are read back (only the table's columns among `readColumns`, pooled) in runs as they
// are staged. Returns the rows once the first run is read back, the others coming as they are
// read (Recordset::fetchMore); they are whole once the fill has ended. A failure before the
// first run is thrown here; one after it ends the rows short and is handed to `failed` on this
// thread from its event loop, where the document must be let go. Letting go of every copy of
// the rows before the fill ends stops it; so does the start of another such fill
// (StopStagingFeeds).
// `source.rowAt` is called on the fill's thread: it may read only what it holds itself.
db::Recordset FeedStagingTable(db::Database &database, const QString &table, StagingSource source,
                               const QStringList &readColumns,
                               std::function<void(const db::DbError &)> failed);

// Stops every long fill still under way (FeedStagingTable), its rows ending where it stopped:
// a new print replaces its document. True when one was under way, whose document, never
// staged whole, must then be let go.
bool StopStagingFeeds();

// Told the rows of every print as it staged them, whole (a long fill's once it ends, on its
// thread): the path of the database, the staging table's name as the schema spells it, and
// the rows with every column of the table. For tests, which read what a print read; none is
// set in the programs. An empty function stops the telling.
using StagedRowsWatch =
    std::function<void(const QString &path, const QString &table, const db::Recordset &rows)>;
void WatchStagedRows(StagedRowsWatch watch);

// Called on a long fill's thread (FeedStagingTable) before each of its rows is made, with the
// row's place and the fill's stop (set when a new print or the rows let go end it): tests hold
// a fill at a row there, till they let it go on or it is stopped. None is set in the programs.
// An empty function takes it away; a fill under way keeps the one it started with.
using StagingRowHook = std::function<void(qsizetype row, const std::atomic<bool> &stopped)>;
void HookStagingRows(StagingRowHook hook);

// True for the names of the staging tables above.
bool isStagingTable(const QString &table);
// Every row of a staging table of the file as it stands now.
db::Recordset readStagingTable(db::Database &database, const QString &table);
// Every row of a staging table, only its columns among `columns` (matched regardless of case,
// in the table's order and spelling; the first column when none is among them), kept pooled.
db::Recordset readStagingColumns(db::Database &database, const QString &table,
                                 const QStringList &columns);
// The columns of a staging table without a row: the document of a print that stages nothing,
// an empty page rather than what the table holds from another print.
db::Recordset emptyStagingRows(db::Database &database, const QString &table);

} // namespace printing
