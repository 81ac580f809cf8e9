#include "data/Upgrade.h"

#include "data/Keys.h"
#include "data/Schema.h"
#include "data/UpgradeParts.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

// The steps of the upgrade that add the tables the program keeps by triggers, each made as the
// schema script makes it and filled from what an older file holds.
namespace data {

using namespace upgrade;

namespace upgrade {

// The company schema script without its comments: a comment may well mention the statement
// it explains.
QString companySchemaCode()
{
    QString code;
    for (const QString &line : schemaScript(SchemaKind::Company).split(QLatin1Char('\n'))) {
        bool quoted = false;
        int cut = int(line.size());
        for (int i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && line.mid(i, 2) == QLatin1String("--")) {
                cut = i;
                break;
            }
        }
        code += line.left(cut) + QLatin1Char('\n');
    }
    return code;
}

// The statement of the schema script that creates `table`, so old and new files hold the
// same table.
QString createTableStatement(const QString &code, const QString &table)
{
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("\\bCREATE\\s+TABLE\\s+%1\\s*\\([^;]*").arg(table),
                           QRegularExpression::CaseInsensitiveOption)
            .match(code);
    if (!found.hasMatch())
        throw db::DbError(db::err::TableNotFound,
                          QStringLiteral("The schema has no table %1.").arg(table));
    return found.captured(0);
}

// The triggers of the schema script that keep `table` (those named tr_<table>_...).
void createTriggers(db::Database &database, const QString &code, const QString &table)
{
    const QRegularExpression trigger(
        QStringLiteral("\\bCREATE\\s+TRIGGER\\s+IF\\s+NOT\\s+EXISTS\\s+tr_%1_.*?\\bEND\\s*;")
            .arg(table),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (auto it = trigger.globalMatch(code); it.hasNext();)
        database.executeScript(it.next().captured(0));
}

// Adds `table` and its triggers as the schema script makes them to a file made before it,
// then fills it with `fill`, all in one transaction.
void addTable(db::Database &database, const QString &code, const QString &table,
              const QStringList &fill)
{
    const QString create = createTableStatement(code, table);
    db::Transaction tx(database);
    database.execute(create);
    createTriggers(database, code, table);
    for (const QString &statement : fill)
        database.execute(statement);
    tx.commit();
}

} // namespace upgrade

QStringList companyIndexStatements()
{
    static const QRegularExpression index(
        QStringLiteral("\\bCREATE\\s+INDEX\\s+IF\\s+NOT\\s+EXISTS\\b[^;]*"),
        QRegularExpression::CaseInsensitiveOption);
    const QString code = companySchemaCode();
    QStringList statements;
    for (auto it = index.globalMatch(code); it.hasNext();)
        statements << it.next().captured(0).simplified();
    return statements;
}

void AddBillPieces(db::Database &database)
{
    const QString table = QStringLiteral("BillPieces");
    if (database.hasTable(table))
        return;
    // Older files kept only the bill that last delivered a line (its ON2): that bill gets all
    // the line's delivered pieces, the earliest slice of the line.
    addTable(database, companySchemaCode(), table,
             {QStringLiteral(
                 "INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, Pieces, PiecesBefore) "
                 "SELECT t.ON2, t.VoucherID, t.TransactionID, t.ON15, 0 FROM \"Transaction\" t "
                 "JOIN Voucher b ON b.VoucherID = t.ON2 AND b.TransactionType = 'Sale' "
                 "AND b.ON2 = t.VoucherID WHERE t.ON15 > 0 ORDER BY t.rowid")});
}

void AddBillShares(db::Database &database)
{
    const QString table = QStringLiteral("BillShares");
    if (!database.hasTable(table))
        addTable(database, companySchemaCode(), table, {});
}

void AddLineTexts(db::Database &database)
{
    const QString table = QStringLiteral("LineTexts");
    // The count of the texts' comings and goings (Kind 2), which the first files with the
    // table lacked with its triggers.
    const QString addChangeCount =
        QStringLiteral("INSERT INTO LineTexts (Kind, Text, Lines) SELECT 2, '', 0 WHERE NOT "
                       "EXISTS (SELECT 1 FROM LineTexts WHERE Kind = 2)");
    const QString code = companySchemaCode();
    if (database.hasTable(table)) {
        if (database.scalar(QStringLiteral("SELECT count(*) FROM LineTexts WHERE Kind = 2"))
                .toInt() == 0) {
            db::Transaction tx(database);
            createTriggers(database, code, table);
            database.execute(addChangeCount);
            tx.commit();
        }
        return;
    }
    // Then the texts the lines already carry, as the order form listed them from the lines.
    addTable(database, code, table,
             {addChangeCount,
              QStringLiteral("INSERT INTO LineTexts (Kind, Text, Lines) SELECT 0, Colour, "
                             "count(*) FROM \"Transaction\" WHERE Colour <> '' GROUP BY Colour "
                             "UNION ALL SELECT 1, Remarks, count(*) FROM \"Transaction\" WHERE "
                             "Remarks <> '' GROUP BY Remarks")});
}

void AddVatClassDue(db::Database &database)
{
    const QString table = QStringLiteral("VatClassDue");
    if (database.hasTable(table))
        return;
    // Which lines of an older file carry their right class is not known: every document with
    // tax lines is marked, and the next search of the returns checks them all once.
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT OR IGNORE INTO VatClassDue (VoucherID) SELECT "
                             "coalesce(VoucherID, 0) FROM (SELECT DISTINCT VoucherID FROM VAT)")});
}

void AddGstBillDays(db::Database &database)
{
    const QString table = QStringLiteral("GstBillDays");
    if (database.hasTable(table))
        return;
    // Each day's top bill as the triggers keep it: the number the next number reads, and the
    // text of a bill that carries it. The years are kept from the days by triggers that went
    // with a lost table of days: they are made again from the new days.
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("DROP TABLE IF EXISTS GstBillYears"),
              QStringLiteral("INSERT INTO GstBillDays (Date, Number, BillNo) SELECT Date, "
                             "max(CAST(PurchaseBillNo AS REAL)), PurchaseBillNo FROM Voucher "
                             "WHERE TransactionType = 'Sale' AND TaxSystem = 'GST' AND Date IS "
                             "NOT NULL AND PurchaseBillNo IS NOT NULL GROUP BY Date")});
}

void AddGstBillYears(db::Database &database)
{
    const QString table = QStringLiteral("GstBillYears");
    if (database.hasTable(table))
        return;
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT INTO GstBillYears (Year, Number, BillNo) SELECT "
                             "substr(Date, 1, 4), max(Number), BillNo FROM GstBillDays GROUP BY "
                             "substr(Date, 1, 4)")});
}

void AddOpenOrders(db::Database &database)
{
    const QString table = QStringLiteral("OpenOrders");
    const QString counts = QStringLiteral("OpenOrderCounts");
    if (database.hasTable(table) && database.hasTable(counts))
        return;
    // The counts first, which the orders' triggers keep; both filled afresh from the file's
    // open lines, as they stand.
    const QString code = companySchemaCode();
    db::Transaction tx(database);
    for (const QString &drop : {table, counts})
        if (database.hasTable(drop))
            database.execute(QStringLiteral("DROP TABLE %1").arg(drop));
    database.execute(createTableStatement(code, counts));
    database.execute(createTableStatement(code, table));
    createTriggers(database, code, table);
    database.execute(
        QStringLiteral("INSERT INTO OpenOrders (VoucherID, TransactionType, Date, VchNo, "
                       "AccountID, AccountName) SELECT VoucherID, TransactionType, Date, VchNo, "
                       "AccountID, AccountName FROM Voucher WHERE VoucherID IN "
                       "(SELECT t.VoucherID FROM \"Transaction\" t WHERE t.ON15 < (t.Qty - "
                       "t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered')"));
    tx.commit();
}

namespace upgrade {

bool openOrderCustomersDue(db::Database &database)
{
    return database.hasTable(QStringLiteral("OpenOrders")) &&
           !database.hasColumn(QStringLiteral("OpenOrders"), QStringLiteral("AccountID"));
}

} // namespace upgrade

void AddOpenOrderCustomers(db::Database &database)
{
    db::Transaction tx(database);
    if (!openOrderCustomersDue(database))
        return;
    // The columns, the triggers as the schema keeps them now (those of the file copy orders
    // without their customers), then each open order's customer as its order stores it.
    database.execute(QStringLiteral("ALTER TABLE OpenOrders ADD COLUMN AccountID INTEGER"));
    database.execute(QStringLiteral("ALTER TABLE OpenOrders ADD COLUMN AccountName TEXT"));
    const db::Recordset triggers =
        database.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                      "tbl_name IN ('OpenOrders', 'Transaction', 'Voucher') AND "
                                      "name LIKE 'tr\\_OpenOrders\\_%' ESCAPE '\\'"));
    for (int i = 0; i < triggers.recordCount(); ++i)
        database.execute(QStringLiteral("DROP TRIGGER %1")
                             .arg(db::quoteName(db::variantText(triggers.row(i).value(0)))));
    createTriggers(database, companySchemaCode(), QStringLiteral("OpenOrders"));
    database.execute(QStringLiteral(
        "UPDATE OpenOrders SET AccountID = (SELECT v.AccountID FROM Voucher v WHERE v.VoucherID = "
        "OpenOrders.VoucherID), AccountName = (SELECT v.AccountName FROM Voucher v WHERE "
        "v.VoucherID = OpenOrders.VoucherID)"));
    tx.commit();
}

void AddReceiptRemarks(db::Database &database)
{
    const QString table = QStringLiteral("ReceiptRemarks");
    if (database.hasTable(table))
        return;
    // The count of the remarks' comings and goings, then the remarks the postings carry.
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT INTO ReceiptRemarks (TranType, Remark, Postings) VALUES "
                             "('', '', 0)"),
              QStringLiteral("INSERT INTO ReceiptRemarks (TranType, Remark, Postings) SELECT "
                             "TranType, ShortNarration, count(*) FROM Tran WHERE TranType IN "
                             "('Receipt', 'My Receipt') AND ShortNarration > '' GROUP BY "
                             "TranType, ShortNarration")});
}

void AddReceiptNarrations(db::Database &database)
{
    const QString table = QStringLiteral("ReceiptNarrations");
    if (database.hasTable(table))
        return;
    // The narrations the book's vouchers carry, read from their index of narrations.
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT INTO ReceiptNarrations (TransactionType, Narration, "
                             "Vouchers) SELECT TransactionType, LongNarration, count(*) FROM "
                             "Voucher WHERE TransactionType IN ('Receipt', 'My Receipt') AND "
                             "LongNarration > '' GROUP BY TransactionType, LongNarration")});
}

void AddListChanges(db::Database &database)
{
    const QString table = QStringLiteral("ListChanges");
    if (database.hasTable(table))
        return;
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT INTO ListChanges (List, Changes) VALUES ('Account', 0), "
                             "('LongNarration', 0)")});
}

namespace upgrade {

bool narrationChangesDue(db::Database &database)
{
    return database.hasTable(QStringLiteral("ListChanges")) &&
           database.scalar(QStringLiteral("SELECT 1 FROM ListChanges WHERE List = 'LongNarration'"))
               .isNull();
}

} // namespace upgrade

void AddNarrationChanges(db::Database &database)
{
    db::Transaction tx(database);
    if (!narrationChangesDue(database))
        return;
    createTriggers(database, companySchemaCode(), QStringLiteral("ListChanges"));
    database.execute(
        QStringLiteral("INSERT INTO ListChanges (List, Changes) VALUES ('LongNarration', 0)"));
    tx.commit();
}

namespace upgrade {

bool changedAccountsDue(db::Database &database)
{
    return !database.hasTable(QStringLiteral("ListChangedAccounts"));
}

} // namespace upgrade

void AddChangedAccounts(db::Database &database)
{
    db::Transaction tx(database);
    if (!changedAccountsDue(database))
        return;
    const QString code = companySchemaCode();
    database.execute(createTableStatement(code, QStringLiteral("ListChangedAccounts")));
    // The customers' triggers as the schema makes them now; the narrations' stay as they are.
    for (const char *trigger : {"tr_ListChanges_AccountCame", "tr_ListChanges_AccountWent",
                                "tr_ListChanges_AccountChanged"})
        database.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    createTriggers(database, code, QStringLiteral("ListChanges"));
    tx.commit();
}

void AddKeyMarks(db::Database &database)
{
    const QString table = QStringLiteral("KeyMarks");
    if (database.hasTable(table))
        return;
    QStringList fill;
    for (const KeyedTable &keyed : keyedTables()) {
        QString largest = QStringLiteral("SELECT max(%1) AS k FROM %2")
                              .arg(db::quoteName(keyed.key), db::quoteName(keyed.table));
        if (!keyed.alsoIn.isEmpty())
            largest += QStringLiteral(" UNION ALL SELECT max(%1) FROM %2")
                           .arg(db::quoteName(keyed.key), db::quoteName(keyed.alsoIn));
        fill << QStringLiteral("INSERT INTO KeyMarks (KeyTable, Highest) SELECT '%1', "
                               "CAST(m AS INTEGER) FROM (SELECT max(k) AS m FROM (%2)) WHERE m "
                               "IS NOT NULL")
                    .arg(keyed.table, largest);
    }
    addTable(database, companySchemaCode(), table, fill);
}

void AddFileToken(db::Database &database)
{
    const QString table = QStringLiteral("FileToken");
    if (database.hasTable(table))
        return;
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT INTO FileToken (Token) VALUES (lower(hex(randomblob(16))))")});
}

} // namespace data
