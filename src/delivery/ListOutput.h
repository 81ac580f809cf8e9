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

} // namespace delivery
