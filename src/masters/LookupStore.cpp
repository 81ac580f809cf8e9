/*
 * Reads and changes the lookup tables with SQL assembled from a LookupDefinition: its names are
 * quoted into the statement, while keys, names and rates are bound values. The add, update and
 * delete each open a transaction and commit as the last database step, so a failed check or a
 * missing row throws before anything is committed. An update also carries the new name into the
 * tables that store it beside the key. The use check serves both the window's early question and
 * the delete itself.
 */
#include "masters/LookupStore.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "platform/core/Refusal.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// Quoting is needed because one of the tables is called Transaction, which is an SQL keyword.
QString q(const QString &name)
{
    return db::quoteName(name);
}

} // namespace

// The values follow the field order of LookupDefinition. The static lives until the program ends,
// so windows may keep a reference to it.
const LookupDefinition &categoryDefinition()
{
    static const LookupDefinition def{
        QStringLiteral("Category"),
        QStringLiteral("CategoryID"),
        QStringLiteral("CategoryName"),
        QStringLiteral("DiscountRate"),
        {QStringLiteral("Account")},
        {{QStringLiteral("Account"),
          QStringLiteral("This Category has been used in Customers and can not be deleted")}},
        {}};
    return def;
}

// The empty rate column makes the store write only key and name. Account takes a new name on every
// update, while the three order tables take it only for orders that pass the test in
// updateLookup().
const LookupDefinition &deliveryModeDefinition()
{
    static const LookupDefinition def{
        QStringLiteral("DeliveryMode"),
        QStringLiteral("DeliveryModeID"),
        QStringLiteral("DeliveryModeName"),
        QString(),
        {QStringLiteral("Account")},
        {{QStringLiteral("Account"),
          QStringLiteral("This DeliveryMode has been used in Customers and can not be deleted")},
         {QStringLiteral("Transaction"),
          QStringLiteral("This DeliveryMode has been used in Transaction and can not be deleted")}},
        {QStringLiteral("Voucher"), QStringLiteral("Transaction"), QStringLiteral("Details")}};
    return def;
}

db::Recordset lookupRows(const LookupDefinition &def)
{
    // Names sort regardless of case, as the shop reads them.
    return data::OpenCompanyRecordset(
        QStringLiteral("SELECT * FROM %1 ORDER BY %2 COLLATE NOCASE, %3")
            .arg(q(def.table), q(def.nameColumn), q(def.keyColumn)));
}

db::Recordset lookupRow(const LookupDefinition &def, qint64 key)
{
    return data::OpenCompanyRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(q(def.table), q(def.keyColumn)), {key});
}

qint64 addLookup(const LookupDefinition &def, const QString &name, double rate)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    // Checked before a key is taken, so a refused rate ends the add with no insert.
    if (!def.rateColumn.isEmpty())
        data::checkPercentage(rate, LookupRateCaption);
    // The next key is read inside the transaction that inserts it, so both steps belong to one
    // unit of work.
    const qint64 key = data::NextId(def.table, def.keyColumn);
    if (def.rateColumn.isEmpty())
        db.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                       .arg(q(def.table), q(def.keyColumn), q(def.nameColumn)),
                   {key, name});
    else
        db.execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                       .arg(q(def.table), q(def.keyColumn), q(def.nameColumn), q(def.rateColumn)),
                   {key, name, rate});
    t.commit();
    return key;
}

// The order tables skip whole orders, not single rows. If order 7 has two rows with this key and
// one is 'Delivered' or has ON15 above 0, the subquery yields 7 and both rows keep their old name;
// a 'Sale' voucher with ON2 = 7 has the same effect. The IS NOT NULL matters: one NULL in a NOT IN
// list would keep other orders from matching. Only names are changed, so each table is tested
// against the same orders.
void updateLookup(const LookupDefinition &def, qint64 key, const QString &name, double rate)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    if (!def.rateColumn.isEmpty())
        data::checkPercentage(rate, LookupRateCaption);
    int changed = 0;
    if (def.rateColumn.isEmpty())
        changed = db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                 .arg(q(def.table), q(def.nameColumn), q(def.keyColumn)),
                             {name, key});
    else
        changed = db.execute(
            QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                .arg(q(def.table), q(def.nameColumn), q(def.rateColumn), q(def.keyColumn)),
            {name, rate, key});
    // Checked before the copies, so a key without a row changes no other table either.
    if (changed == 0)
        throw db::noCurrentRecord();
    // The copies follow on every update, changed or not.
    for (const QString &table : def.copyTables)
        db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(q(table), q(def.nameColumn), q(def.keyColumn)),
                   {name, key});
    // An order keeps one name on all its rows: the one its bills and receipts were made out
    // with once anything of it was handed over.
    for (const QString &table : def.orderCopyTables)
        db.execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3 = ?2 AND VoucherID NOT IN "
                                  "(SELECT VoucherID FROM \"Transaction\" WHERE %3 = ?2 AND "
                                  "(IFNULL(ON15, 0) > 0 OR Status = 'Delivered') "
                                  "UNION SELECT ON2 FROM Voucher WHERE TransactionType = 'Sale' "
                                  "AND ON2 IS NOT NULL)")
                       .arg(q(table), q(def.nameColumn), q(def.keyColumn)),
                   {name, key});
    t.commit();
}

// Tables are asked in the order of useChecks and the first hit decides: a delivery mode used by
// both a customer and an order gives the Customers message.
QString lookupUseMessage(const LookupDefinition &def, qint64 key)
{
    for (const auto &[table, message] : def.useChecks) {
        const db::Recordset rs = data::OpenCompanyRecordset(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(q(table), q(def.keyColumn)),
            {key});
        // One row is enough to prove use, hence the LIMIT 1.
        if (!rs.isEmpty())
            return message;
    }
    return QString();
}

void deleteLookup(const LookupDefinition &def, qint64 key)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    // Asked again here because the window's own check ran before the user answered the question,
    // and the key may have come into use since.
    if (const QString used = lookupUseMessage(def, key); !used.isEmpty())
        throw platform::Refusal(used, QStringLiteral("Can Not Delete"),
                                platform::Severity::Critical);
    // No deleted row means the key was already gone, which is reported as an error rather than as
    // success.
    if (db.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(def.table), q(def.keyColumn)),
            {key}) == 0)
        throw db::noCurrentRecord();
    t.commit();
}

} // namespace masters
