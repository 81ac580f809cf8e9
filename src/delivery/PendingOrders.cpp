#include "delivery/PendingOrders.h"

#include "data/OrderSearch.h"
#include "delivery/DeliveryStore.h"

#include "platform/db/Database.h"

namespace delivery {

namespace {

// A line with pieces still to hand over, as the index of such lines (ix_Transaction_Open) names
// it, whose terms the statements repeat word for word so the engine reads that index.
const QString PendingLineOpen =
    QStringLiteral("t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered'");

} // namespace

QVector<qint64> pendingOrderIds(db::Database &database, bool secondBook, const QString &field,
                                const QString &text)
{
    const data::SearchClause search = data::orderSearchClause(field, text);
    db::Params params{orderTypeOf(secondBook)};
    params += search.params;
    // The orders with an open line are kept apart with their book, date and number
    // (OpenOrders): without a search the list is their index read in its order, the few rows
    // of the orders waiting and nothing of the years delivered. A search narrows the book's
    // orders by its own index first and keeps those kept open. A line the whole-line delivery
    // handed over is not open, whatever its pieces say.
    if (search.sql.isEmpty())
        return database.queryIds(QStringLiteral("SELECT VoucherID FROM OpenOrders WHERE "
                                                "TransactionType = ? ORDER BY Date, VchNo, "
                                                "VoucherID"),
                                 params);
    return database.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE +TransactionType = ? %1 "
                       "AND EXISTS (SELECT 1 FROM OpenOrders o WHERE o.VoucherID = "
                       "Voucher.VoucherID) ORDER BY Date, VchNo, VoucherID")
            .arg(search.sql),
        params);
}

int pendingOrderCount(db::Database &database, bool secondBook)
{
    return database
        .scalar(QStringLiteral("SELECT Orders FROM OpenOrderCounts WHERE TransactionType = ?"),
                {orderTypeOf(secondBook)})
        .toInt();
}

QVector<qint64> pendingOrderPage(db::Database &database, bool secondBook, int first, int count)
{
    // The open orders' index from the page's first entry on: the entries before it are counted
    // over, not read with their orders.
    return database.queryIds(QStringLiteral("SELECT VoucherID FROM OpenOrders WHERE "
                                            "TransactionType = ? ORDER BY Date, VchNo, VoucherID "
                                            "LIMIT ? OFFSET ?"),
                             {orderTypeOf(secondBook), count, first});
}

qint64 newestPendingOrder(db::Database &database)
{
    return database.scalar(QStringLiteral("SELECT max(VoucherID) FROM OpenOrders")).toLongLong();
}

bool searchListsEveryOrder(const QString &field, const QString &text)
{
    return data::orderSearchClause(field, text).sql.isEmpty();
}

bool orderHasOpenLine(db::Database &database, qint64 orderId)
{
    return !database
                .scalar(QStringLiteral("SELECT 1 FROM [Transaction] t WHERE t.VoucherID = ? AND "
                                       "%1 LIMIT 1")
                            .arg(PendingLineOpen),
                        {orderId})
                .isNull();
}

} // namespace delivery
