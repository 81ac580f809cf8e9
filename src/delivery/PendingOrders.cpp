#include "delivery/PendingOrders.h"

#include "data/OrderSearch.h"
#include "delivery/DeliveryStore.h"

#include "platform/db/Database.h"
#include "platform/db/RowView.h"

#include <optional>

namespace delivery {

namespace {

// A line with pieces still to hand over, as the index of such lines (ix_Transaction_OpenOrders)
// names it, whose terms the statements repeat word for word so the engine reads that index.
const QString PendingLineOpen =
    QStringLiteral("t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered'");

// The book's orders with an open line, in the list's order, read from the open lines in the
// order of their own date and number; nothing when some open line's date, number or book is
// not its order's (a file written by another program), whose orders this order cannot give.
std::optional<QVector<qint64>> openOrdersInListOrder(db::Database &database, const QString &type)
{
    QVector<qint64> ids;
    bool asTheirOrders = true;
    database.forEachRow(
        QStringLiteral("SELECT t.VoucherID, t.Date IS v.Date AND t.VchNo IS v.VchNo AND "
                       "v.TransactionType IS ?1 FROM [Transaction] t CROSS JOIN Voucher v ON "
                       "v.VoucherID = t.VoucherID WHERE t.TransactionType = ?1 AND %1 "
                       "ORDER BY t.Date, t.VchNo, t.VoucherID")
            .arg(PendingLineOpen),
        {type}, [&](const db::RowView &row) {
            if (!asTheirOrders)
                return;
            if (!row.isTrue(1)) {
                asTheirOrders = false;
                return;
            }
            const qint64 id = row.value(0).integer;
            if (ids.isEmpty() || ids.last() != id)
                ids.append(id);
        });
    if (!asTheirOrders)
        return std::nullopt;
    return ids;
}

} // namespace

QVector<qint64> pendingOrderIds(db::Database &database, bool secondBook, const QString &field,
                                const QString &text)
{
    const data::SearchClause search = data::orderSearchClause(field, text);
    db::Params params{orderTypeOf(secondBook)};
    params += search.params;
    // The open lines are in an index of their own. Without a search the orders are read from
    // those lines in the list's order (ix_Transaction_OpenOrders: a line carries its order's
    // date and number), an order's lines side by side; a search narrows the orders first and
    // probes each for an open line, reading the searched index rather than every order of the
    // book. A line the whole-line delivery handed over is not open, whatever its pieces say.
    if (search.sql.isEmpty()) {
        if (const auto inOrder = openOrdersInListOrder(database, params.first().toString()))
            return *inOrder;
        return database.queryIds(
            QStringLiteral("SELECT VoucherID FROM Voucher WHERE +TransactionType = ? AND "
                           "VoucherID IN (SELECT t.VoucherID FROM [Transaction] t WHERE %1) "
                           "ORDER BY Date, VchNo, VoucherID")
                .arg(PendingLineOpen),
            params);
    }
    return database.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE +TransactionType = ? %1 "
                       "AND EXISTS (SELECT 1 FROM [Transaction] t WHERE t.VoucherID = "
                       "Voucher.VoucherID AND %2) ORDER BY Date, VchNo, VoucherID")
            .arg(search.sql, PendingLineOpen),
        params);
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
