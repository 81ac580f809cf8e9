#pragma once

#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <QList>

namespace db {
class Database;
}

// A garment line of a saved order with pieces delivered (on a bill, or whole by the whole-line
// delivery) keeps what those deliveries charged: it cannot be deleted, nor its item or its tags
// per piece changed, nor its quantity cut below the pieces delivered, nor its jobs removed or
// repriced, nor its line discount or net amount changed; its item's and jobs' names and codes stay
// as saved with it. Lines without delivered pieces change freely. Nor, once it has a bill, does an
// order's bill discount or separate tax change.
namespace orders {

// Refuses (platform::Refusal) the order `voucherId` saved again with `lines` where that takes
// back what was delivered of one of its garment lines as they stand in the file. The message
// names the line and its bills, or the delivery date where a bill has no number: "Shirt has
// pieces delivered on bills 14 and 15: undo those deliveries to change the line."
void checkDeliveredLinesKept(db::Database &db, qint64 voucherId, const QList<GarmentLine> &lines);

// Refuses (platform::Refusal) the saved order `record.voucherId` saved again with another bill
// discount or separate tax than it was stored with once it has a delivery bill, whose share of
// them is printed: "Order 1012 has bill 14: its discount cannot change. Undo the delivery
// first." The discount is its percentage, or its amount where it has none (with a percentage
// the amount follows the lines); the tax is its amount where it is typed, not where it follows
// the lines at the order's service tax rate (`taxFollowsLines`). `foot` is the record's.
void checkBillDiscountKept(db::Database &db, const OrderRecord &record, const OrderFoot &foot,
                           bool taxFollowsLines);

// The delivery bills of the order `voucherId` as its refusals name them: "bill 14", "bills 14
// and 15", "a bill of 15-12-2026" (one without a number).
struct OrderBills
{
    int count = 0;
    QString text;
    QString undone() const; // "delivery" or "deliveries", as "Undo the ... first." says
};
OrderBills orderBills(db::Database &db, qint64 voucherId);

// "14", "14 and 15", "14, 15 and 16".
QString listedWithAnd(QStringList items);
// Documents of a kind named as the refusals name them, by their numbers and, for those without
// one, by their days: "bill 14", "bills 14 and 15", "a bill of 15-12-2026", "bills of 14-12-2026
// and 15-12-2026", "bill 14 and a bill of 15-12-2026".
QString documentsNamed(const QString &kind, const QStringList &numbers, const QStringList &days);

// "Order 1012", or "This order" for one without a number.
QString orderCalled(const OrderRecord &record);

// The same for one garment line of the order: `changed` is what the line becomes, null when it
// is deleted.
void checkDeliveredLineKept(db::Database &db, qint64 voucherId, qint64 transactionId,
                            const GarmentLine *changed);

} // namespace orders
