#pragma once

#include "data/OrderSearch.h"

#include <QString>
#include <QVector>

#include <optional>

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

// A page of the whole list read on from where the list read so far ends: the keys, the place of
// the last one read, and how many orders of the book follow it (as one statement found them).
struct PendingPage
{
    QVector<qint64> ids;
    std::optional<data::OrderPlace> last;
    int following = 0;
};
// Up to `count` keys of the book's list after `after` (from its first without one), in the
// list's order: pendingOrderIds without a search, read on from the last order read.
PendingPage pendingOrdersAfter(db::Database &database, bool secondBook,
                               const std::optional<data::OrderPlace> &after, int count);
// How many orders of the book's list follow `after` (all of them without one).
int pendingOrdersFollowing(db::Database &database, bool secondBook,
                           const std::optional<data::OrderPlace> &after);

// Whether a search by `field` for `text` lists every pending order of the book (an empty
// order number), as pendingOrderIds reads them.
bool searchListsEveryOrder(const QString &field, const QString &text);

// Whether the order still has a line with pieces to hand over: whether it stays in the list.
bool orderHasOpenLine(db::Database &database, qint64 orderId);

} // namespace delivery
