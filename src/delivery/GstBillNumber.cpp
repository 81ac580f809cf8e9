#include "delivery/GstBillNumber.h"

#include "data/Money.h"
#include "platform/db/Database.h"

namespace delivery {

int nextGstBillNo(db::Database &database, const QDate &deliveryDate)
{
    const db::Recordset options =
        database.query(QStringLiteral("SELECT ON11, OD1 FROM Options LIMIT 1"));
    QDate from;
    if (!options.isEmpty() && !options.isNull(QStringLiteral("ON11")) &&
        options.number(QStringLiteral("ON11")) == 1)
        from = options.date(QStringLiteral("OD1"));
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
