/*
 * Hands out new keys for the company file and records the highest ones given. A fixed list says
 * which table and column pairs may be asked for; NextId finds the pair there, then goes one above
 * the largest of the stored keys and the mark in KeyMarks. It reserves nothing by itself, so two
 * calls with no insert or markKeysGiven between them return the same key.
 */
#include "data/Keys.h"

#include "data/Databases.h"
#include "platform/db/Database.h"

namespace data {

const QList<KeyedTable> &keyedTables()
{
    static const QList<KeyedTable> tables{
        {QStringLiteral("Account"), QStringLiteral("AccountID"), {}},
        {QStringLiteral("Items"), QStringLiteral("ItemID"), {}},
        {QStringLiteral("Job"), QStringLiteral("JobID"), {}},
        {QStringLiteral("Category"), QStringLiteral("CategoryID"), {}},
        {QStringLiteral("DeliveryMode"), QStringLiteral("DeliveryModeID"), {}},
        {QStringLiteral("Series"), QStringLiteral("SeriesID"), {}},
        {QStringLiteral("Users"), QStringLiteral("UserID"), {}},
        {QStringLiteral("Position"), QStringLiteral("PositionID"), {}},
        {QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {}},
        {QStringLiteral("Transaction"), QStringLiteral("TransactionID"), QStringLiteral("Details")},
        {QStringLiteral("JobRate"), QStringLiteral("JobRateID"), {}},
        {QStringLiteral("Login"), QStringLiteral("LoginNo"), {}},
        {QStringLiteral("ByProducts"), QStringLiteral("ProcessID"), {}},
    };
    return tables;
}

qint64 NextId(const QString &table, const QString &column)
{
    return NextId(CompanyDb(), table, column);
}

qint64 NextId(db::Database &database, const QString &table, const QString &column)
{
    // Both names must match an entry exactly, so only names from the list reach the SQL.
    for (const KeyedTable &keyed : keyedTables()) {
        if (keyed.table != table || keyed.key != column)
            continue;
        const QString largest = QStringLiteral("IFNULL((SELECT max(%1) FROM %2), 0)");
        QString highest = largest.arg(db::quoteName(keyed.key), db::quoteName(keyed.table));
        // For garment lines the outer max gets a further argument, since the highest key may stand
        // in Details alone.
        if (!keyed.alsoIn.isEmpty())
            highest += QStringLiteral(", ") +
                       largest.arg(db::quoteName(keyed.key), db::quoteName(keyed.alsoIn));
        // SQLite's max with several arguments gives Null if one is Null, hence the IFNULL around
        // each. With 12 in Transaction, 15 in Details and a mark of 14 the result is 16.
        return qint64(db::variantNumber(database.scalar(
                   QStringLiteral("SELECT max(%1, IFNULL((SELECT Highest FROM KeyMarks WHERE "
                                  "KeyTable = ?), 0))")
                       .arg(highest),
                   {keyed.table}))) +
               1;
    }
    throw db::DbError(db::err::ItemNotFound,
                      QStringLiteral("%1.%2 is not a key of the company file.").arg(table, column));
}

void markKeysGiven(db::Database &database, const QString &table, qint64 highest)
{
    // The WHERE yields no row unless the new mark is higher: with 20 stored, 18 changes nothing
    // and 25 replaces it.
    database.execute(QStringLiteral("INSERT OR REPLACE INTO KeyMarks (KeyTable, Highest) SELECT "
                                    "?1, ?2 WHERE ?2 > IFNULL((SELECT Highest FROM KeyMarks WHERE "
                                    "KeyTable = ?1), 0)"),
                     {table, highest});
}

qint64 NextAccountID()
{
    return NextId(QStringLiteral("Account"), QStringLiteral("AccountID"));
}

qint64 NextVoucherID()
{
    return NextId(QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
}

} // namespace data
