#pragma once

#include "data/Lookups.h"
#include "data/Money.h"
#include "movement/OrderList.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

// The whole-line delivery: garment lines of an order handed over whole, each marked
// "Delivered" with the details of its delivery, and the money taken recorded as the order's
// delivery receipt. A line's quantities never change here.
//
// The delivery receipt is a Voucher of type "Receipt" ("My Receipt" in the second book) whose
// ON2 is the order's VoucherID, with at most two Tran postings ("Delivery" for the money
// received, "Discount on Delivery"). Those are the only documents this delivery writes,
// replaces or deletes: the sale bills of the other delivery, which tie themselves to the
// order the same way, and every other voucher are left alone.
namespace movement {

// The receipt type of a book.
QString wholeLineReceiptType(bool secondBook);

// What the delivery panel holds; the texts as typed.
struct WholeLineDetails
{
    QDate date;
    QString deliveredTo;
    QString mobile;
    QString remarks;
    QString amountReceived;
    QString discount;
    QString photoPath;
    bool operator==(const WholeLineDetails &) const = default;
};

// A garment line as the line list shows it, with its delivery columns.
struct WholeLine
{
    QString itemName;
    qint64 voucherId = 0;
    qint64 transactionId = 0;
    QVariant qty;
    QString remarks;
    QString colour;
    QVariant basicAmount;
    QVariant discountRate;
    QVariant discountAmt;
    QVariant subtotal;
    bool delivered = false;   // Status "Delivered"
    WholeLineDetails details; // of a delivered line (the date invalid when Null)
    // Delivered together with the last delivered line, whose details the panel shows: the
    // same details.
    bool ofShownDelivery = false;
};

// An order loaded again: its row, every line, and the receipt of the delivery the panel shows
// (that of the last delivered line).
struct LoadedWholeLineOrder
{
    OrderListRow order;
    QVector<WholeLine> lines;
    qint64 receiptId = 0; // 0 when that delivery took no money
    // That receipt as read with the lines: its type and number, and the digest of its rows
    // (data::documentDigest), which the delivery saved again compares.
    data::OpenedDocument openedReceipt;
    // The order's delivery as read with the lines (wholeLineDeliveryDigest), which an undo
    // compares.
    QByteArray deliveryDigest;
};

// A digest of what an undo of the order's delivery changes: the order's own rows and each of
// its delivery receipts' rows. Empty when the order is not stored.
QByteArray wholeLineDeliveryDigest(db::Database &database, qint64 orderId);

// A line of the list: whether the list showed it delivered when it was filled (and then
// whether by the delivery the panel shows), and whether it is ticked now.
struct WholeLineTick
{
    qint64 transactionId = 0;
    bool ticked = false;
    bool listedDelivered = false;
    bool ofShownDelivery = false;
};

// One delivery: the lines of the list, each ticked (delivered) or not. Its receipt goes to the
// book of the order, whatever book the window shows.
struct WholeLineDelivery
{
    qint64 orderId = 0;
    // The order as the window opened it (book and number): one no longer stored so is refused,
    // naming it (data::checkDocumentStillStored); with no book given only its id is checked.
    data::OpenedDocument openedOrder;
    qint64 earlierReceiptId = 0; // the receipt of the delivery the panel shows, or 0
    // That receipt as the window read it (LoadedWholeLineOrder::openedReceipt): changed at
    // another counter since, it is refused in words naming it (data::checkDocumentUnchanged);
    // not compared when the digest is empty.
    data::OpenedDocument openedReceipt;
    WholeLineDetails details;
    QVector<WholeLineTick> lines;
    // What was left to pay on the order's bill when the panel was opened, the earlier receipt's
    // money still taken: a refusal of money beyond the balance says whether another counter
    // took some meanwhile.
    std::optional<data::Money> shownBalance;
};

struct WholeLineResult
{
    int delivered = 0;    // lines ticked
    qint64 receiptId = 0; // the new receipt, 0 when none was written
};

class WholeLineDeliveryStore
{
public:
    explicit WholeLineDeliveryStore(db::Database &database);

    // The orders of the book with a due line that are not in the store (OT1 "Store"). A line
    // with pieces delivered on a bill is not due here: this delivery hands lines over whole.
    OrderListQuery dueOrders(bool secondBook, const QString &searchField,
                             const QString &searchText) const;
    // The order's due lines, in stored order.
    QVector<WholeLine> dueLines(qint64 orderId) const;
    // The order with every line; the receipt is looked for among the receipts of the order's
    // book. What it returns is read at one moment. A missing order throws the no-current-record
    // error.
    LoadedWholeLineOrder load(qint64 orderId) const;
    // The receipt the book's delivery with these details wrote for the order (its date and
    // money), the latest where two match; 0 when it took no money or none is found.
    qint64 receiptOf(qint64 orderId, bool secondBook, const WholeLineDetails &details) const;
    // The customer's balance in the order's book over every document, for the panel.
    data::Money ledgerBalance(qint64 orderId) const;

    // Delivers in one transaction: the ticked lines listed due, and those of the delivery the
    // panel shows, marked delivered with the details; the lines the list showed delivered and
    // the clerk unticked due again with their details cleared. The lines of the order's other
    // deliveries, still ticked, keep theirs, and so do their receipts: one receipt per
    // delivery. The earlier receipt (this order's receipt of the delivery shown) stays as it
    // is when the date and money are unchanged; otherwise it is removed, and a new receipt is
    // written when money was received or a discount given. Each line is read again inside the
    // transaction, and only what this delivery changes is written: a line listed due is never
    // touched unticked. Refuses, writing nothing, a delivery without a ticked line ("No Items
    // are selected to deliver"), an amount no shop can hold or below 0, a line to hand over
    // that another counter has delivered since (here, or pieces of it on a bill), an earlier
    // receipt that is gone, an earlier receipt whose rows changed since the window read them
    // (`openedReceipt`), new money received plus discount above what is left to pay on the
    // order's bill, an order with a line or its foot stored below 0 (orders::checkStoredOrder),
    // and ticked lines that a bill of them would refuse (DeliveryStore::checkWholeLines). It is
    // dated within the company's year, and what it changes of a delivery stored before (the
    // earlier receipt, the lines it delivers again or unticks) was stored within it
    // (data::financialYearMessage, platform::Refusal).
    // The receipt is of the order's book. A missing order throws the no-current-record error.
    // First of all `position` must hold, on "Sales", "Modify" for the delivery the panel shows
    // again (an earlier receipt, or a line of it) and "Add" for another, and for one shown again
    // that hands over a line or writes a receipt it did not hold (data::checkRight); a delivery
    // that hands over a line not handed over now needs the right to deliver as well
    // (data::checkMayDeliver).
    WholeLineResult deliver(const QString &position, const WholeLineDelivery &delivery);

    // Undoes the order's delivery in one transaction: the lines due again with their details
    // cleared, the order's delivery receipts and their postings deleted. `position` must hold
    // "Delete" on "Sales"; a receipt or line delivered outside the company's year refuses it all
    // (platform::Refusal), nothing changed. `opened` is the order as the window read it: one
    // no longer stored under its book and number, or whose delivery changed at another counter
    // since (its digest, LoadedWholeLineOrder::deliveryDigest, not compared when empty), is
    // refused in words naming it, nothing changed.
    void undo(const QString &position, qint64 orderId, const QVector<qint64> &transactionIds,
              const data::OpenedDocument &opened = {});

private:
    struct Order;
    // The steps of a delivery: the order read and checked; the lines marked; the earlier
    // receipt kept (nothing returned) or removed (returning the money it had taken); the new
    // receipt written, returning its VoucherID.
    Order readOrder(const WholeLineDelivery &delivery) const;
    void markLines(const WholeLineDelivery &delivery, const data::Money &received,
                   const data::Money &discount);
    std::optional<data::Money> replaceEarlierReceipt(const WholeLineDelivery &delivery,
                                                     const Order &order,
                                                     const data::Money &received,
                                                     const data::Money &discount);
    qint64 writeReceipt(const WholeLineDelivery &delivery, const Order &order,
                        const data::Money &received, const data::Money &discount);
    void markDue(qint64 orderId, qint64 transactionId);
    void deleteReceipts(qint64 orderId, qint64 onlyReceipt);
    db::Database &m_db;
};

// Stages one receipt for "Tran.rpt": the company list's Printing emptied and given the
// receipt's row (nothing when the voucher is gone). Returns the rows staged, read back inside
// the fill's transaction, which the receipt's print takes. A missing customer or company row
// leaves the table empty and throws the no-current-record error.
// Refuses first a `position` whose right "Print" on "Sales" is "N".
db::Recordset fillDeliveryReceiptPrint(db::Database &company, db::Database &companyList,
                                       const QString &position, qint64 receiptId);

} // namespace movement
