#include "delivery/PendingReport.h"

#include "delivery/DeliveryAmounts.h"
#include "delivery/SearchPattern.h"

#include "data/Money.h"
#include "platform/db/Database.h"

using data::Money;

namespace delivery {

QVector<qint64> pendingReportIds(db::Database &database, bool secondBook, const QDate &from,
                                 const QDate &to, const QString &field, const QString &text)
{
    const SearchClause search = orderSearchClause(field, text);
    db::Params params{orderTypeOf(secondBook), from, to.addDays(1)};
    params += search.params;
    return database.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? "
                       "AND Date >= ? AND Date < ? "
                       "AND EXISTS (SELECT 1 FROM [Transaction] t WHERE t.VoucherID = "
                       "Voucher.VoucherID AND t.Qty > t.ON15) %1 "
                       "ORDER BY Date, VchNo, VoucherID")
            .arg(search.sql),
        params);
}

PendingTotals pendingTotals(const QVector<OrderSummary> &rows)
{
    Money qty, tags, bill, received, balance;
    for (const OrderSummary &o : rows) {
        qty += Money::fromDouble(o.totalQty);
        tags += Money::fromDouble(o.tags);
        bill += Money::fromDouble(o.netAmount);
        received += Money::fromDouble(o.advance);
        balance += Money::fromDouble(o.totalAmount);
    }
    return {qty.toDouble(), tags.toDouble(), bill.rounded(2).toDouble(),
            received.rounded(2).toDouble(), balance.rounded(2).toDouble()};
}

} // namespace delivery
