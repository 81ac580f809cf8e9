#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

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

// True for the names of the staging tables above.
bool isStagingTable(const QString &table);
// Every row of a staging table as it stands now (what a fill reads back).
db::Recordset readStagingTable(db::Database &database, const QString &table);
// The columns of a staging table without a row: the document of a print that stages nothing,
// an empty page rather than what the table holds from another print.
db::Recordset emptyStagingRows(db::Database &database, const QString &table);

} // namespace printing
