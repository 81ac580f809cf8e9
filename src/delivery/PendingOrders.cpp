#include "delivery/PendingOrders.h"

#include "data/OrderSearch.h"
#include "delivery/DeliveryStore.h"

#include "platform/db/Database.h"

namespace delivery {

QVector<qint64> pendingOrderIds(db::Database &database, bool secondBook, const QString &field,
                                const QString &text)
{
    const data::SearchClause search = data::orderSearchClause(field, text);
    db::Params params{orderTypeOf(secondBook)};
    params += search.params;
    // The open lines are in an index of their own. Without a search the orders are found from
    // those lines (the type only checked, "+"), so a book of mostly delivered orders is not
    // read order by order; a search narrows the orders first and probes each for an open line,
    // reading the searched index rather than every order of the book. A line the whole-line
    // delivery handed over is not open, whatever its pieces say.
    const QString open = QStringLiteral(
        "t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered'");
    if (search.sql.isEmpty())
        return database.queryIds(
            QStringLiteral("SELECT VoucherID FROM Voucher WHERE +TransactionType = ? AND "
                           "VoucherID IN (SELECT t.VoucherID FROM [Transaction] t WHERE %1) "
                           "ORDER BY Date, VchNo, VoucherID")
                .arg(open),
            params);
    return database.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE +TransactionType = ? %1 "
                       "AND EXISTS (SELECT 1 FROM [Transaction] t WHERE t.VoucherID = "
                       "Voucher.VoucherID AND %2) ORDER BY Date, VchNo, VoucherID")
            .arg(search.sql, open),
        params);
}

} // namespace delivery
