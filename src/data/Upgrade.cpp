#include "data/Upgrade.h"

#include "data/Databases.h"
#include "data/Keys.h"
#include "data/ReceiptRepair.h"
#include "data/Schema.h"
#include "data/ShopOptions.h"
#include "platform/core/Progress.h"
#include "platform/db/RowView.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace data {

namespace {

struct Column
{
    QString name;
    QString type;
};

struct Group
{
    QString table;
    QString probeColumn;
    QList<Column> columns;
};

const QString Text = QStringLiteral("TEXT");
const QString Memo = QStringLiteral("TEXT");
const QString Double = QStringLiteral("REAL DEFAULT 0");
const QString Date = QStringLiteral("TEXT");

void add(QList<Column> &cols, const QString &type, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        cols.append({QString::fromLatin1(n), type});
}

void addRange(QList<Column> &cols, const QString &type, const char *prefix, int from, int to)
{
    for (int i = from; i <= to; ++i)
        cols.append({QString::fromLatin1(prefix) + QString::number(i), type});
}

Group companyGroup()
{
    Group g{QStringLiteral("Company"), QStringLiteral("State"), {}};
    add(g.columns, Text,
        {"ContactPerson", "State", "StateCode", "GSTNo", "Pincode", "Distt", "Area", "InstalledBy",
         "InstalledByMobile", "ISDCode", "Country"});
    add(g.columns, Double, {"CountryIndex"});
    addRange(g.columns, Memo, "OM", 1, 30);
    addRange(g.columns, Double, "ON", 1, 5);
    return g;
}

Group companyNumberGroup()
{
    Group g{QStringLiteral("Company"), QStringLiteral("ON6"), {}};
    addRange(g.columns, Double, "ON", 6, 20);
    return g;
}

Group voucherPaymentGroup()
{
    Group g{QStringLiteral("Voucher"), QStringLiteral("CashAmt"), {}};
    add(g.columns, Double, {"CashAmt", "CardAmt", "WalletAmt", "ChequeAmt", "CreditAmt"});
    add(g.columns, Text, {"CardTransactionNo", "WalletTransactionNo", "ChequeNo"});
    add(g.columns, Date, {"ChequeDate"});
    add(g.columns, Text, {"BankName", "CardNo"});
    add(g.columns, Double, {"CardAccountID", "WalletAccountID", "BankAccountID"});
    add(g.columns, Text, {"CardExpiryDate"});
    return g;
}

Group accountGroup()
{
    Group g{QStringLiteral("Account"), QStringLiteral("OT21"), {}};
    add(g.columns, Text, {"OT21", "OT22", "OT23", "PartyType"});
    return g;
}

Group vatGroup()
{
    Group g{QStringLiteral("VAT"), QStringLiteral("HSNCode"), {}};
    add(g.columns, Date, {"EntryDate"});
    add(g.columns, Text, {"HSNCode"});
    add(g.columns, Double,
        {"SGSTPercentage", "CGSTPercentage", "IGSTPercentage", "SGSTAmount", "CGSTAmount",
         "IGSTAmount"});
    add(g.columns, Text, {"TaxSystem"});
    add(g.columns, Double, {"TaxPercentage", "TaxAmount"});
    add(g.columns, Text, {"StateCode", "GSTIN", "AdharCardNo"});
    add(g.columns, Double, {"TotalAmount"});
    add(g.columns, Text, {"PurchaseBillNo", "TaxCategory"});
    add(g.columns, Double, {"AdditionalTaxPercentage"});
    add(g.columns, Text, {"AdditionalTaxOn"});
    add(g.columns, Double, {"AdditionalTaxPercentage1", "AdditionalTaxAmount", "VchNo"});
    add(g.columns, Text, {"ZeroTaxType"});
    addRange(g.columns, Text, "OT", 11, 20);
    return g;
}

Group entryDateGroup()
{
    Group g{QStringLiteral("Voucher"), QStringLiteral("EntryDate"), {}};
    add(g.columns, Date, {"EntryDate"});
    add(g.columns, Text, {"BookletNo", "HSNCode"});
    add(g.columns, Double,
        {"SGSTPercentage", "CGSTPercentage", "IGSTPercentage", "SGSTAmount", "CGSTAmount",
         "IGSTAmount"});
    add(g.columns, Text, {"TaxSystem"});
    add(g.columns, Double, {"TaxPercentage", "TaxAmount"});
    add(g.columns, Text, {"StateCode", "GSTIN", "AdharCardNo", "TaxCategory"});
    add(g.columns, Double, {"AdditionalTaxPercentage"});
    add(g.columns, Text, {"AdditionalTaxOn"});
    add(g.columns, Double, {"AdditionalTaxPercentage1", "AdditionalTaxAmount"});
    add(g.columns, Text, {"ZeroTaxType", "SubType"});
    add(g.columns, Double, {"VatAmount", "Subtotal", "MarginDiscountAmount", "PartyID"});
    add(g.columns, Text, {"PartyName"});
    return g;
}

Group orderTaxRateGroup()
{
    Group g{QStringLiteral("Voucher"), QStringLiteral("ServiceTaxRate"), {}};
    add(g.columns, Double, {"ServiceTaxRate"});
    return g;
}

// What a garment line keeps of its item as saved with it.
Group lineNamesGroup()
{
    Group g{QStringLiteral("Transaction"), QStringLiteral("ItemShortName"), {}};
    add(g.columns, Text, {"ItemShortName"});
    return g;
}

// What a delivery bill keeps of its party, its run of numbers and its heading as saved.
Group billsAsBilledGroup()
{
    Group g{QStringLiteral("Voucher"), QStringLiteral("HeadingID"), {}};
    add(g.columns, Text, {"PartyType", "ITPAN", "NumberedFrom"});
    add(g.columns, QStringLiteral("INTEGER"), {"HeadingID"});
    return g;
}

Group barcodeGroup()
{
    Group g{QStringLiteral("Barcode"), QStringLiteral("OT5"), {}};
    add(g.columns, Text, {"OT5"});
    return g;
}

Group pathGroup()
{
    Group g{QStringLiteral("Path"), QStringLiteral("BackupPath"), {}};
    add(g.columns, Memo, {"BackupPath"});
    addRange(g.columns, Text, "OT", 1, 20);
    addRange(g.columns, Memo, "OM", 1, 20);
    addRange(g.columns, Date, "OD", 1, 20);
    addRange(g.columns, Double, "ON", 1, 20);
    return g;
}

enum class Probe { Present, Missing, Failed };

// Selecting a column the table lacks fails with 3061: that, and only that, means the
// group has not been applied yet.
Probe probe(db::Database &database, const Group &g, db::DbError *failure = nullptr)
{
    try {
        database.query(QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
                           .arg(db::quoteName(g.probeColumn), db::quoteName(g.table)));
        return Probe::Present;
    } catch (const db::DbError &e) {
        if (e.number() == db::err::TooFewParameters)
            return Probe::Missing;
        if (failure)
            *failure = e;
        return Probe::Failed;
    }
}

// Adds the group's columns that the table lacks; returns the names added.
QStringList addMissing(db::Database &database, const QString &table, const QList<Column> &cols)
{
    QStringList added;
    const QStringList have = database.columns(table);
    auto has = [&](const QString &name) {
        for (const QString &h : have)
            if (h.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const Column &c : cols) {
        if (has(c.name))
            continue;
        database.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(db::quoteName(table), db::quoteName(c.name), c.type));
        added << c.name;
    }
    return added;
}

void applyGroup(db::Database &database, const Group &g)
{
    if (probe(database, g) != Probe::Missing)
        return;
    db::Transaction tx(database);
    addMissing(database, g.table, g.columns);
    tx.commit();
}

} // namespace

void AddCompanyColumns(db::Database &database)
{
    applyGroup(database, companyGroup());
}
void AddCompanyNumberColumns(db::Database &database)
{
    applyGroup(database, companyNumberGroup());
}
void AddVoucherPaymentColumns(db::Database &database)
{
    applyGroup(database, voucherPaymentGroup());
}
void AddAccountColumns(db::Database &database)
{
    applyGroup(database, accountGroup());
}
void AddVatGstColumns(db::Database &database)
{
    applyGroup(database, vatGroup());
}
void AddBarcodeColumns(db::Database &database)
{
    applyGroup(database, barcodeGroup());
}

Money recoveredServiceTaxRate(const Money &base, const Money &tax)
{
    const Money exact = tax * Money(100) / base;
    for (int places = 0; places <= 4; ++places) {
        const Money rate = exact.roundedAway(places);
        if ((base * rate / Money(100)).rounded(2) == tax.rounded(2))
            return rate;
    }
    return exact.roundedAway(6);
}

namespace {

// The orders whose rate is the one the recovery first worked out from their tax (the tax over
// the total after the bill discount, to six decimals), with what that came from.
const QString FirstRecoveredRates = QStringLiteral(
    "SELECT VoucherID, ifnull(Total1, 0) - ifnull(Discount, 0), ifnull(ON2, 0), ServiceTaxRate "
    "FROM Voucher WHERE TransactionType IN ('Order Form', 'My Order') AND round(ifnull(Total1, "
    "0) - ifnull(Discount, 0), 2) <> 0 AND ServiceTaxRate = round(ifnull(ON2, 0) * 100.0 / "
    "(ifnull(Total1, 0) - ifnull(Discount, 0)), 6)");

// Gives those orders their rate to the fewest decimals (recoveredServiceTaxRate). With
// `missesOnly`, only the rates of more than four decimals, which miss the rate they were booked
// at: a rate of four or fewer gives back its tax already, and may be the options' rate an order
// was saved at since, which the file cannot tell apart.
void refineRecoveredServiceTaxRates(db::Database &database, bool missesOnly)
{
    QVector<QPair<qint64, double>> refined;
    database.forEachRow(FirstRecoveredRates, {}, [&](const db::RowView &row) {
        const Money stored = Money::fromVariant(row.value(3).toVariant());
        if (missesOnly && stored == stored.rounded(4))
            return;
        const Money rate = recoveredServiceTaxRate(Money::fromVariant(row.value(1).toVariant()),
                                                   Money::fromVariant(row.value(2).toVariant()));
        if (rate != stored)
            refined.append({row.value(0).toVariant().toLongLong(), rate.toDouble()});
    });
    for (const auto &[id, rate] : std::as_const(refined))
        database.execute(
            QStringLiteral("UPDATE Voucher SET ServiceTaxRate = ? WHERE VoucherID = ?"),
            {rate, id});
}

const QString ServiceTaxRatesStep = QStringLiteral("ServiceTaxRates");

bool upgradeStepTaken(db::Database &database, const QString &step)
{
    return database.hasTable(QStringLiteral("UpgradeSteps")) &&
           !database.scalar(QStringLiteral("SELECT 1 FROM UpgradeSteps WHERE Step = ?"), {step})
                .isNull();
}

} // namespace

void AddOrderTaxRates(db::Database &database)
{
    const Group g = orderTaxRateGroup();
    if (probe(database, g) != Probe::Missing)
        return;
    db::Transaction tx(database);
    addMissing(database, g.table, g.columns);
    // The rate an older order's tax was worked out at, from the tax and the total after the
    // bill discount it was charged on; where that total is 0, the options' rate.
    database.execute(QStringLiteral(
        "UPDATE Voucher SET ServiceTaxRate = CASE WHEN round(ifnull(Total1, 0) - "
        "ifnull(Discount, 0), 2) <> 0 THEN round(ifnull(ON2, 0) * 100.0 / (ifnull(Total1, 0) - "
        "ifnull(Discount, 0)), 6) ELSE ifnull((SELECT ON2 FROM Options ORDER BY rowid LIMIT 1), "
        "0) END WHERE TransactionType IN ('Order Form', 'My Order')"));
    refineRecoveredServiceTaxRates(database, false);
    tx.commit();
}

std::optional<db::DbError> AddEntryDateColumns(db::Database &database)
{
    const Group g = entryDateGroup();
    db::DbError failure(0, QString());
    const Probe p = probe(database, g, &failure);
    if (p == Probe::Present)
        return std::nullopt;
    if (p == Probe::Failed)
        return failure;
    db::Transaction tx(database);
    // A table whose EntryDate was already there keeps its dates as they are.
    const auto fill = [&](const QString &table, const QList<Column> &cols) {
        if (addMissing(database, table, cols).contains(QStringLiteral("EntryDate")))
            database.execute(
                QStringLiteral("UPDATE %1 SET EntryDate = Date").arg(db::quoteName(table)));
    };
    fill(g.table, g.columns);
    const QList<Column> dated{{QStringLiteral("EntryDate"), Date},
                              {QStringLiteral("SubType"), Text}};
    for (const char *table : {"Transaction", "Tran", "Details"})
        fill(QString::fromLatin1(table), dated);
    tx.commit();
    return std::nullopt;
}

namespace {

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

} // namespace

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

namespace {

// A file whose open orders were kept before they carried their customers.
bool openOrderCustomersDue(db::Database &database)
{
    return database.hasTable(QStringLiteral("OpenOrders")) &&
           !database.hasColumn(QStringLiteral("OpenOrders"), QStringLiteral("AccountID"));
}

} // namespace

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

void AddListChanges(db::Database &database)
{
    const QString table = QStringLiteral("ListChanges");
    if (database.hasTable(table))
        return;
    addTable(database, companySchemaCode(), table,
             {QStringLiteral("INSERT INTO ListChanges (List, Changes) VALUES ('Account', 0), "
                             "('LongNarration', 0)")});
}

namespace {

// A file whose list of changes was kept before it counted the receipts' long narrations.
bool narrationChangesDue(db::Database &database)
{
    return database.hasTable(QStringLiteral("ListChanges")) &&
           database.scalar(QStringLiteral("SELECT 1 FROM ListChanges WHERE List = 'LongNarration'"))
               .isNull();
}

} // namespace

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

namespace {

// A file whose count of the customers' changes did not yet tell which customers each touched.
bool changedAccountsDue(db::Database &database)
{
    return !database.hasTable(QStringLiteral("ListChangedAccounts"));
}

} // namespace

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

void AddLineNames(db::Database &database)
{
    const Group g = lineNamesGroup();
    if (probe(database, g) != Probe::Missing)
        return;
    db::Transaction tx(database);
    addMissing(database, g.table, g.columns);
    // What the lines' bills printed until now: the names and codes of the masters as they
    // stand, where the rows kept none.
    database.execute(QStringLiteral(
        "UPDATE \"Transaction\" SET ItemShortName = (SELECT i.ItemShortName FROM Items i WHERE "
        "i.ItemID = \"Transaction\".ItemID)"));
    database.execute(QStringLiteral(
        "UPDATE Details SET JobName = coalesce(nullif(JobName, ''), (SELECT j.JobName FROM Job j "
        "WHERE j.JobID = Details.JobID), JobName), JobShortName = coalesce(nullif(JobShortName, "
        "''), (SELECT j.JobShortName FROM Job j WHERE j.JobID = Details.JobID), JobShortName), "
        "OT3 = coalesce(nullif(OT3, ''), (SELECT j.OT3 FROM Job j WHERE j.JobID = "
        "Details.JobID), OT3) WHERE ifnull(JobName, '') = '' OR ifnull(JobShortName, '') = '' "
        "OR ifnull(OT3, '') = ''"));
    tx.commit();
}

void AddBillsAsBilled(db::Database &database)
{
    const Group g = billsAsBilledGroup();
    if (probe(database, g) != Probe::Missing)
        return;
    db::Transaction tx(database);
    addMissing(database, g.table, g.columns);
    const QString code = companySchemaCode();
    if (!database.hasTable(QStringLiteral("BillHeadings")))
        database.execute(createTableStatement(code, QStringLiteral("BillHeadings")));
    // The company's heading as it stands, which the bills printed until now.
    database.execute(QStringLiteral(
        "INSERT INTO BillHeadings (HeadingID, CompanyName, Address, Address2, City, Phone, "
        "Mobile, Email, GSTNo, CSTNo) SELECT coalesce((SELECT max(HeadingID) FROM "
        "BillHeadings), 0) + 1, CompanyName, Address, Address2, City, phone, Mobile, email, "
        "GSTNo, CSTNo FROM Company ORDER BY rowid LIMIT 1"));
    const QVariant heading = database.scalar(QStringLiteral("SELECT max(HeadingID) FROM "
                                                            "BillHeadings"));
    // Each bill's party as its print and the returns read it until now: from its first tax
    // line, else from the account; the name it stored where it has no tax line.
    const QString firstLine =
        QStringLiteral("(SELECT t.%1 FROM VAT t WHERE t.VoucherID = Voucher.VoucherID ORDER BY "
                       "t.rowid LIMIT 1)");
    const QString account =
        QStringLiteral("(SELECT a.%1 FROM Account a WHERE a.AccountID = Voucher.AccountID)");
    // A party's column without a value is kept as an empty text, never read again from the
    // account.
    const QString name = QStringLiteral("coalesce(%1, PartyName, AccountName, %2, '')")
                             .arg(firstLine.arg(QStringLiteral("PartyName")),
                                  account.arg(QStringLiteral("AccountName")));
    const auto billed = [&](const char *line, const char *ofAccount) {
        return QStringLiteral("coalesce(%1, %2, '')")
            .arg(firstLine.arg(QLatin1String(line)), account.arg(QLatin1String(ofAccount)));
    };
    const auto ofAccount = [&](const char *column) {
        return QStringLiteral("coalesce(%1, '')").arg(account.arg(QLatin1String(column)));
    };
    database.execute(
        QStringLiteral("UPDATE Voucher SET PartyName = %1, AccountName = %1, GSTIN = %2, "
                       "StateCode = %3, AdharCardNo = %4, PartyType = %5, ITPAN = %6, "
                       "HeadingID = ? WHERE TransactionType = 'Sale'")
            .arg(name, billed("GSTIN", "OT21"), billed("StateCode", "OT23"),
                 billed("AdharCardNo", "OT22"), ofAccount("PartyType"), ofAccount("ITPAN")),
        {heading});
    // Each GST bill's run as the documents issued tell it until now: after the restart date of
    // the options as they stand from that date on.
    if (const std::optional<ShopOptions> options = findShopOptions(database);
        options && options->ResetBillNumbers && options->ResetBillNumbersFrom.isValid())
        database.execute(QStringLiteral("UPDATE Voucher SET NumberedFrom = ?1 WHERE "
                                        "TransactionType = 'Sale' AND TaxSystem = 'GST' AND "
                                        "EntryDate >= ?1"),
                         {options->ResetBillNumbersFrom});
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

void RecoverServiceTaxRates(db::Database &database)
{
    if (upgradeStepTaken(database, ServiceTaxRatesStep))
        return;
    db::Transaction tx(database);
    if (!database.hasTable(QStringLiteral("UpgradeSteps")))
        database.execute(createTableStatement(companySchemaCode(), QStringLiteral("UpgradeSteps")));
    // A file without the column yet got its rates to the fewest decimals as it gained it.
    if (database.hasColumn(QStringLiteral("Voucher"), QStringLiteral("ServiceTaxRate")))
        refineRecoveredServiceTaxRates(database, true);
    database.execute(QStringLiteral("INSERT INTO UpgradeSteps (Step) VALUES (?)"),
                     {ServiceTaxRatesStep});
    tx.commit();
}

namespace {

const QString JobTaxableAsBilledStep = QStringLiteral("JobTaxableAsBilled");

// A tax row of a bill: the job's code and its IGST, CGST, SGST and additional tax rates.
using BilledTaxKey = std::tuple<QString, Money, Money, Money, Money>;

// The pieces of one garment line a bill delivered: the slice from `from` to `to` of the line's
// `booked` pieces.
struct BilledSlice
{
    qint64 line = 0;
    Money from;
    Money to;
    Money booked;
};

// One bill of an order: its slices, and the taxable value it stored on each tax row.
struct OrderBill
{
    QVector<BilledSlice> slices;
    std::map<BilledTaxKey, Money> stored;
};

// One job row of a billed order of the discount-before-tax form: its taxable value as it is
// stored, whether it may be given another, and the values the job grid can have given it, with
// the tax on top ([0]) and inside the rate ([1]), each list first as a key in the row works it
// out.
struct BilledJobRow
{
    qint64 rowid = 0;
    qint64 line = 0;
    BilledTaxKey key;
    Money kept;
    bool open = false;
    QVector<Money> ways[2];
};

// A row's share of a bill, as the delivery shares a row's figures over its pieces.
Money billedShare(const Money &whole, const BilledSlice &s)
{
    if (s.booked <= Money())
        return Money();
    return (whole * s.to / s.booked).rounded(2) - (whole * s.from / s.booked).rounded(2);
}

void addWay(QVector<Money> &ways, const Money &m)
{
    if (!ways.contains(m))
        ways << m;
}

// The taxable values of a row from its stored cells (quantity, rate, value, discount, D.% and
// rates), as each of the grid's ways of working a row out leaves it: the value less the
// discount its D.% gives, or less the discount as stored; with the tax inside the rate, that
// less the tax inside it, rounded at the end or on the way, or not at all for an item's default
// job as it was placed.
void fillWays(BilledJobRow &r, const Money &qty, const Money &rate, const Money &value,
              const Money &discount, const Money &percent, const Money &sgst, const Money &cgst,
              const Money &additional)
{
    const Money hundred(100);
    const Money worked = qty * rate;
    const Money off = worked * percent / hundred;
    const Money exact = worked - off;
    const Money cells = value - discount;
    addWay(r.ways[0], exact.rounded());
    addWay(r.ways[0], cells.rounded());
    addWay(r.ways[0], worked - off.rounded());
    addWay(r.ways[0], worked);
    const Money divisor = hundred + sgst + cgst + additional;
    const auto inside = [&](const Money &base) {
        return base * sgst / divisor + base * cgst / divisor + base * additional / divisor;
    };
    addWay(r.ways[1], (exact - inside(exact)).rounded());
    addWay(r.ways[1], (cells - inside(cells)).rounded());
    addWay(r.ways[1], (worked - inside(worked).rounded()).rounded());
    addWay(r.ways[1], worked - inside(worked));
}

// How far the bills of an order are from what they stored on the tax row of `rows` (all of one
// key) when the rows take `values`: the paise each bill the rows are on misses, summed. A bill
// without a tax row of the key (its code was given again since) tells nothing.
Money billsMissed(const QVector<const BilledJobRow *> &rows, const QVector<Money> &values,
                  const QVector<OrderBill> &bills)
{
    Money missed;
    for (const OrderBill &bill : bills) {
        Money taxable;
        bool on = false;
        for (const BilledSlice &s : bill.slices)
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows.at(i)->line == s.line) {
                    taxable += billedShare(values.at(i), s);
                    on = true;
                }
        const auto stored = bill.stored.find(rows.first()->key);
        if (on && stored != bill.stored.end())
            missed += (taxable - stored->second).abs();
    }
    return missed;
}

// The values of one key's rows, with the tax on top or inside the rate, that miss the bills
// least (the first such, each row's ways in their order; only the first way of each beyond a
// few thousand tries), and how far they miss. A row that may not be given another keeps its
// value; `keptFirst` tries each open row's own value before its ways.
std::pair<QVector<Money>, Money> closestValues(const QVector<const BilledJobRow *> &rows, int mode,
                                               bool keptFirst, const QVector<OrderBill> &bills)
{
    QVector<QVector<Money>> choices;
    qint64 tries = 1;
    for (const BilledJobRow *r : rows) {
        QVector<Money> c;
        if (!r->open || keptFirst)
            c << r->kept;
        if (r->open)
            for (const Money &m : r->ways[mode])
                addWay(c, m);
        tries *= c.size();
        choices << c;
    }
    if (tries > 4096)
        for (QVector<Money> &c : choices)
            c.resize(1);
    QVector<qsizetype> at(rows.size(), 0);
    QVector<Money> values(rows.size());
    std::pair<QVector<Money>, Money> best;
    bool found = false;
    for (;;) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            values[i] = choices.at(i).at(at.at(i));
        const Money missed = billsMissed(rows, values, bills);
        if (!found || missed < best.second) {
            best = {values, missed};
            found = true;
            if (missed.isZero())
                break;
        }
        qsizetype i = 0;
        while (i < rows.size() && ++at[i] == choices.at(i).size())
            at[i++] = 0;
        if (i == rows.size())
            break;
    }
    return best;
}

// The job rows of the discount-before-tax form of an order with bills, and its bills.
void readBilledOrder(db::Database &database, qint64 order, bool emptyOnly,
                     QVector<BilledJobRow> &rows, QVector<OrderBill> &bills)
{
    const auto money = [](const QVariant &v) { return Money::fromVariant(v); };
    const db::Recordset jobs = database.query(
        QStringLiteral("SELECT rowid, TransactionID, OT3, ON7, ON5, ON3, ON9, ON13, Qty1, Price, "
                       "Amount, ON12, ON11 FROM Details WHERE VoucherID = ? ORDER BY rowid"),
        {order});
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVariantList &j = jobs.row(i);
        BilledJobRow r;
        r.rowid = j.at(0).toLongLong();
        r.line = j.at(1).toLongLong();
        r.key = {db::variantText(j.at(2)), money(j.at(3)), money(j.at(4)), money(j.at(5)),
                 money(j.at(6))};
        r.kept = money(j.at(7));
        r.open = !emptyOnly || r.kept.isZero();
        fillWays(r, money(j.at(8)), money(j.at(9)), money(j.at(10)), money(j.at(11)),
                 money(j.at(12)), money(j.at(5)), money(j.at(4)), money(j.at(6)));
        rows << r;
    }
    const db::Recordset pieces = database.query(
        QStringLiteral("SELECT p.VoucherID, p.TransactionID, p.Pieces, p.PiecesBefore, t.Qty "
                       "FROM BillPieces p JOIN \"Transaction\" t ON t.VoucherID = p.OrderID AND "
                       "t.TransactionID = p.TransactionID WHERE p.OrderID = ? "
                       "ORDER BY p.VoucherID, p.rowid"),
        {order});
    QHash<qint64, qsizetype> billAt;
    for (int i = 0; i < pieces.recordCount(); ++i) {
        const QVariantList &p = pieces.row(i);
        const qint64 bill = p.at(0).toLongLong();
        if (!billAt.contains(bill)) {
            billAt.insert(bill, bills.size());
            bills.append(OrderBill{});
        }
        // As the delivery takes them: the slice within the line's booked pieces.
        const Money booked = money(p.at(4));
        const Money before = money(p.at(3));
        const Money pieceCount = money(p.at(2));
        bills[billAt.value(bill)].slices.append(
            {p.at(1).toLongLong(), std::min(std::max(before, Money()), booked),
             std::min(std::max(before + pieceCount, Money()), booked), booked});
    }
    const db::Recordset vat = database.query(
        QStringLiteral("SELECT VoucherID, HSNCode, IGSTPercentage, CGSTPercentage, "
                       "SGSTPercentage, AdditionalTaxPercentage, TaxableAmt FROM VAT WHERE "
                       "VoucherID IN (SELECT VoucherID FROM BillPieces WHERE OrderID = ?)"),
        {order});
    for (int i = 0; i < vat.recordCount(); ++i) {
        const QVariantList &v = vat.row(i);
        const auto at = billAt.constFind(v.at(0).toLongLong());
        if (at == billAt.constEnd())
            continue;
        bills[*at].stored[{db::variantText(v.at(1)), money(v.at(2)), money(v.at(3)), money(v.at(4)),
                           money(v.at(5))}] += money(v.at(6));
    }
}

// The taxable values of an order's job rows that make its bills' lines as they stored them,
// with the tax inside the rate or on top, whichever its bills tell (the option's way where
// they tell neither): each open row's value, or none where the rows are left as they are.
// `emptyOnly`: only the rows stored without a value are open, and are given the closest
// values; otherwise every row is open, and is given another only where its own values miss the
// bills and others make them whole.
QVector<QPair<qint64, Money>> taxableAsBilled(db::Database &database, qint64 order, bool emptyOnly,
                                              bool inclusive)
{
    QVector<BilledJobRow> rows;
    QVector<OrderBill> bills;
    readBilledOrder(database, order, emptyOnly, rows, bills);
    std::map<BilledTaxKey, QVector<const BilledJobRow *>> keys;
    for (const BilledJobRow &r : std::as_const(rows))
        keys[r.key] << &r;
    if (!emptyOnly) {
        bool whole = true;
        for (const auto &[key, keyed] : keys) {
            QVector<Money> kept;
            for (const BilledJobRow *r : keyed)
                kept << r->kept;
            whole = whole && billsMissed(keyed, kept, bills).isZero();
        }
        if (whole)
            return {};
    }
    std::map<const BilledJobRow *, Money> chosen[2];
    Money missed[2];
    for (const int mode : {0, 1})
        for (const auto &[key, keyed] : keys) {
            const auto [values, off] = closestValues(keyed, mode, !emptyOnly, bills);
            missed[mode] += off;
            for (qsizetype i = 0; i < keyed.size(); ++i)
                chosen[mode][keyed.at(i)] = values.at(i);
        }
    const int mode = missed[0] == missed[1] ? (inclusive ? 1 : 0) : missed[1] < missed[0] ? 1 : 0;
    if (!emptyOnly && !missed[mode].isZero())
        return {};
    QVector<QPair<qint64, Money>> filled;
    for (const BilledJobRow &r : std::as_const(rows))
        if (r.open && (emptyOnly || chosen[mode].at(&r) != r.kept))
            filled.append({r.rowid, chosen[mode].at(&r)});
    return filled;
}

// The orders of the discount-before-tax form with a bill (of pieces kept), with `where` on
// their job rows `d`.
QVector<qint64> billedOrders(db::Database &database, const QString &where)
{
    QVector<qint64> orders;
    if (!database.hasTable(QStringLiteral("BillPieces")))
        return orders;
    database.forEachRow(
        QStringLiteral("SELECT v.VoucherID FROM Voucher v WHERE v.TransactionType = 'Order "
                       "Form' AND v.OT2 = 'GST' AND v.OT3 = 'Y' AND EXISTS (SELECT 1 FROM "
                       "BillPieces p WHERE p.OrderID = v.VoucherID) AND EXISTS (SELECT 1 FROM "
                       "Details d WHERE d.VoucherID = v.VoucherID%1)")
            .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
        {}, [&](const db::RowView &row) { orders << row.value(0).toVariant().toLongLong(); });
    return orders;
}

} // namespace

const QString JobTaxableValuesStep = QStringLiteral("JobTaxableValues");

namespace {

// A step that gives job rows their taxable values (ON13), once per file and in one transaction:
// `fill` works out each row's value, told whether the shop's tax is inside the rate now.
void fillJobTaxableStep(db::Database &database, const QString &step,
                        const std::function<QVector<QPair<qint64, Money>>(bool inclusive)> &fill)
{
    if (upgradeStepTaken(database, step))
        return;
    db::Transaction tx(database);
    if (!database.hasTable(QStringLiteral("UpgradeSteps")))
        database.execute(createTableStatement(companySchemaCode(), QStringLiteral("UpgradeSteps")));
    const std::optional<ShopOptions> options = findShopOptions(database);
    for (const auto &[rowid, taxable] : fill(options && options->GstInclusive))
        database.execute(QStringLiteral("UPDATE Details SET ON13 = ? WHERE rowid = ?"),
                         {taxable.toDouble(), rowid});
    database.execute(QStringLiteral("INSERT INTO UpgradeSteps (Step) VALUES (?)"), {step});
    tx.commit();
}

} // namespace

void FillJobTaxableValues(db::Database &database)
{
    fillJobTaxableStep(database, JobTaxableValuesStep, [&](bool inclusive) {
        // An order with bills takes its values from them: what its bills stored on their tax rows
        // tells whether its tax was inside the rate or on top when it was booked, whatever the
        // option says now.
        QHash<qint64, Money> asBilled;
        for (const qint64 order : billedOrders(database, QStringLiteral("ifnull(d.ON13, 0) = 0")))
            for (const auto &[rowid, taxable] : taxableAsBilled(database, order, true, inclusive))
                asBilled.insert(rowid, taxable);
        // The job rows of the discount-before-tax form (marked "GST" and "Y"), the one form whose
        // rows keep a taxable value (ON13), stored without it.
        QVector<QPair<qint64, Money>> filled;
        database.forEachRow(
            QStringLiteral(
                "SELECT d.rowid, v.TransactionType, ifnull(d.Amount, 0) - ifnull(d.ON12, "
                "0), ifnull(d.ON3, 0), ifnull(d.ON5, 0), ifnull(d.ON9, 0) FROM Details d "
                "JOIN Voucher v ON v.VoucherID = d.VoucherID WHERE ifnull(d.ON13, 0) = 0 "
                "AND v.TransactionType IN ('Order Form', 'My Order') AND v.OT2 = 'GST' "
                "AND v.OT3 = 'Y'"),
            {}, [&](const db::RowView &row) {
                const auto figure = [&row](int column) {
                    return Money::fromVariant(row.value(column).toVariant());
                };
                const qint64 rowid = row.value(0).toVariant().toLongLong();
                if (const auto billed = asBilled.constFind(rowid); billed != asBilled.constEnd()) {
                    filled.append({rowid, *billed});
                    return;
                }
                const Money base = figure(2);
                Money taxable = base;
                // As the job grid works a row out from its cells: the second book charges no tax,
                // tax on top leaves the base taxable, and tax inside the rate is taken out of it,
                // each part at its rate over 100 and the rates.
                if (inclusive && row.value(1).toVariant().toString() != QLatin1String("My Order")) {
                    const Money divisor = Money(100) + figure(3) + figure(4) + figure(5);
                    taxable = base - (base * figure(3) / divisor + base * figure(4) / divisor +
                                      base * figure(5) / divisor);
                }
                filled.append({rowid, taxable.rounded()});
            });
        return filled;
    });
}

const QString JobTaxableAsChargedStep = QStringLiteral("JobTaxableAsCharged");

namespace {

// One job row of a garment line, as stored: its taxable value, its net and tax as the grid
// showed them, and its taxes to the paisa as a bill takes them.
struct ChargedJobRow
{
    qint64 rowid = 0;
    Money taxable;
    Money net;
    Money tax;
    Money taxes;
};

// The taxable values that make the bills of a garment line's job rows add up to `charged`,
// the line's amount the order charged, or nothing where the rows bill that already. Each row
// first gets its own net less its tax (both as the grid worked them out, whatever the tax
// mode), which bills its net within a paisa; the paise the line still misses go one to a row
// of money, first to last. A line that no paise per row bring to its amount keeps the rows'
// own figures.
QVector<QPair<qint64, Money>> taxableAsCharged(const QVector<ChargedJobRow> &rows,
                                               const Money &charged)
{
    Money billed;
    for (const ChargedJobRow &r : rows)
        billed += r.taxable.rounded() + r.taxes;
    if (billed == charged)
        return {};
    QVector<Money> taxable;
    Money asked;
    for (const ChargedJobRow &r : rows) {
        taxable << std::max((r.net - r.tax).rounded(), Money());
        asked += taxable.last() + r.taxes;
    }
    const Money paisa = Money::ratio(1, 100);
    Money missed = charged - asked;
    qsizetype reach = 0;
    for (const ChargedJobRow &r : rows)
        reach += r.net.isZero() ? 0 : 1;
    if (missed.abs() <= paisa * Money(reach)) {
        for (qsizetype i = 0; i < rows.size() && !missed.isZero(); ++i) {
            if (rows.at(i).net.isZero())
                continue;
            const Money step = missed.isNegative() ? -paisa : paisa;
            if ((taxable.at(i) + step).isNegative())
                continue;
            taxable[i] += step;
            missed -= step;
        }
    }
    QVector<QPair<qint64, Money>> filled;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (taxable.at(i) != rows.at(i).taxable)
            filled.append({rows.at(i).rowid, taxable.at(i)});
    return filled;
}

} // namespace

void FillJobTaxableAsCharged(db::Database &database)
{
    fillJobTaxableStep(database, JobTaxableAsChargedStep, [&](bool) {
        // Orders with a bill, or pieces handed over, keep their rows: what was billed stands.
        QSet<qint64> billed;
        const auto collect = [&](const QString &sql) {
            database.forEachRow(sql, {}, [&](const db::RowView &row) {
                billed.insert(row.value(0).toVariant().toLongLong());
            });
        };
        collect(QStringLiteral("SELECT ON2 FROM Voucher WHERE TransactionType = 'Sale' AND ON2 IS "
                               "NOT NULL"));
        if (database.hasTable(QStringLiteral("BillPieces")))
            collect(QStringLiteral("SELECT OrderID FROM BillPieces"));
        collect(QStringLiteral("SELECT VoucherID FROM \"Transaction\" WHERE ifnull(ON15, 0) > 0 OR "
                               "Status = 'Delivered'"));

        // The job rows of the discount-before-tax form, the one form that keeps a taxable value
        // (ON13), line by line, each with the amount its line charged.
        QVector<QPair<qint64, Money>> filled;
        QVector<ChargedJobRow> line;
        qint64 lineOrder = 0, lineId = 0;
        Money lineCharged;
        const auto settleLine = [&] {
            if (!line.isEmpty() && !billed.contains(lineOrder))
                filled += taxableAsCharged(line, lineCharged);
            line.clear();
        };
        database.forEachRow(
            QStringLiteral(
                "SELECT d.VoucherID, d.TransactionID, t.BasicAmount, d.rowid, d.ON13, "
                "d.ON2, d.ON1, d.ON4, d.ON6, d.ON8, d.ON10 FROM Details d "
                "JOIN Voucher v ON v.VoucherID = d.VoucherID "
                "JOIN \"Transaction\" t ON t.VoucherID = d.VoucherID AND "
                "t.TransactionID = d.TransactionID "
                "WHERE v.TransactionType IN ('Order Form', 'My Order') AND v.OT2 = 'GST' "
                "AND v.OT3 = 'Y' ORDER BY d.VoucherID, d.TransactionID, d.rowid"),
            {}, [&](const db::RowView &row) {
                const auto figure = [&row](int column) {
                    return Money::fromVariant(row.value(column).toVariant());
                };
                const qint64 order = row.value(0).toVariant().toLongLong();
                const qint64 id = row.value(1).toVariant().toLongLong();
                if (order != lineOrder || id != lineId || line.isEmpty()) {
                    settleLine();
                    lineOrder = order;
                    lineId = id;
                    lineCharged = figure(2).rounded();
                }
                ChargedJobRow r;
                r.rowid = row.value(3).toVariant().toLongLong();
                r.taxable = figure(4);
                r.net = figure(5);
                // A row without its tax total is taxed by its parts.
                r.tax = row.value(6).type == db::Value::Type::Null
                            ? figure(7) + figure(8) + figure(9) + figure(10)
                            : figure(6);
                r.taxes = figure(7).rounded() + figure(8).rounded() + figure(9).rounded() +
                          figure(10).rounded();
                line << r;
            });
        settleLine();
        return filled;
    });
}

void FillJobTaxableAsBilled(db::Database &database)
{
    fillJobTaxableStep(database, JobTaxableAsBilledStep, [&](bool inclusive) {
        QVector<QPair<qint64, Money>> filled;
        for (const qint64 order : billedOrders(database, QString()))
            filled += taxableAsBilled(database, order, false, inclusive);
        return filled;
    });
}

namespace {

// Indexes of older files that another index of the schema now serves: they only cost a write
// on every save. Most are the beginning of a longer index; the booklet bills by key are in
// their index by date (a key is the row id, which every index holds); the open lines in the
// delivery list's order gave way to the open orders kept apart. Each goes once its replacement
// is there.
struct RetiredIndex
{
    const char *retired;
    const char *replacement;
};
constexpr RetiredIndex RetiredIndexes[] = {
    {"ix_Voucher_AccountID", "ix_Voucher_Account_Type_Date"},
    {"ix_Tran_AccountID", "ix_Tran_Account_Type_Date"},
    {"ix_Transaction_ItemID", "ix_Transaction_Item_Type_Date"},
    {"ix_VAT_VoucherID", "ix_VAT_Voucher_Classes"},
    {"ix_VAT_Type_EntryDate", "ix_VAT_Type_EntryDate_Rates"},
    {"ix_Voucher_Type_EntryDate", "ix_Voucher_Type_EntryDate_Numbers"},
    {"ix_Voucher_Booklet", "ix_Voucher_Booklet_EntryDate"},
    {"ix_Voucher_GstBillNo", "ix_Voucher_GstBillNo_Date"},
    {"ix_Tran_TranType_ON1", "ix_Tran_Type_Narration"},
    {"ix_Transaction_OpenOrders", "ix_OpenOrders_List"},
};

// The index statements of the schema with the name each creates (in lower case), read once
// per run.
struct SchemaIndex
{
    QString statement;
    QString name;
};

const QVector<SchemaIndex> &schemaIndexes()
{
    static const QVector<SchemaIndex> indexes = [] {
        static const QRegularExpression name(
            QStringLiteral("\\bCREATE\\s+INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        QVector<SchemaIndex> list;
        for (const QString &statement : companyIndexStatements())
            list.append({statement, name.match(statement).captured(1).toLower()});
        return list;
    }();
    return indexes;
}

QSet<QString> indexNamesOf(db::Database &database)
{
    QSet<QString> names;
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    for (int r = 0; r < rs.recordCount(); ++r)
        names.insert(rs.at(r, QStringLiteral("name")).toString().toLower());
    return names;
}

// A statement of the schema's indexes that the file's tables refuse (a column it lacks).
bool indexLeftOut(const db::DbError &e)
{
    return e.number() == db::err::TooFewParameters || e.number() == db::err::TableNotFound;
}

// The indexes the file lacks and its tables allow (the engine plans each statement without
// building anything), and the retired indexes whose replacement is there: one step each.
qint64 indexStepsDue(db::Database &database)
{
    const QSet<QString> have = indexNamesOf(database);
    qint64 due = 0;
    for (const SchemaIndex &index : schemaIndexes()) {
        if (have.contains(index.name))
            continue;
        try {
            database.query(QStringLiteral("EXPLAIN ") + index.statement);
            ++due;
        } catch (const db::DbError &e) {
            if (!indexLeftOut(e))
                ++due;
        }
    }
    for (const RetiredIndex &r : RetiredIndexes)
        if (have.contains(QString::fromLatin1(r.retired).toLower()) &&
            have.contains(QString::fromLatin1(r.replacement).toLower()))
            ++due;
    // and the commit of them all
    return due > 0 ? due + 1 : 0;
}

// Tells each index built, and before the one commit of them all, which takes long on a long
// history and cannot tell how far it has come.
void ensureIndexes(db::Database &database, const std::function<void()> &indexBuilt,
                   const std::function<void()> &committing)
{
    const QSet<QString> had = indexNamesOf(database);
    db::Transaction tx(database);
    for (const SchemaIndex &index : schemaIndexes()) {
        try {
            database.execute(index.statement);
        } catch (const db::DbError &e) {
            if (!indexLeftOut(e))
                throw;
            continue;
        }
        if (!had.contains(index.name))
            indexBuilt();
    }
    for (const RetiredIndex &r : RetiredIndexes) {
        const bool replaced =
            database
                .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                       "AND name = ?"),
                        {QString::fromLatin1(r.replacement)})
                .toLongLong() > 0;
        if (replaced)
            database.execute(QStringLiteral("DROP INDEX IF EXISTS %1")
                                 .arg(db::quoteName(QString::fromLatin1(r.retired))));
    }
    committing();
    tx.commit();
}

} // namespace

void EnsureIndexes(db::Database &database)
{
    ensureIndexes(
        database, [] {}, [] {});
}

namespace {

// The version number of a file whose NOCASE indexes fold every letter.
constexpr int FoldedIndexes = 1;

bool textIndexesFolded(db::Database &database)
{
    return database.scalar(QStringLiteral("PRAGMA user_version")).toInt() >= FoldedIndexes;
}

} // namespace

void FoldTextIndexes(db::Database &database)
{
    // Indexes ordered by NOCASE before it folded every letter are rebuilt once; the version
    // number of the file says it is done.
    if (textIndexesFolded(database))
        return;
    db::Transaction t(database);
    database.executeScript(
        QStringLiteral("REINDEX NOCASE; PRAGMA user_version = %1;").arg(FoldedIndexes));
    t.commit();
}

namespace {

// One step of the upgrade in its fixed order: the steps of the bar it still has to take on
// the file, judged from the schema and an index without reading the documents, none exactly
// when the step would find nothing to do; and the step itself, which checks the file again
// for itself. A step of several parts tells each part done; a part that cannot tell how far it
// has come (one long statement, a commit) says so before it starts.
struct UpgradeStepTeller
{
    std::function<void()> partDone;
    std::function<void()> busy;
};

// Due while the file lacks a table of the schema, which the step adds.
struct NewTableDue
{
    const char *table;
    qint64 operator()(db::Database &d) const
    {
        return d.hasTable(QString::fromLatin1(table)) ? 0 : 1;
    }
};

NewTableDue newTableDue(const char *table)
{
    return NewTableDue{table};
}

struct UpgradeStep
{
    using Due = std::function<qint64(db::Database &)>;
    using Run = std::function<void(db::Database &, const UpgradeStepTeller &)>;
    UpgradeStep(Due d, Run r, QStringList adds = {})
        : due(std::move(d)), run(std::move(r)), addsTables(std::move(adds))
    {}
    // A step due while a table is missing adds that table: a file older than it lacks it.
    UpgradeStep(NewTableDue d, Run r)
        : due(d), run(std::move(r)), addsTables{QString::fromLatin1(d.table)}
    {}

    Due due;
    Run run;
    // Every table of the schema it creates on an older file: a copy taken before it lacks them.
    QStringList addsTables;
    // Whether its work finds for itself what is left to do (the indexes, each made if it does
    // not exist): it is not asked again inside its transaction, where the engine cannot plan
    // the statements it would try.
    bool checksItself = false;
};

std::function<qint64(db::Database &)> columnGroupDue(const Group &g)
{
    return [g](db::Database &d) { return probe(d, g) == Probe::Missing ? 1 : 0; };
}

// A step of one part, which cannot tell how far it has come.
std::function<void(db::Database &, const UpgradeStepTeller &)>
onePart(const std::function<void(db::Database &)> &step)
{
    return [step](db::Database &d, const UpgradeStepTeller &tell) {
        tell.busy();
        step(d);
    };
}

// The entry-date step leaves the failure of its probe in `failure`.
QVector<UpgradeStep> upgradeSteps(std::optional<db::DbError> &failure)
{
    return {
        {[](db::Database &d) { return textIndexesFolded(d) ? 0 : 1; }, onePart(FoldTextIndexes)},
        {newTableDue("KeyMarks"), onePart(AddKeyMarks)},
        {[](db::Database &d) { return receiptsToRepair(d) ? 1 : 0; },
         onePart([](db::Database &d) { RepairReceipts(d); })},
        {columnGroupDue(companyGroup()), onePart(AddCompanyColumns)},
        {columnGroupDue(companyNumberGroup()), onePart(AddCompanyNumberColumns)},
        {columnGroupDue(voucherPaymentGroup()), onePart(AddVoucherPaymentColumns)},
        {columnGroupDue(accountGroup()), onePart(AddAccountColumns)},
        {columnGroupDue(vatGroup()), onePart(AddVatGstColumns)},
        // A probe that fails for another reason is due too: the step returns its failure.
        {[](db::Database &d) { return probe(d, entryDateGroup()) == Probe::Present ? 0 : 1; },
         onePart([&failure](db::Database &d) { failure = AddEntryDateColumns(d); })},
        {newTableDue("BillPieces"), onePart(AddBillPieces)},
        {newTableDue("BillShares"), onePart(AddBillShares)},
        {[](db::Database &d) {
             return d.hasTable(QStringLiteral("LineTexts")) &&
                            d.scalar(QStringLiteral("SELECT count(*) FROM LineTexts WHERE "
                                                    "Kind = 2"))
                                    .toInt() > 0
                        ? 0
                        : 1;
         },
         onePart(AddLineTexts),
         {QStringLiteral("LineTexts")}},
        {newTableDue("VatClassDue"), onePart(AddVatClassDue)},
        {newTableDue("GstBillDays"), onePart(AddGstBillDays)},
        {newTableDue("GstBillYears"), onePart(AddGstBillYears)},
        {columnGroupDue(barcodeGroup()), onePart(AddBarcodeColumns)},
        {columnGroupDue(orderTaxRateGroup()), onePart(AddOrderTaxRates)},
        {columnGroupDue(lineNamesGroup()), onePart(AddLineNames)},
        {columnGroupDue(billsAsBilledGroup()),
         onePart(AddBillsAsBilled),
         {QStringLiteral("BillHeadings")}},
        {[](db::Database &d) { return upgradeStepTaken(d, ServiceTaxRatesStep) ? 0 : 1; },
         onePart(RecoverServiceTaxRates),
         {QStringLiteral("UpgradeSteps")}},
        {[](db::Database &d) { return upgradeStepTaken(d, JobTaxableValuesStep) ? 0 : 1; },
         onePart(FillJobTaxableValues),
         {QStringLiteral("UpgradeSteps")}},
        {[](db::Database &d) {
             return d.hasTable(QStringLiteral("OpenOrders")) &&
                            d.hasTable(QStringLiteral("OpenOrderCounts"))
                        ? 0
                        : 1;
         },
         onePart(AddOpenOrders),
         {QStringLiteral("OpenOrders"), QStringLiteral("OpenOrderCounts")}},
        {[](db::Database &d) { return openOrderCustomersDue(d) ? 1 : 0; },
         onePart(AddOpenOrderCustomers)},
        {newTableDue("ReceiptRemarks"), onePart(AddReceiptRemarks)},
        {newTableDue("ListChanges"), onePart(AddListChanges)},
        {[](db::Database &d) { return narrationChangesDue(d) ? 1 : 0; },
         onePart(AddNarrationChanges)},
        {[](db::Database &d) { return changedAccountsDue(d) ? 1 : 0; },
         onePart(AddChangedAccounts),
         {QStringLiteral("ListChangedAccounts")}},
        [] {
            UpgradeStep indexes(indexStepsDue, [](db::Database &d, const UpgradeStepTeller &tell) {
                ensureIndexes(d, tell.partDone, tell.busy);
            });
            indexes.checksItself = true;
            return indexes;
        }(),
        {[](db::Database &d) { return upgradeStepTaken(d, JobTaxableAsChargedStep) ? 0 : 1; },
         onePart(FillJobTaxableAsCharged),
         {QStringLiteral("UpgradeSteps")}},
        {[](db::Database &d) { return upgradeStepTaken(d, JobTaxableAsBilledStep) ? 0 : 1; },
         onePart(FillJobTaxableAsBilled),
         {QStringLiteral("UpgradeSteps")}},
    };
}

} // namespace

QStringList companyTablesOfEveryFile()
{
    QSet<QString> added;
    std::optional<db::DbError> unused;
    for (const UpgradeStep &step : upgradeSteps(unused))
        for (const QString &table : step.addsTables)
            added.insert(table.toLower());
    const QRegularExpression table(
        QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = table.globalMatch(companySchemaCode()); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!added.contains(name.toLower()) && !tables.contains(name, Qt::CaseInsensitive))
            tables << name;
    }
    return tables;
}

QVector<UpgradeStepTables> upgradeStepTables()
{
    // The entry-date step keeps its probe's failure where the runs below can reach it.
    const auto failure = std::make_shared<std::optional<db::DbError>>();
    QVector<UpgradeStepTables> steps;
    for (const UpgradeStep &step : upgradeSteps(*failure))
        steps.append({step.addsTables, [failure, run = step.run](db::Database &d) {
                          run(d, UpgradeStepTeller{[] {}, [] {}});
                      }});
    return steps;
}

bool upgradeIsDue(db::Database &database)
{
    std::optional<db::DbError> unused;
    for (const UpgradeStep &step : upgradeSteps(unused))
        if (step.due(database) > 0)
            return true;
    return false;
}

std::optional<db::DbError> upgradeCompanyDatabase()
{
    return upgradeCompanyDatabase(CompanyDb(), nullptr);
}

std::optional<db::DbError> upgradeCompanyDatabase(db::Database &database,
                                                  platform::Progress *progress)
{
    std::optional<db::DbError> failure;
    const QVector<UpgradeStep> steps = upgradeSteps(failure);
    QVector<qint64> due(steps.size(), 0);
    qint64 total = 0;
    for (qsizetype i = 0; i < steps.size(); ++i)
        total += due[i] = steps[i].due(database);
    // Each step would find its work done.
    if (total == 0)
        return std::nullopt;
    if (progress)
        progress->start(QStringLiteral("Upgrading the company file..."), total);
    qint64 done = 0;
    bool busy = false;
    const auto reach = [&](qint64 to) {
        if (to == done && !busy)
            return;
        done = to;
        busy = false;
        if (progress)
            progress->advance(done);
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const qint64 end = done + due[i];
        // The step's end tells its last part (the commit of a step of several), so a part
        // beyond the count made at the start waits for it; a step not due tells nothing.
        const UpgradeStepTeller tell{[&] { reach(std::max(done, std::min(done + 1, end - 1))); },
                                     [&] {
                                         if (end == done || busy)
                                             return;
                                         busy = true;
                                         if (progress)
                                             progress->busy();
                                     }};
        // Whether the step is due is decided again, and its work done, in one transaction that
        // holds the file: another program opening the file meanwhile waits for it, then finds
        // the step taken and leaves it.
        // (A step not due at the start may be by now: one before it dropped what it keeps.)
        // The wait for a file another program holds cannot tell how far it has come either.
        if (!steps[i].checksItself)
            tell.busy();
        db::Transaction tx(database);
        if (steps[i].checksItself || steps[i].due(database) > 0)
            steps[i].run(database, tell);
        tx.commit();
        reach(end);
    }
    return failure;
}

void upgradeCompanyListDatabase(db::Database &database)
{
    applyGroup(database, pathGroup());
}

} // namespace data
