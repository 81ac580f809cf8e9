#pragma once

#include "printing/StagingTables.h"

#include <QStringList>
#include <QVector>

// What the delivery book and the pending report share for their outputs.
namespace delivery {

// The shop's nine heading columns C1 to C9 (name, address, address 2, city, phone, mobile,
// e-mail, GST number, CST number) of the company's first row. Throws the no-current-record
// error when the company has no row.
QList<QPair<QString, QVariant>> companyColumns();

// Writes a new workbook under the application's "Temp" folder ("<base> yyyyMMdd-HHmmss.xlsx",
// never over an earlier one): the title cells from A1 on, the headings in row 3 and the
// rows from row 4, every cell bold, columns fitted. Returns its path. Throws xlsx::Error.
QString writeListWorkbook(const QString &base, const QStringList &titles,
                          const QStringList &headings, const QVector<QStringList> &rows);

} // namespace delivery
