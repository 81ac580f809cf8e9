#pragma once

#include <QtGlobal>

namespace db {
class Database;
}

namespace orders {

// Refuses (platform::Refusal) the delivery of the stored order `orderId` while one of its
// garment lines is one the order's save would refuse (checkGarmentLine, with the captions of
// the form whose marks the order carries): a line or job stored below 0, as an older version
// could store it, would hand over a bill below 0. The refusal names the figure and the item
// ("Rate of SHIRT cannot be less than 0."), so the order can be mended first. An order that is
// not in the file is left to the caller.
void checkStoredOrderLines(db::Database &db, qint64 orderId);

} // namespace orders
