#pragma once

#include "delivery/DeliveryStore.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Database;
}

namespace delivery {

// The orders of a book booked in the period (both days included) with a line whose booked
// pieces are not all delivered (Qty above ON15), narrowed by a search field of
// `orderSearchFields()`, by date, order number and VoucherID.
QVector<qint64> pendingReportIds(db::Database &database, bool secondBook, const QDate &from,
                                 const QDate &to, const QString &field, const QString &text);

// The sums under the pending report: quantities, tags and the three amounts of the rows.
struct PendingTotals
{
    data::Money qty;
    data::Money tags;
    data::Money billAmount;
    data::Money received;
    data::Money balance;
};
PendingTotals pendingTotals(const QVector<OrderSummary> &rows);

} // namespace delivery
