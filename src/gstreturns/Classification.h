#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// The GST return classes of the tax lines (VAT.OT11 and the sub-class OT12), recomputed
// over the whole table by one fixed sequence of statements; later statements overwrite
// what earlier ones wrote, so the order is part of the definition.
namespace gstreturns {

// One transaction: first clears OT11 and OT12 of every line, so a line that no longer
// matches keeps no stale class, then applies the statements in order. Throws DbError and
// leaves the classes as they were when a statement fails.
void ClassifyVatRows(db::Database &company);

// The day-wise sale register's "MRP Value": always 0.
double MrpValue(const QDate &day, const QString &type, const QString &condition);

} // namespace gstreturns
