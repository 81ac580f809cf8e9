#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Reads every sheet of a written workbook back through the unzip program: the sheet names
// in their order, and each sheet's cells by their names ("A1").
struct WorkbookContents
{
    QStringList names;
    QMap<QString, QMap<QString, QString>> sheets;
    bool ok = false;
    QString cell(const QString &sheet, const QString &ref) const
    {
        return sheets.value(sheet).value(ref);
    }
};

WorkbookContents readWorkbook(const QString &path);
