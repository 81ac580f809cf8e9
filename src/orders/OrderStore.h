#pragma once

#include "orders/OrderFormPolicy.h"
#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <optional>

namespace db {
class Database;
}

// Storing an order of any order form: the voucher, one row per garment line, one per job,
// the posting of the amount received, the photos and, where the form keeps one, the bill
// reference. Saving,
// updating and deleting are each one transaction that takes the write lock first, so two
// programs on one company file never interleave; keys (and a proposed order number) are
// taken inside it. Database errors reach the caller as DbError and leave nothing half done.
namespace orders {

struct SaveResult
{
    qint64 voucherId = 0;
    QString vchNo;              // the number stored (a proposed number may have moved on meanwhile)
    data::Money serviceTaxRate; // the service tax rate stored with it (0 for none)
    QByteArray digest;          // its rows as written (data::documentDigest), for its next save
};

// The order's foot as it is stored and printed, worked out by the form's policy from the
// garment lines and what the record carries besides, never from what a box shows.
OrderFoot orderFoot(const OrderFormPolicy &policy, const OrderRecord &record);

// The entry checks of every form, refusing (platform::Refusal) with the form's box: an order
// without a customer chosen ("Party Name is not Valid"), without garment lines ("No Items to
// Save"), without a number ("Order No. is Empty").
void checkOrderParty(const OrderRecord &record);
void checkOrderHasItems(const OrderRecord &record);
void checkOrderNumber(const OrderRecord &record);
// Refuses a delivery date before the order's date ("Delivery Date can not be less than order
// date").
void checkOrderDeliveryDate(const OrderRecord &record);

// Refuses ("No Rights") a new order to a position whose "Add" right on "Purchase" is "N": the
// order form's New and the Save of a new order ask it, whatever buttons show.
void checkMayAddOrder(const QString &position);

// Refuses (platform::Refusal) a bill discount percentage below 0 or above 100 ("Disc % cannot
// be more than 100."), as every form names it.
void checkBillDiscountPercent(const data::Money &percent);

// Refuses (platform::Refusal) a bill discount amount above the order's total ("Discount Amt
// cannot be more than the Total Amt."), as every form names it.
void checkBillDiscountAmount(const data::Money &discount, const data::Money &total);

// Refuses (platform::Refusal) an amount of the order that no shop can hold, entered or worked
// out, a negative discount, one above 100 % or above the total, and a garment line of no pieces,
// naming it.
void checkOrderAmounts(const OrderFormPolicy &policy, const OrderRecord &record);
void checkOrderAmounts(const OrderFormPolicy &policy, const OrderRecord &record,
                       const OrderFoot &foot);

// Saves the record as the policy's form stores it (its marks and own Voucher columns, its job
// figures in Details, a bill reference where the form keeps one): a new order when voucherId is 0,
// else it replaces the saved order of that id, keeping what deliveries and transfers wrote on each
// garment line (matched by TransactionID). The totals stored are orderFoot's. With
// `numberWasProposed` a new order takes the next number of its book and series inside the
// transaction instead of the one the form proposed earlier (when one can still be proposed),
// so two counters saving at once never store the same number. A form that does not require a
// number stores an empty one; the number and the customer's name are stored without blanks at
// their ends. A number that another order of its book and series holds (letter case aside) is
// refused ("Order No. Already exists.") inside the transaction, for a new order and for a stored
// one given a new number or series, so two counters typing the same number never both store it.
// A new order and each new garment line take keys never given before (a deleted order's or
// line's is never taken again); a new line whose id is no longer above every line stored or
// deleted, a line without an id (0) and one whose id another order holds get a fresh one. An update
// that would take back what was delivered of a garment line, change the bill discount or separate
// tax of an order with a delivery bill, or give another customer or number to an order a document
// stands on, is refused inside the transaction (see checkDeliveredLinesKept, checkBillDiscountKept
// and checkBilledOrderKept). Everything the checks above refuse is refused before anything is
// written. A garment line keeps the item's name and short name it was saved with while its item
// stays, and each job the line had keeps its name, short name and HSN/SAC code (LineNames); a line
// put on the order or given another item, and a job put on a line, take the masters' as they stand.
// The order's bill reference keeps the customer's name it was written with.
// A stored order whose rows changed since the form read them (`record.opened.digest`, where one
// was read) is refused in words ("Order 40 was changed after it was opened here: ...") and
// nothing is written; the result carries the digest of the rows as written.
// First of all, inside the transaction, `position` must hold the right "Add" on "Purchase" for
// a new order and "Modify" for a stored one, and "Add" as well for a stored one given a garment
// line it did not hold, as the rights stand then (data::checkRight).
SaveResult saveOrder(db::Database &db, const QString &position, const OrderFormPolicy &policy,
                     const OrderRecord &record, bool numberWasProposed = false);

// Removes the order: voucher, garment lines, jobs, postings, its bill reference and its
// photos. Documents that refer to it (delivery bills, receipts) stay. `position` must hold the
// right "Delete" on "Purchase"; an order deleted or renumbered since `opened`, or whose rows
// changed since (its digest, where one was read), is refused in words and nothing is removed.
void deleteOrder(db::Database &db, const QString &position, qint64 voucherId,
                 const data::OpenedDocument &opened = {});

// The saved order as the policy's form shows it again; nothing when there is no such voucher.
// Garment lines come back in the order they were stored, each with its jobs; `deliveredLines`
// holds the TransactionIDs of lines whose Status is "Delivered"; `formName` names the form
// whose marks the voucher carries.
struct LoadedOrder
{
    OrderRecord record;
    QString process; // Voucher.OT1, "Order" when Null
    QString formName;
    QList<qint64> deliveredLines;
};
std::optional<LoadedOrder> loadOrder(db::Database &db, const OrderFormPolicy &policy,
                                     qint64 voucherId);

// The orders of a book for the paging buttons: the id shown next, or 0 for none.
enum class PageMove { First, Previous, Next, Last };
qint64 pageOrder(db::Database &db, const QString &transactionType, qint64 currentVoucherId,
                 PageMove move);

} // namespace orders
