/*
 * Builds one SELECT over the sale vouchers of a period and turns its records into the rows of the
 * book. The period is checked first; then each filled search text adds one LIKE condition, so the
 * SQL text and its bound values grow in step. Fields are read by position, so the SELECT list and
 * the row's initialiser must keep the same order.
 */
#include "delivery/DeliveryBook.h"

#include "data/OrderSearch.h"
#include "data/PeriodDefaults.h"
#include "data/TextHelpers.h"

#include "platform/db/Database.h"

namespace delivery {

const QStringList &deliveryBookSearchColumns()
{
    static const QStringList columns{QStringLiteral("AccountName"), QStringLiteral("VchNo")};
    return columns;
}

QVector<DeliveryBookRow> deliveryBook(db::Database &database, const DeliveryBookSearch &search)
{
    data::checkPeriod(search.from, search.to);
    QString sql = QStringLiteral(
        "SELECT VoucherID, Date, PurchaseBillNo, VchNo, AccountName, OT2, OT3, OT4, TotalAmount, "
        "BillSundryAmount FROM Voucher WHERE TransactionType = 'Sale' AND Date >= ? AND Date < ?");
    // A date stored with a time still counts on its own day.
    db::Params params{search.from, search.to.addDays(1)};
    // A column name cannot be bound as a parameter, so it goes into the SQL text itself. That is
    // why it must first be found in the list of search columns; the typed text is bound.
    auto prefix = [&](const QString &column, const QString &text) {
        if (!deliveryBookSearchColumns().contains(column) || text.isEmpty())
            return;
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(column);
        params << data::startsWithPattern(text);
    };
    prefix(search.column1, search.text1);
    prefix(search.column2, search.text2);
    prefix(QStringLiteral("VchNo"), search.orderNo);
    // The cast sorts bill numbers by value: as texts, 10 would come before 9.
    sql += QStringLiteral(" ORDER BY Date, CAST(PurchaseBillNo AS REAL), VoucherID");

    const db::Recordset rs = database.query(sql, params);
    QVector<DeliveryBookRow> rows;
    rows.reserve(rs.recordCount());
    auto orZero = [](const QVariant &v) {
        return v.isNull() ? QStringLiteral("0") : db::variantText(v);
    };
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.row(i);
        rows << DeliveryBookRow{qint64(db::variantNumber(r[0])),
                                db::variantDate(r[1]),
                                db::variantText(r[2]),
                                db::variantText(r[3]),
                                db::variantText(r[4]),
                                orZero(r[5]),
                                orZero(r[6]),
                                orZero(r[7]),
                                data::Money::fromVariant(r[8]),
                                data::Money::fromVariant(r[9])};
    }
    return rows;
}

} // namespace delivery
