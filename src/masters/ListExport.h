#pragma once

#include "platform/xlsx/Workbook.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The paged lists' copy into a new workbook: every cell bold, the two title words in A1
// and B1, the headings in row 3 and one sheet row per list row from row 4, columns fitted
// to their contents.
namespace masters {

// Writes the workbook to `path`, each cell as `kinds` says of its column (counted from 0 in
// `headings`; text where none is given); throws xlsx::Error when it cannot be written.
void writeListWorkbook(const QString &path, const QString &title1, const QString &title2,
                       const QStringList &headings, const QVector<QStringList> &rows,
                       const QList<xlsx::ColumnKind> &kinds = {});

// Where an export goes: the "Temp" folder of the application folder, under the title words
// and the time, never over an earlier file (which may still be open).
QString listWorkbookPath(const QString &title1, const QString &title2,
                         const QDateTime &at = QDateTime::currentDateTime());

} // namespace masters
