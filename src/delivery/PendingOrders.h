#pragma once

#include <QString>
#include <QVector>

namespace db {
class Database;
}

namespace delivery {

// The orders of a book with at least one line that still has pieces to hand over (ON15
// below Qty - ON16 + ON17), narrowed by a search field of `orderSearchFields()`, oldest
// first (date, order number, VoucherID). Returns their VoucherIDs.
QVector<qint64> pendingOrderIds(db::Database &database, bool secondBook, const QString &field,
                                const QString &text);

// Whether a search by `field` for `text` lists every pending order of the book (an empty
// order number), as pendingOrderIds reads them.
bool searchListsEveryOrder(const QString &field, const QString &text);

// Whether the order still has a line with pieces to hand over: whether it stays in the list.
bool orderHasOpenLine(db::Database &database, qint64 orderId);

} // namespace delivery
