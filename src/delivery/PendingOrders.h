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

// How many orders of the book have a line with pieces to hand over, as the file counts them.
int pendingOrderCount(db::Database &database, bool secondBook);
// The keys of `count` of those orders from the `first` (from 0), in the list's order:
// pendingOrderIds without a search, a page of it.
QVector<qint64> pendingOrderPage(db::Database &database, bool secondBook, int first, int count);

// The largest key among the orders with a line to hand over, of either book (0 with none):
// an order booked later has a larger one.
qint64 newestPendingOrder(db::Database &database);

// Whether a search by `field` for `text` lists every pending order of the book (an empty
// order number), as pendingOrderIds reads them.
bool searchListsEveryOrder(const QString &field, const QString &text);

// Whether the order still has a line with pieces to hand over: whether it stays in the list.
bool orderHasOpenLine(db::Database &database, qint64 orderId);

} // namespace delivery
