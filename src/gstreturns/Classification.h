#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// The GST return classes of the tax lines (VAT.OT11 and the sub-class OT12), recomputed
// over the whole table by one fixed sequence of rules; later rules overwrite what earlier
// ones wrote, so the order is part of the definition.
namespace gstreturns {

// Every line ends with the classes that the rules, applied in order over cleared columns,
// give it: a line that no longer matches keeps no stale class. One transaction; throws
// DbError and leaves the classes as they were when it fails.
void ClassifyVatRows(db::Database &company);

// The day-wise sale register's "MRP Value": always 0.
double MrpValue(const QDate &day, const QString &type, const QString &condition);

} // namespace gstreturns
