#include "orders/StoredOrderCheck.h"

#include "orders/OrderLines.h"
#include "orders/OrderStore.h"
#include "platform/db/Database.h"

namespace orders {

void checkStoredOrderLines(db::Database &db, qint64 orderId)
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
    const LineCaptions captions = policy->lineCaptions();
    for (const GarmentLine &line : order->record.lines)
        checkGarmentLine(line, captions);
}

} // namespace orders
