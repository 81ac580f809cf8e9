/*
 * Holds a stored order to the bills, deliveries and receipts that already stand on it, and picks
 * the service tax rate it is saved with. The check functions only read the database: they return
 * quietly or throw platform::Refusal with a sentence for the user. checkBilledOrderKept compares
 * the incoming record with the stored row, so it has to run before that row is overwritten, and it
 * leans on documentOnOrder to find and word the document in the way. An order id of 0 means an
 * order not stored yet, which passes each check. The phrases come from the helpers in
 * orders/DeliveredLines.h.
 */
#include "orders/BilledOrder.h"

#include "data/ShopOptions.h"
#include "orders/DeliveredLines.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

#include <QDate>

#include <algorithm>

using data::Money;

namespace orders {

namespace {

// The order's bills, first by date: found by the order's pieces on them, never on the index of
// every year's sales.
const QString BilledOrderBillsSql = QStringLiteral(
    "SELECT b.PurchaseBillNo, b.Date FROM Voucher b WHERE b.VoucherID IN (SELECT VoucherID "
    "FROM BillPieces WHERE OrderID = ?1) AND +b.TransactionType = 'Sale' AND b.ON2 = ?1 "
    "ORDER BY b.Date, b.VoucherID");

// The days of dated rows, each once, in order, as the refusals write them.
QStringList billedOrderDays(const db::Recordset &rs, int column)
{
    // Dates are gathered and sorted as QDate and turned into text last, because the day-first text
    // would sort wrongly: 02-01-2026 would come before 15-12-2025. Rows without a valid date are
    // dropped, so the list can be empty although there were rows.
    QList<QDate> dates;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QDate d = db::variantDate(rs.row(i).at(column));
        if (d.isValid() && !dates.contains(d))
            dates << d;
    }
    std::sort(dates.begin(), dates.end());
    QStringList days;
    for (const QDate &d : dates)
        days << d.toString(QStringLiteral("dd-MM-yyyy"));
    return days;
}

// Documents of a kind found by `sql` (its number in column 0, its date in column 1): named by
// their numbers, those without one by their days.
struct FoundDocuments
{
    // Rows found. documentOnOrder takes any count above 0 as a document in the way, and the count
    // picks "delivery" or "deliveries" in its advice.
    int count = 0;
    QString named;
};
// `sql` takes the order id as its one parameter. A query can return NULL for the number to have a
// document named by its day, as ReceiptsOnOrderSql does for receipts that carry the order's own
// number.
FoundDocuments billedOrderDocuments(db::Database &db, const QString &kind, const QString &sql,
                                    qint64 orderId)
{
    const db::Recordset rs = db.query(sql, {orderId});
    QStringList numbers;
    QStringList days;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString number = db::variantText(rs.row(i).at(0)).trimmed();
        if (!number.isEmpty())
            numbers << number;
        else if (const QDate d = db::variantDate(rs.row(i).at(1)); d.isValid())
            days << d.toString(QStringLiteral("dd-MM-yyyy"));
    }
    days.removeDuplicates();
    return {rs.recordCount(), documentsNamed(kind, numbers, days)};
}

// The order's delivery bills: those its pieces went out on, and those whose money it posted
// (bills of older files may have no pieces of their own); never the index of every sale.
const QString BillsOnOrderSql = QStringLiteral(
    "SELECT b.PurchaseBillNo, b.Date FROM Voucher b WHERE b.VoucherID IN (SELECT VoucherID FROM "
    "BillPieces WHERE OrderID = ?1 UNION SELECT VoucherID FROM Tran WHERE ON2 = ?1) AND "
    "+b.TransactionType = 'Sale' AND b.ON2 = ?1 ORDER BY b.VoucherID");

// The receipts settled against the order's bill reference, and those of its whole-line
// deliveries (a receipt that names the order in ON2 and carries its number, so named by its
// day).
const QString ReceiptsOnOrderSql = QStringLiteral(
    "SELECT CASE WHEN IFNULL(v.ON2, 0) = ?1 THEN NULL ELSE v.PurchaseBillNo END, v.Date FROM "
    "Voucher v WHERE v.VoucherID IN (SELECT VoucherID FROM Ref WHERE RefID = ?1 AND Method <> "
    "'New Ref' UNION SELECT VoucherID FROM Ref1 WHERE RefID = ?1 AND Method <> 'New Ref' UNION "
    "SELECT VoucherID FROM Tran WHERE ON2 = ?1) AND v.VoucherID <> ?1 AND +v.TransactionType IN "
    "('Receipt', 'My Receipt') ORDER BY v.VoucherID");

} // namespace

// Looks for bills, then for pieces delivered without a bill, then for receipts, and stops at the
// first kind found. An order with bill 1 and receipt 5 is reported for bill 1 alone; the receipt
// comes up once no delivery stands in front of it.
std::optional<DocumentOnOrder> documentOnOrder(db::Database &db, qint64 orderId)
{
    if (orderId == 0)
        return std::nullopt;
    const FoundDocuments bills =
        billedOrderDocuments(db, QStringLiteral("bill"), BillsOnOrderSql, orderId);
    if (bills.count > 0)
        return DocumentOnOrder{QStringLiteral("has ") + bills.named,
                               bills.count == 1 ? QStringLiteral("Undo the delivery first.")
                                                : QStringLiteral("Undo the deliveries first.")};
    // Pieces handed over without a bill: the whole-line delivery's.
    const db::Recordset delivered =
        db.query(QStringLiteral("SELECT DeliveredOn FROM \"Transaction\" WHERE VoucherID = ? AND "
                                "(Status = 'Delivered' OR IFNULL(ON15, 0) > 0)"),
                 {orderId});
    // A line counts by its status or by ON15 above 0, so one delivered in part is enough. Rows
    // without a valid DeliveredOn still block the change; the text then just leaves out the days.
    if (!delivered.isEmpty()) {
        const QStringList days = billedOrderDays(delivered, 0);
        return DocumentOnOrder{days.isEmpty() ? QStringLiteral("has pieces delivered")
                                              : QStringLiteral("has pieces delivered on ") +
                                                    listedWithAnd(days),
                               days.size() > 1 ? QStringLiteral("Undo the deliveries first.")
                                               : QStringLiteral("Undo the delivery first.")};
    }
    const FoundDocuments receipts =
        billedOrderDocuments(db, QStringLiteral("receipt"), ReceiptsOnOrderSql, orderId);
    if (receipts.count > 0)
        return DocumentOnOrder{QStringLiteral("has %1 against it").arg(receipts.named),
                               receipts.count == 1 ? QStringLiteral("Delete the receipt first.")
                                                   : QStringLiteral("Delete the receipts first.")};
    return std::nullopt;
}

// The customer is compared first and the number only if the customer is the same, so a record that
// changes both is refused for its customer.
void checkBilledOrderKept(db::Database &db, const OrderRecord &r)
{
    if (r.voucherId == 0)
        return;
    const db::Recordset stored =
        db.query(QStringLiteral("SELECT AccountID, AccountName, VchNo, SeriesID FROM Voucher "
                                "WHERE VoucherID = ?"),
                 {r.voucherId});
    // Without a stored row there is nothing to compare with, and the record passes.
    if (stored.isEmpty())
        return;
    const QString storedName = stored.text(QStringLiteral("AccountName")).trimmed();
    const QString storedNo = stored.text(QStringLiteral("VchNo")).trimmed();
    QString what;
    // Account and name are both compared, so another name typed under the same account is a change
    // of customer too.
    if (stored.id(QStringLiteral("AccountID")) != r.accountId ||
        storedName != r.accountName.trimmed())
        what = QStringLiteral("customer");
    // The bill prints the series with the number: another series is another number.
    else if (storedNo != r.vchNo.trimmed() || stored.id(QStringLiteral("SeriesID")) != r.seriesId)
        what = QStringLiteral("number");
    // Documents are looked up only once something has changed, so a save that keeps customer and
    // number costs a single query here.
    if (what.isEmpty())
        return;
    const std::optional<DocumentOnOrder> document = documentOnOrder(db, r.voucherId);
    if (!document)
        return;
    // The refusal calls the order by its stored number, not by the one just typed: RC2 renumbered
    // to RC3 is still reported as "Order RC2".
    OrderRecord named = r;
    named.vchNo = storedNo;
    throw platform::Refusal(QStringLiteral("%1 %2: its %3 cannot change. %4")
                                .arg(orderCalled(named), document->has, what, document->undo),
                            QString(), platform::Severity::Exclamation);
}

// Keeping the stored rate means that a later change of the shop's options does not alter the tax
// of an order already saved.
Money serviceTaxRateToStore(db::Database &db, qint64 voucherId)
{
    if (voucherId != 0) {
        const QVariant kept = db.scalar(
            QStringLiteral("SELECT ServiceTaxRate FROM Voucher WHERE VoucherID = ?"), {voucherId});
        // Only NULL falls through to the options. A stored rate of 0 is a rate like any other: an
        // order saved at 0 stays at 0 even if the options now say 5.
        if (!kept.isNull())
            return Money::fromVariant(kept);
    }
    const std::optional<data::ShopOptions> options = data::findShopOptions(db);
    // With no options to read, the rate is a default Money.
    return options ? options->ServiceTaxPercent : Money();
}

// Only the first bill by date is fetched, since an order dated no later than that one is no later
// than the bills that follow it.
void checkOrderDatedBeforeBills(db::Database &db, const OrderRecord &r)
{
    if (r.voucherId == 0 || !r.date.isValid())
        return;
    const db::Recordset first =
        db.query(BilledOrderBillsSql + QStringLiteral(" LIMIT 1"), {r.voucherId});
    if (first.isEmpty())
        return;
    const QDate billed = first.date(QStringLiteral("Date"));
    // The same day is allowed: with a first bill of 15-12-2026 an order of 15-12-2026 passes and
    // one of 16-12-2026 is refused.
    if (!billed.isValid() || r.date <= billed)
        return;
    const QString number = first.text(QStringLiteral("PurchaseBillNo")).trimmed();
    const QString day = billed.toString(QStringLiteral("dd-MM-yyyy"));
    const QString bill = number.isEmpty() ? QStringLiteral("bill of %1").arg(day)
                                          : QStringLiteral("bill %1 (%2)").arg(number, day);
    throw platform::Refusal(QStringLiteral("The order can not be dated after its %1.").arg(bill),
                            QString(), platform::Severity::Exclamation);
}

// Adds up the discount and tax that the order's bills took, from BillShares, counting only shares
// whose voucher is still a sale made out to this order. CROSS JOIN makes SQLite start from the
// order's shares and look up each voucher from there, not walk the sales.
void checkBillSharesLeft(db::Database &db, const OrderRecord &r, const OrderFoot &foot)
{
    if (r.voucherId == 0)
        return;
    // What the order's bills took; its later bills share what is left.
    const db::Recordset taken =
        db.query(QStringLiteral("SELECT sum(s.BillDiscount), sum(s.TaxAmount) FROM BillShares s "
                                "CROSS JOIN Voucher b ON b.VoucherID = s.VoucherID AND "
                                "b.TransactionType = 'Sale' AND b.ON2 = s.OrderID "
                                "WHERE s.OrderID = ?"),
                 {r.voucherId});
    // A sum over no rows still gives one row, holding NULL, so the NULL test is what recognises an
    // order without billed shares.
    if (taken.isEmpty() || taken.value(0).isNull())
        return;
    QString figure;
    // Both sides are rounded to two decimals so that tiny remainders of stored doubles do not
    // refuse a save. Equal figures pass: with 50.00 of tax billed, an order tax of 50.00 leaves
    // the next bill 0, while 49.99 would leave it -0.01 and is refused. The discount is tested
    // first and only one figure is named.
    if (foot.discount.rounded(2) < Money::fromVariant(taken.value(0)).rounded(2))
        figure = QStringLiteral("bill discount");
    else if (foot.tax.rounded(2) < Money::fromVariant(taken.value(1)).rounded(2))
        figure = QStringLiteral("tax");
    if (figure.isEmpty())
        return;
    const OrderBills bills = orderBills(db, r.voucherId);
    throw platform::Refusal(
        QStringLiteral("%1 has %2, which took more of its %3 than the order now leaves. Undo "
                       "the %4 first.")
            .arg(orderCalled(r), bills.text, figure, bills.undone()),
        QString(), platform::Severity::Exclamation);
}

} // namespace orders
