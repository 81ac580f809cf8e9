#include "delivery/GstBillNumber.h"

#include "data/Money.h"
#include "data/ShopOptions.h"
#include "platform/db/Database.h"

namespace delivery {

int nextGstBillNo(db::Database &database, const QDate &deliveryDate)
{
    return nextGstBillNo(database, deliveryDate, data::loadShopOptions(database));
}

int nextGstBillNo(db::Database &database, const QDate &deliveryDate,
                  const data::ShopOptions &options)
{
    const QDate from = options.ResetBillNumbers ? options.ResetBillNumbersFrom : QDate();
    const bool restarted = from.isValid() && deliveryDate >= from;

    // Read inside the delivery's save: the index on the number's value answers it without
    // reading the bills, unless the numbering restarted from a date.
    db::Params params{QStringLiteral("Sale"), QStringLiteral("GST")};
    if (restarted)
        params << from;
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE TransactionType = ? "
                       "AND TaxSystem = ?") +
            (restarted ? QStringLiteral(" AND Date >= ?") : QString()) +
            QStringLiteral(" ORDER BY CAST(PurchaseBillNo AS REAL) DESC LIMIT 1"),
        params);
    if (rs.isEmpty())
        return 1;
    const data::Money highest = data::Money::fromText(db::variantText(rs.value(0)));
    // Rounded to the nearest whole number, a half to the even one.
    return int((highest + data::Money(1)).rounded(0).toDouble());
}

} // namespace delivery
