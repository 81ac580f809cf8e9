#pragma once

#include "data/Money.h"
#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <optional>

namespace db {
class Database;
}

// What an order keeps of what it was stored and billed with: the service tax rate its tax
// follows, a date no later than its first bill, and figures that leave its next bill a
// share of the order's figures of at least 0.
namespace orders {

// The service tax rate the order `voucherId` is saved with (0 for none): the one it was stored
// with, whatever stands on it; the options' as they stand for a new order (0) and for an older
// order stored without one.
data::Money serviceTaxRateToStore(db::Database &db, qint64 voucherId);

// Refuses (platform::Refusal) the order `record.voucherId` dated after its first bill: "The
// order can not be dated after its bill 1 (15-12-2026)." or, for a bill without a number,
// "The order can not be dated after its bill of 15-12-2026." An earlier date stays allowed.
void checkOrderDatedBeforeBills(db::Database &db, const OrderRecord &record);

// Refuses (platform::Refusal) the order `record.voucherId` saved with a bill discount or
// separate tax (`foot`, the record's) below what its bills already took of it, which would
// leave its later bills a share below 0: "Order RP1 has bill 1, which took more of its tax than
// the order now leaves. Undo the delivery first."
void checkBillSharesLeft(db::Database &db, const OrderRecord &record, const OrderFoot &foot);

// The first kind of document that stands on the stored order `orderId`, as a refusal names it:
// its delivery bills ("has bill 1", "has bills 1 and 2", "has a bill of 15-06-2024"), else
// pieces delivered without a bill, as the whole-line delivery hands them over ("has pieces
// delivered on 15-06-2024"), else the receipts of a whole-line delivery and those settled
// against its bill reference ("has receipt 5 against it", "has a receipt of 15-06-2024 against
// it"); with what undoes it ("Undo the delivery first.", "Delete the receipt first."). Nothing
// when none stands on it.
struct DocumentOnOrder
{
    QString has;
    QString undo;
};
std::optional<DocumentOnOrder> documentOnOrder(db::Database &db, qint64 orderId);

// Refuses (platform::Refusal) an update of the stored order `record.voucherId` that gives it
// another customer (account or name) or another number (or series) while a document stands on
// it, since
// that document stays with the customer and number it was made out to: "Order RC2 has bill 1:
// its customer cannot change. Undo the delivery first." ("its number"). Blanks at the ends of
// the name and the number are no change.
void checkBilledOrderKept(db::Database &db, const OrderRecord &record);

} // namespace orders
