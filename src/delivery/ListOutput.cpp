#include "delivery/ListOutput.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "platform/core/AppFolder.h"
#include "platform/xlsx/Workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace delivery {

QList<QPair<QString, QVariant>> companyColumns()
{
    const db::Recordset shop = data::CompanyRow();
    if (shop.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The company's row was not found.)"));
    // The shop's GST number is kept in GSTNo.
    const char *columns[] = {"CompanyName", "Address", "Address2", "City", "Phone",
                             "Mobile",      "Email",   "GSTNo",    "CSTNo"};
    QList<QPair<QString, QVariant>> out;
    for (int c = 0; c < 9; ++c)
        out << qMakePair(QStringLiteral("C%1").arg(c + 1), shop.value(QLatin1String(columns[c])));
    return out;
}

QString writeListWorkbook(const QString &base, const QStringList &titles,
                          const QStringList &headings, const QVector<QStringList> &rows)
{
    const QDir folder(platform::appPath(QStringLiteral("Temp")));
    folder.mkpath(QStringLiteral("."));
    const QString name = base + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder.filePath(name + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(name + QStringLiteral(" (%1).xlsx").arg(n));

    xlsx::Workbook book(path);
    xlsx::Sheet &sheet = book.addSheet();
    sheet.setAllBold(true);
    sheet.fitColumns();
    sheet.setRow(0, 0, titles);
    sheet.setRow(2, 0, headings);
    for (int r = 0; r < rows.size(); ++r)
        sheet.setRow(3 + r, 0, rows.at(r));
    book.save();
    return path;
}

} // namespace delivery
