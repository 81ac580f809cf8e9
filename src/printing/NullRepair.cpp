/*
 * Replaces Null by an empty text or 0 in a fixed set of columns, with one UPDATE for each column.
 * All updates run inside one transaction that is committed after the last of them.
 */
#include "printing/NullRepair.h"

#include "platform/db/Transaction.h"

namespace printing {

namespace {

// Table and column names cannot be bound as parameters, so they are quoted into the statement,
// while the values are bound.
void blank(db::Database &database, const char *table, const char *column, const QVariant &value,
           bool alsoTheTextOne = false)
{
    const QString t = db::quoteName(QLatin1String(table));
    const QString c = db::quoteName(QLatin1String(column));
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(t, c);
    db::Params params{value};
    if (alsoTheTextOne) {
        sql += QStringLiteral(" OR %1 = ?").arg(c);
        // The parameters are matched by position, so this one must follow the new value.
        params << QStringLiteral("1");
    }
    database.execute(sql, params);
}

} // namespace

void RemoveNulls(db::Database &database)
{
    const QString empty = QLatin1String("");
    db::Transaction transaction(database);

    for (const char *column : {"PurchaseBillNo", "PurchaseBillDate", "CashDetails1", "CashDetails2",
                               "CashDetails3", "LongNarration"})
        blank(database, "Voucher", column, empty);

    // Only these columns also have the text "1" replaced.
    for (const char *column :
         {"Address", "City", "Address2", "State", "Phone", "ITPAN", "TINNo", "CSTNo"})
        blank(database, "Account", column, empty, true);
    blank(database, "Account", "TDSCategoryID", 0);
    blank(database, "Account", "TDSCategoryName", empty);
    blank(database, "Account", "PayeeID", 0);
    blank(database, "Account", "PayeeName", empty);
    blank(database, "Account", "HalfYearlyDR", 0);
    blank(database, "Account", "AnnualDR", 0);

    blank(database, "Items", "OT1", empty);
    transaction.commit();
}

} // namespace printing
