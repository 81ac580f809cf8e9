#include "delivery/PendingOrders.h"

#include "delivery/DeliveryStore.h"
#include "delivery/SearchPattern.h"

#include "platform/db/Database.h"

namespace delivery {

QVector<qint64> pendingOrderIds(db::Database &database, bool secondBook, const QString &field,
                                const QString &text)
{
    const SearchClause search = orderSearchClause(field, text);
    db::Params params{orderTypeOf(secondBook)};
    params += search.params;
    return database.queryIds(
        // The search narrows the orders before each is probed for an open line; with a search
        // the type is only checked ("+"), so the engine reads the searched index rather than
        // every order of the book.
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE %1TransactionType = ? %2 "
                       "AND EXISTS (SELECT 1 FROM [Transaction] t WHERE t.VoucherID = "
                       "Voucher.VoucherID AND t.ON15 < (t.Qty - t.ON16 + t.ON17)) "
                       "ORDER BY Date, VchNo, VoucherID")
            .arg(search.sql.isEmpty() ? QString() : QStringLiteral("+"), search.sql),
        params);
}

} // namespace delivery
