/*
 * Reads the open company's financial year row and holds two repairs of its database: one
 * recomputes the stored tag figures of orders, the other deletes Details rows whose voucher lines
 * or account are gone. Each repair commits once, after its last statement.
 */
#include "companies/CompanyDetails.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "platform/db/Transaction.h"

namespace companies {

db::Recordset financialYearRow()
{
    return data::CompanyDb().query(QStringLiteral("SELECT * FROM FinancialYear LIMIT 1"));
}

void UpdateTags()
{
    db::Database &database = data::CompanyDb();
    db::Transaction transaction(database);
    // The order ids are read first, then each voucher gets its own figure from TagCount.
    const db::Recordset orders = database.query(QStringLiteral(
        "SELECT VoucherID FROM Voucher WHERE TransactionType IN ('Order Form', 'My Order')"));
    for (int i = 0; i < orders.recordCount(); ++i) {
        const qint64 id = orders.at(i, QStringLiteral("VoucherID")).toLongLong();
        database.execute(QStringLiteral("UPDATE Voucher SET ON3 = ? WHERE VoucherID = ?"),
                         {data::TagCount(id), id});
    }
    // Each garment line from the tags stored on the line itself; Null stays Null.
    database.execute(QStringLiteral("UPDATE [Transaction] SET ON3 = Qty * NoOfTags "
                                    "WHERE TransactionType IN ('Order Form', 'My Order')"));
    transaction.commit();
}

// A row goes when either test fails: its VoucherID has no line in [Transaction], or its name has
// no match in Account. The brackets are there because TRANSACTION is an SQL keyword.
void RefreshDetails()
{
    db::Database &database = data::CompanyDb();
    db::Transaction transaction(database);
    database.execute(QStringLiteral(
        "DELETE FROM Details WHERE VoucherID NOT IN (SELECT VoucherID FROM [Transaction])"));
    // Names match whatever their letter case, as the shop types them.
    database.execute(QStringLiteral("DELETE FROM Details WHERE AccountName COLLATE NOCASE NOT IN "
                                    "(SELECT AccountName FROM Account)"));
    transaction.commit();
}

} // namespace companies
