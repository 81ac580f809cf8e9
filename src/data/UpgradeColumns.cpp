#include "data/Upgrade.h"

#include "data/ShopOptions.h"
#include "data/UpgradeParts.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Transaction.h"

#include <map>

// The steps of the upgrade that add columns, and fill those that older files lack from what
// they hold.
namespace data {

using namespace upgrade;

namespace {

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

} // namespace

namespace upgrade {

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

Probe probe(db::Database &database, const Group &g, db::DbError *failure)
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

} // namespace upgrade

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

} // namespace

namespace upgrade {

bool upgradeStepTaken(db::Database &database, const QString &step)
{
    return database.hasTable(QStringLiteral("UpgradeSteps")) &&
           !database.scalar(QStringLiteral("SELECT 1 FROM UpgradeSteps WHERE Step = ?"), {step})
                .isNull();
}

} // namespace upgrade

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

} // namespace data
