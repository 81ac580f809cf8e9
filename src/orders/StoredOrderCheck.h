#pragma once

#include <QtGlobal>

namespace db {
class Database;
}

namespace orders {

// Refuses (platform::Refusal) the delivery of the stored order `orderId` while the order's
// save would refuse it as it stands (checkOrderAmounts, with the form whose marks the order
// carries): a garment line or job below 0, or a foot whose bill discount (its percentage or
// amount) or separate tax is below 0 or past its bound, as an older version or another
// program could store them, would hand over a bill charged below what the order says. The
// refusal names the figure ("Rate of SHIRT cannot be less than 0.", "Discount Amt cannot be
// less than 0."), so the order can be mended first. An order that is not in the file is left
// to the caller.
void checkStoredOrder(db::Database &db, qint64 orderId);

} // namespace orders
