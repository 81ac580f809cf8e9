#pragma once

#include "orders/OrderRecord.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>

namespace db {
class Database;
}

// The names a saved order's rows carry (and a job's HSN/SAC code): what its bills and its
// reprint show. A row keeps them once saved; a line or a job put on the order since takes them
// from the masters (the order store writes them so).
namespace orders {

struct JobNames
{
    qint64 jobId = 0;
    QVariant name, shortName, code;
};

struct LineNames
{
    qint64 itemId = 0;
    QVariant itemName, itemShortName;
    QList<JobNames> jobs; // in stored order
};

// The lines of the saved order `voucherId` by TransactionID; none for 0 or an order not saved.
QHash<qint64, LineNames> savedLineNames(db::Database &db, qint64 voucherId);

// For each of `jobs` of a line, the saved job it is: the line's saved job of the same id that no
// job before it took, in turn; none for a job the line did not have (`saved` null: a line it
// did not have).
QList<std::optional<JobNames>> savedJobsOf(const LineNames *saved, const QList<JobLine> &jobs);

} // namespace orders
