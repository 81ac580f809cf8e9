#include "masters/ListExport.h"

#include "platform/core/AppFolder.h"
#include "platform/xlsx/Workbook.h"

#include <QDir>
#include <QFileInfo>

namespace masters {

void writeListWorkbook(const QString &path, const QString &title1, const QString &title2,
                       const QStringList &headings, const QVector<QStringList> &rows,
                       const QSet<int> &numberColumns)
{
    xlsx::Workbook book(path);
    xlsx::Sheet &sheet = book.addSheet();
    sheet.setAllBold(true);
    sheet.fitColumns();
    sheet.setText(0, 0, title1);
    sheet.setText(0, 1, title2);
    sheet.setRow(2, 0, headings);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            bool isNumber = false;
            const double value = numberColumns.contains(c) ? row.at(c).toDouble(&isNumber) : 0;
            if (isNumber)
                sheet.setNumber(3 + r, c, value);
            else
                sheet.setText(3 + r, c, row.at(c));
        }
    }
    book.save();
}

QString listWorkbookPath(const QString &title1, const QString &title2, const QDateTime &at)
{
    const QDir folder(platform::appPath(QStringLiteral("Temp")));
    folder.mkpath(QStringLiteral("."));
    const QString base = title1 + QLatin1Char(' ') + title2 + QLatin1Char(' ') +
                         at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(base + QStringLiteral(" (%1).xlsx").arg(n));
    return path;
}

} // namespace masters
