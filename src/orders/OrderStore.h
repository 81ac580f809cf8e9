#pragma once

#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <optional>

namespace db {
class Database;
}

// Storing an order of the GST order form: the voucher, one row per garment line, one per
// job, the posting of the amount received, the photos and the bill reference. Saving,
// updating and deleting are each one transaction that takes the write lock first, so two
// programs on one company file never interleave; keys (and a proposed order number) are
// taken inside it. Database errors reach the caller as DbError and leave nothing half done.
namespace orders {

struct SaveResult
{
    qint64 voucherId = 0;
    QString vchNo; // the number stored (a proposed number may have moved on meanwhile)
};

// The order's foot as it is stored and printed, worked out from its garment lines, never
// from the totals' texts: quantity, tags, total, the bill discount (from its percentage,
// or as typed while the percentage is 0), net amount and balance, with the tax amount and
// the amount received of the record.
OrderFoot orderFoot(const OrderRecord &record);
// The record with its totals' texts replaced by orderFoot's figures.
OrderRecord withTotalsFromLines(OrderRecord record);

// Refuses (platform::Refusal) an amount of the order that no shop can hold, typed or worked
// out, and a negative discount, naming it.
void checkOrderAmounts(const OrderRecord &record);

// Saves the record: a new order when voucherId is 0, else it replaces the saved order of
// that id, keeping what deliveries and transfers wrote on each garment line (matched by
// TransactionID). The totals stored are orderFoot's. With `numberWasProposed` a new order
// takes the next number of its book and series inside the transaction instead of the one
// the form proposed earlier, so two counters saving at once never store the same number. A
// garment line without an id (0), or with one that another order took meanwhile, gets a
// fresh one, and its job lines follow it. Amounts checkOrderAmounts refuses are refused
// before anything is written.
SaveResult saveOrder(db::Database &db, const OrderRecord &record, bool numberWasProposed = false);

// Removes the order: voucher, garment lines, jobs, postings, its bill reference and its
// photos. Documents that refer to it (delivery bills, receipts) stay.
void deleteOrder(db::Database &db, qint64 voucherId);

// The saved order as the form shows it again; nothing when there is no such voucher.
// Garment lines and jobs come back in the order they were stored; `deliveredLines` holds the
// TransactionIDs of lines whose Status is "Delivered".
struct LoadedOrder
{
    OrderRecord record;
    QString process; // Voucher.OT1, "Order" when Null
    QList<qint64> deliveredLines;
};
std::optional<LoadedOrder> loadOrder(db::Database &db, qint64 voucherId);

// The orders of a book for the paging buttons: the id shown next, or 0 for none.
enum class PageMove { First, Previous, Next, Last };
qint64 pageOrder(db::Database &db, const QString &transactionType, qint64 currentVoucherId,
                 PageMove move);

} // namespace orders
