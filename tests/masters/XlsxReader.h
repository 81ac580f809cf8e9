#pragma once

#include <QMap>
#include <QString>

// Reads a written workbook back through the unzip program: the first sheet's cells by
// their names ("A1"), and whether every written cell is in bold type.
struct SheetContents
{
    QMap<QString, QString> cells;
    bool allBold = false;
    QString columns; // the sheet's <cols> element as written
    bool ok = false;
};

SheetContents readFirstSheet(const QString &path);
