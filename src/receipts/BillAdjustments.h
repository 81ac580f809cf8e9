#pragma once

#include "receipts/ReceiptBook.h"

#include <QVector>

// Settling a receipt bill by bill: the customer's open bills, the spread of a receipt over
// them in due-date order, the limits of what may be set against each bill, and a stored
// receipt's adjustments read back.
namespace receipts {

struct BillRow
{
    qint64 refId = 0;   // the bill (the order's VoucherID)
    QString billNo;     // "Bill No."
    QDate date;         // "Date"
    QString entry;      // "Entry"
    data::Money refAmt; // the bill's balance before this receipt
    data::Money adjAmt; // the share of this receipt set against the bill
    QString refNo;      // "Ref No."

    data::Money balAmt() const { return refAmt - adjAmt; }
};

// The customer's bills of the book that still have something to pay (the bill's balance of
// data::CustomerBalances), by due date, bill number and id; every adjustment amount 0.
QVector<BillRow> outstandingBills(db::Database &database, qint64 accountId, Book book);

// Sets the total (received plus discount) against the bills from the first: each takes its
// whole balance while the money lasts, the next takes what is left, the rest nothing. What
// the bills cannot take stays set against no bill.
void spreadReceipt(QVector<BillRow> &rows, const data::Money &total);

// A stored receipt's adjustments, with the balance each bill had before it: its current
// balance plus what this receipt set against it.
QVector<BillRow> receiptAdjustments(db::Database &database, qint64 voucherId, Book book);

struct AdjustmentTotals
{
    data::Money refAmt;
    data::Money adjAmt;
    data::Money balAmt;
};
AdjustmentTotals adjustmentTotals(const QVector<BillRow> &rows);

// The check of the typed amounts: none negative, none above its bill's balance, and
// together not above the receipt plus discount.
struct AdjustmentCheck
{
    enum Result { Ok, Negative, AboveBill, AboveTotal };
    Result result = Ok;
    int row = -1;      // the first row at fault (Negative, AboveBill)
    data::Money limit; // the amount that may not be exceeded
    QString message;   // the text shown to the user
    QString title;
    bool ok() const { return result == Ok; }
};
AdjustmentCheck checkAdjustments(const QVector<BillRow> &rows, const data::Money &total);

// "Against Order No.": the bill numbers with an amount set against them, joined by ",".
QString settledBillNos(const QVector<BillRow> &rows);

} // namespace receipts
