/*
 * Writes a list to a workbook and chooses a file name for it that is not yet taken.
 */
#include "masters/ListExport.h"

#include "platform/core/AppFolder.h"
#include "platform/xlsx/Workbook.h"

#include <QDir>
#include <QFileInfo>

namespace masters {

void writeListWorkbook(const QString &path, const QString &title1, const QString &title2,
                       const QStringList &headings, const QVector<QStringList> &rows,
                       const QList<xlsx::ColumnKind> &kinds)
{
    xlsx::writeReport(path, {title1, title2}, headings, rows, kinds);
}

QString listWorkbookPath(const QString &title1, const QString &title2, const QDateTime &at)
{
    const QDir folder(platform::appPath(QStringLiteral("Temp")));
    // Creates the folder itself if it is missing.
    folder.mkpath(QStringLiteral("."));
    const QString base = title1 + QLatin1Char(' ') + title2 + QLatin1Char(' ') +
                         at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(base + QStringLiteral(".xlsx"));
    // A second export within the same second gets " (2)", the next " (3)". The name is not
    // reserved, only found free at this moment.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(base + QStringLiteral(" (%1).xlsx").arg(n));
    return path;
}

} // namespace masters
