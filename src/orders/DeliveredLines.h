#pragma once

#include "orders/OrderRecord.h"

#include <QList>

namespace db {
class Database;
}

// A garment line of a saved order with pieces delivered (on a bill, or whole by the whole-line
// delivery) keeps what those deliveries charged: it cannot be deleted, nor its quantity cut
// below the pieces delivered, nor its jobs removed or repriced, nor its line discount or net
// amount changed. Lines without delivered pieces change freely.
namespace orders {

// Refuses (platform::Refusal) the order `voucherId` saved again with `lines` where that takes
// back what was delivered of one of its garment lines as they stand in the file. The message
// names the line and its bills, or the delivery date where a bill has no number: "Shirt has
// pieces delivered on bills 14 and 15: undo those deliveries to change the line."
void checkDeliveredLinesKept(db::Database &db, qint64 voucherId, const QList<GarmentLine> &lines);

// The same for one garment line of the order: `changed` is what the line becomes, null when it
// is deleted.
void checkDeliveredLineKept(db::Database &db, qint64 voucherId, qint64 transactionId,
                            const GarmentLine *changed);

} // namespace orders
