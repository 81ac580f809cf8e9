#pragma once

#include "support/QtPrint.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads every sheet of a written workbook back through the unzip program: the sheet names
// in their order, and each sheet's cells by their names ("A1"), as stored and as shown (a
// number under the format "0.00" with two decimals, under "General" at most ten digits).
struct WorkbookContents
{
    QStringList names;
    QMap<QString, QMap<QString, QString>> sheets;
    QMap<QString, QMap<QString, QString>> shown;
    bool ok = false;
    QString cell(const QString &sheet, const QString &ref) const
    {
        return sheets.value(sheet).value(ref);
    }
};

WorkbookContents readWorkbook(const QString &path);

// A file read back as the government's offline tool reads it: the heading line (row 4 of a
// sheet) names the columns and each data line (from row 5 of a sheet, until an empty row) is
// a record by heading. A CSV line with more or fewer fields than the heading line is dropped
// and counted; commas inside a quoted value are deleted; a sheet gives its cells' shown text.
struct ToolRecords
{
    QStringList headings;
    QVector<QMap<QString, QString>> rows;
    int dropped = 0;
    bool ok = false;
};
ToolRecords readCsvAsTool(const QString &path);
ToolRecords readSheetAsTool(const WorkbookContents &book, const QString &sheet);
