#include "orders/StoredOrderCheck.h"

#include "orders/OrderStore.h"
#include "platform/db/Database.h"

namespace orders {

void checkStoredOrder(db::Database &db, qint64 orderId)
{
    const db::Recordset marks =
        db.query(QStringLiteral("SELECT OT2, OT3 FROM Voucher WHERE VoucherID = ?"), {orderId});
    if (marks.isEmpty())
        return;
    const OrderFormPolicy *policy = policyOfMarks(marks.value(0), marks.value(1));
    if (!policy)
        return;
    const std::optional<LoadedOrder> order = loadOrder(db, *policy, orderId);
    if (!order)
        return;
    // The record holds the foot's stored figures (the discount's percentage and amount, the
    // separate tax), which the bills share out, as well as its lines.
    checkOrderAmounts(*policy, order->record, policy->footIn(db, order->record));
}

} // namespace orders
