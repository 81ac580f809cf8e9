#include "orders/BilledOrder.h"

#include "data/ShopOptions.h"
#include "orders/DeliveredLines.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

using data::Money;

namespace orders {

namespace {

// The order's bills, first by date: found by the order's pieces on them, never on the index of
// every year's sales.
const QString BilledOrderBillsSql = QStringLiteral(
    "SELECT b.PurchaseBillNo, b.Date FROM Voucher b WHERE b.VoucherID IN (SELECT VoucherID "
    "FROM BillPieces WHERE OrderID = ?1) AND +b.TransactionType = 'Sale' AND b.ON2 = ?1 "
    "ORDER BY b.Date, b.VoucherID");

} // namespace

Money serviceTaxRateToStore(db::Database &db, qint64 voucherId)
{
    if (voucherId != 0 && !db.query(BilledOrderBillsSql, {voucherId}).isEmpty()) {
        const QVariant kept = db.scalar(
            QStringLiteral("SELECT ServiceTaxRate FROM Voucher WHERE VoucherID = ?"), {voucherId});
        if (!kept.isNull())
            return Money::fromVariant(kept);
    }
    const std::optional<data::ShopOptions> options = data::findShopOptions(db);
    return options ? options->ServiceTaxPercent : Money();
}

void checkOrderDatedBeforeBills(db::Database &db, const OrderRecord &r)
{
    if (r.voucherId == 0 || !r.date.isValid())
        return;
    const db::Recordset first =
        db.query(BilledOrderBillsSql + QStringLiteral(" LIMIT 1"), {r.voucherId});
    if (first.isEmpty())
        return;
    const QDate billed = first.date(QStringLiteral("Date"));
    if (!billed.isValid() || r.date <= billed)
        return;
    const QString number = first.text(QStringLiteral("PurchaseBillNo")).trimmed();
    const QString day = billed.toString(QStringLiteral("dd-MM-yyyy"));
    const QString bill = number.isEmpty() ? QStringLiteral("bill of %1").arg(day)
                                          : QStringLiteral("bill %1 (%2)").arg(number, day);
    throw platform::Refusal(QStringLiteral("The order can not be dated after its %1.").arg(bill),
                            QString(), platform::Severity::Exclamation);
}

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
    if (taken.isEmpty() || taken.value(0).isNull())
        return;
    QString figure;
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
