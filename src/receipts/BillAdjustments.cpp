/*
 * Turns a customer's bills into rows that a receipt can be set against, and checks and summarises
 * those rows. For a new receipt, the rows come from the open bills in Ref and spreadReceipt fills
 * in their amounts; for a stored one, they are rebuilt from the book's adjustment table. The later
 * functions work on the rows alone, without the database. Nothing here writes to the database.
 */
#include "receipts/BillAdjustments.h"

#include "data/Balances.h"
#include "platform/db/Database.h"

namespace receipts {

using data::Money;

namespace {

QString plainNumber(const QVariant &value)
{
    return Money::fromVariant(value).toText();
}

} // namespace

QVector<BillRow> outstandingBills(db::Database &database, qint64 accountId, Book book)
{
    // Bills of both books stand in Ref; each book settles only its own orders' bills.
    const QString bookFilter = book == Book::Second
                                   ? QStringLiteral("TransactionType = 'My Order'")
                                   : QStringLiteral("IFNULL(TransactionType, '') <> 'My Order'");
    // IFNULL keeps bills with a NULL TransactionType in the first book; a bare <> would drop them
    // from both. The sort order matters beyond display, because spreadReceipt pays the rows in the
    // order given.
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT RefID, VchNo, Date, TransactionType, RefNo FROM Ref "
                                      "WHERE AccountID = ? AND Method = 'New Ref' AND %1 "
                                      "ORDER BY DueDate, RefNo, RefID")
                           .arg(bookFilter),
                       {accountId});
    const data::CustomerBalances balances(database);
    QVector<BillRow> rows;
    for (int i = 0; i < rs.recordCount(); ++i) {
        BillRow row;
        row.refId = rs.at(i, QStringLiteral("RefID")).toLongLong();
        const Money balance = balances.billBalance(row.refId);
        // Fully paid and overpaid bills are left out, so each row returned has a refAmt above
        // zero.
        if (balance <= Money())
            continue;
        row.billNo = plainNumber(rs.at(i, QStringLiteral("VchNo")));
        row.date = db::variantDate(rs.at(i, QStringLiteral("Date")));
        row.entry = db::variantText(rs.at(i, QStringLiteral("TransactionType")));
        row.refAmt = balance;
        row.refNo = plainNumber(rs.at(i, QStringLiteral("RefNo")));
        rows.append(row);
    }
    return rows;
}

// Overwrites any adjAmt already in the rows. With bills of 300, 400 and 100, a total of 500 gives
// 300, 200 and 0.
void spreadReceipt(QVector<BillRow> &rows, const Money &total)
{
    Money remainder = total;
    for (BillRow &row : rows) {
        const Money take = remainder >= row.refAmt ? row.refAmt : remainder;
        // The clamp matters for a negative total, which would otherwise be taken as a negative
        // share by the first bill.
        row.adjAmt = take < Money() ? Money() : take;
        remainder -= row.adjAmt;
    }
}

// Bills now settled in full are listed too, as there is no balance filter here. Unlike
// outstandingBills, the bill number comes from RefNo and the date from DueDate.
QVector<BillRow> receiptAdjustments(db::Database &database, qint64 voucherId, Book book)
{
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT RefID, RefNo, DueDate, OT6, RefAmount FROM %1 "
                       "WHERE VoucherID = ? AND OT5 = 'Grid' ORDER BY DueDate, RefNo, RefID")
            .arg(adjustmentTable(book)),
        {voucherId});
    const data::CustomerBalances balances(database);
    QVector<BillRow> rows;
    for (int i = 0; i < rs.recordCount(); ++i) {
        BillRow row;
        row.refId = rs.at(i, QStringLiteral("RefID")).toLongLong();
        row.billNo = plainNumber(rs.at(i, QStringLiteral("RefNo")));
        row.date = db::variantDate(rs.at(i, QStringLiteral("DueDate")));
        row.entry = db::variantText(rs.at(i, QStringLiteral("OT6")));
        // Rounded before it is added back, so balAmt() equals the current balance: 200 still open
        // and 300 from this receipt give a refAmt of 500.
        row.adjAmt = Money::fromVariant(rs.at(i, QStringLiteral("RefAmount"))).rounded();
        // The current balance already counts this receipt: add it back.
        row.refAmt = balances.billBalance(row.refId) + row.adjAmt;
        row.refNo = row.billNo;
        rows.append(row);
    }
    return rows;
}

AdjustmentTotals adjustmentTotals(const QVector<BillRow> &rows)
{
    AdjustmentTotals totals;
    for (const BillRow &row : rows) {
        totals.refAmt += row.refAmt;
        totals.adjAmt += row.adjAmt;
        totals.balAmt += row.balAmt();
    }
    return totals;
}

// Stops at the first fault, rows before the sum. An amount equal to its limit passes, and so does
// a sum below the total.
AdjustmentCheck checkAdjustments(const QVector<BillRow> &rows, const Money &total)
{
    AdjustmentCheck check;
    for (int i = 0; i < rows.size(); ++i) {
        const BillRow &row = rows[i];
        // Must be caught per row: 300 and -100 add up to 200 and would pass a total of 200.
        if (row.adjAmt.isNegative()) {
            check.result = AdjustmentCheck::Negative;
            check.row = i;
            check.message = QStringLiteral("Adjusted amount can not be negative");
            check.title = QStringLiteral("Against This Bill");
            return check;
        }
        if (row.adjAmt > row.refAmt) {
            check.result = AdjustmentCheck::AboveBill;
            check.row = i;
            check.limit = row.refAmt;
            check.message =
                QStringLiteral("Amount can be adjusted upto %1 Only ").arg(row.refAmt.toText());
            check.title = QStringLiteral("Against This Bill");
            return check;
        }
    }
    // No single row is at fault here, so check.row stays -1.
    if (adjustmentTotals(rows).adjAmt > total) {
        check.result = AdjustmentCheck::AboveTotal;
        check.limit = total;
        check.message = QStringLiteral("Amount can be adjusted upto %1 Only ").arg(total.toText());
        check.title = QStringLiteral("Against All Bills");
    }
    return check;
}

QString settledBillNos(const QVector<BillRow> &rows)
{
    QStringList numbers;
    for (const BillRow &row : rows)
        if (!row.adjAmt.isZero())
            numbers << row.billNo;
    return numbers.join(QLatin1Char(','));
}

} // namespace receipts
