/*
 * Selects the pending report's orders in one query and adds up the order summaries the caller
 * passes in; the two functions share no state.
 */
#include "delivery/PendingReport.h"

#include "data/OrderSearch.h"
#include "data/PeriodDefaults.h"

#include "data/Money.h"
#include "platform/db/Database.h"

using data::Money;

namespace delivery {

QVector<qint64> pendingReportIds(db::Database &database, bool secondBook, const QDate &from,
                                 const QDate &to, const QString &field, const QString &text)
{
    data::checkPeriod(from, to);
    const data::SearchClause search = data::orderSearchClause(field, text);
    // The bound values follow the order of the question marks: the search text goes in at %1,
    // after the three fixed ones, so its values are appended last. A `to` of 31 March is bound as
    // 1 April with "<", which keeps orders timed during the 31st.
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
    PendingTotals t;
    for (const OrderSummary &o : rows) {
        t.qty += o.totalQty;
        t.tags += o.tags;
        t.billAmount += o.netAmount;
        t.received += o.advance;
        t.balance += o.totalAmount;
    }
    // Rounded once after adding, so fractions below two decimals are not lost row by row; no rows
    // give zero sums.
    t.billAmount = t.billAmount.rounded(2);
    t.received = t.received.rounded(2);
    t.balance = t.balance.rounded(2);
    return t;
}

} // namespace delivery
