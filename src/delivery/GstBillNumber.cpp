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

    // Read inside the delivery's save, on the index of the numbers with each bill's date: the
    // highest number when the numbering runs on; since a restart date, the numbers are walked
    // down from the highest, one step for each number only older bills carry, until one has a
    // bill from that date on. The bills since the date are not read.
    const QString number = QStringLiteral("CAST(PurchaseBillNo AS REAL)");
    const QString bills = QStringLiteral("FROM Voucher INDEXED BY ix_Voucher_GstBillNo_Date WHERE "
                                         "TransactionType = ?1 AND TaxSystem = ?2");
    db::Params params{QStringLiteral("Sale"), QStringLiteral("GST")};
    QString sql;
    if (!restarted) {
        sql =
            QStringLiteral("SELECT PurchaseBillNo %1 ORDER BY %2 DESC LIMIT 1").arg(bills, number);
    } else {
        params << from;
        sql = QStringLiteral(
                  "WITH RECURSIVE Down(Number) AS ("
                  "SELECT (SELECT %2 %1 ORDER BY %2 DESC LIMIT 1) "
                  "UNION ALL SELECT (SELECT %2 %1 AND %2 < Down.Number ORDER BY %2 DESC LIMIT 1) "
                  "FROM Down WHERE Down.Number IS NOT NULL AND NOT EXISTS (SELECT 1 %1 AND %2 = "
                  "Down.Number AND Date >= ?3)) "
                  "SELECT PurchaseBillNo %1 AND %2 = (SELECT min(Number) FROM Down) "
                  "AND Date >= ?3 LIMIT 1")
                  .arg(bills, number);
    }
    const db::Recordset rs = database.query(sql, params);
    if (rs.isEmpty())
        return 1;
    const data::Money highest = data::Money::fromText(db::variantText(rs.value(0)));
    // Rounded to the nearest whole number, a half to the even one.
    return int((highest + data::Money(1)).rounded(0).toDouble());
}

} // namespace delivery
