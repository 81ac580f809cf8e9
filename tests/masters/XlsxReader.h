#pragma once

#include <QMap>
#include <QString>

// Reads a written workbook back through the unzip program: the first sheet's cells by
// their names ("A1"), their types and number formats, and whether every written cell is in
// bold type.
struct SheetContents
{
    QMap<QString, QString> cells;
    // "n" for a number, "s" or "inlineStr" for a text (as written in the cell's t).
    QMap<QString, QString> types;
    // The format code of a cell's style ("General", "0.00", "dd-mm-yyyy").
    QMap<QString, QString> formats;
    bool allBold = false;
    QString columns; // the sheet's <cols> element as written
    bool ok = false;
};

SheetContents readFirstSheet(const QString &path);
