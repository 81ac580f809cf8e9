#include "delivery/GstBillNumber.h"

#include "data/Money.h"
#include "data/ShopOptions.h"
#include "platform/db/Database.h"

namespace delivery {

int nextGstBillNo(db::Database &database, const QDate &deliveryDate)
{
    return nextGstBillNo(database, deliveryDate, data::loadShopOptions(database));
}

QDate gstBillRun(const QDate &deliveryDate, const data::ShopOptions &options)
{
    const QDate from = options.ResetBillNumbers ? options.ResetBillNumbersFrom : QDate();
    return from.isValid() && deliveryDate >= from ? from : QDate();
}

int nextGstBillNo(db::Database &database, const QDate &deliveryDate,
                  const data::ShopOptions &options)
{
    const QDate from = gstBillRun(deliveryDate, options);
    const bool restarted = from.isValid();

    // Read inside the delivery's save. While the numbering runs on: the top of the index of the
    // bills' numbers. Since a restart date: the highest of the days from that date to the end
    // of its year and of the years after it, each day's and each year's top bill kept by the
    // schema's triggers, so neither the bills before the date nor those since it are read, and
    // a restart years back reads a row a year.
    db::Params params;
    QString sql;
    if (!restarted) {
        params << QStringLiteral("Sale") << QStringLiteral("GST");
        sql = QStringLiteral("SELECT PurchaseBillNo FROM Voucher INDEXED BY "
                             "ix_Voucher_GstBillNo_Date WHERE TransactionType = ?1 AND TaxSystem "
                             "= ?2 ORDER BY CAST(PurchaseBillNo AS REAL) DESC LIMIT 1");
    } else if (from.year() >= 1000 && from.year() < 9999) {
        // A year is the date's first four characters: the dates from `from` on are those of
        // its year from `from` on and those of every later year.
        params << from << QString::number(from.year() + 1) << QString::number(from.year());
        sql = QStringLiteral("SELECT BillNo, max(Number) FROM (SELECT BillNo, Number FROM "
                             "GstBillDays WHERE Date >= ?1 AND Date < ?2 UNION ALL SELECT BillNo, "
                             "Number FROM GstBillYears WHERE Year > ?3)");
    } else {
        params << from;
        sql = QStringLiteral("SELECT BillNo, max(Number) FROM GstBillDays WHERE Date >= ?1");
    }
    const db::Recordset rs = database.query(sql, params);
    if (rs.isEmpty())
        return 1;
    const data::Money highest = data::Money::fromText(db::variantText(rs.value(0)));
    // Rounded to the nearest whole number, a half to the even one.
    return int((highest + data::Money(1)).rounded(0).toDouble());
}

} // namespace delivery
