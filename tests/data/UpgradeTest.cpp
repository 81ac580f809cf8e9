#include "data/Upgrade.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Keys.h"
#include "data/Money.h"
#include "platform/core/Settings.h"
#include "platform/db/Transaction.h"
#include "support/DialogScript.h"
#include "support/LongWork.h"
#include "support/OldDatabase.h"
#include "support/SelfProcess.h"
#include "support/TestApp.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <vector>

#define SQLITE_HAS_CODEC 1 // sqlite3_key, to write a file as another program would
#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace data;

namespace {

QStringList range(const char *prefix, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::fromLatin1(prefix) + QString::number(i);
    return l;
}

// The tables and columns each upgrade step is responsible for.
struct GroupCase
{
    const char *name;
    QString table;
    QStringList columns;
};

const QList<GroupCase> &groups()
{
    static const QList<GroupCase> g = {
        {"company", QStringLiteral("Company"),
         QStringList{"ContactPerson", "State", "StateCode", "GSTNo", "Pincode", "Distt", "Area",
                     "InstalledBy", "InstalledByMobile", "ISDCode", "Country", "CountryIndex"} +
             range("OM", 1, 30) + range("ON", 1, 5)},
        {"company numbers", QStringLiteral("Company"), range("ON", 6, 20)},
        {"payments",
         QStringLiteral("Voucher"),
         {"CashAmt", "CardAmt", "WalletAmt", "ChequeAmt", "CreditAmt", "CardTransactionNo",
          "WalletTransactionNo", "ChequeNo", "ChequeDate", "BankName", "CardNo", "CardAccountID",
          "WalletAccountID", "BankAccountID", "CardExpiryDate"}},
        {"account", QStringLiteral("Account"), {"OT21", "OT22", "OT23", "PartyType"}},
        {"vat", QStringLiteral("VAT"),
         QStringList{"EntryDate",
                     "HSNCode",
                     "SGSTPercentage",
                     "CGSTPercentage",
                     "IGSTPercentage",
                     "SGSTAmount",
                     "CGSTAmount",
                     "IGSTAmount",
                     "TaxSystem",
                     "TaxPercentage",
                     "TaxAmount",
                     "StateCode",
                     "GSTIN",
                     "AdharCardNo",
                     "TotalAmount",
                     "PurchaseBillNo",
                     "TaxCategory",
                     "AdditionalTaxPercentage",
                     "AdditionalTaxOn",
                     "AdditionalTaxPercentage1",
                     "AdditionalTaxAmount",
                     "VchNo",
                     "ZeroTaxType"} +
             range("OT", 11, 20)},
        {"tag check", QStringLiteral("Barcode"), {"OT5"}},
        {"order tax rate", QStringLiteral("Voucher"), {"ServiceTaxRate"}},
        {"line names", QStringLiteral("Transaction"), {"ItemShortName"}},
        {"bills as billed",
         QStringLiteral("Voucher"),
         {"HeadingID", "PartyType", "ITPAN", "NumberedFrom"}},
        {"entry date",
         QStringLiteral("Voucher"),
         {"EntryDate",
          "BookletNo",
          "HSNCode",
          "SGSTPercentage",
          "CGSTPercentage",
          "IGSTPercentage",
          "SGSTAmount",
          "CGSTAmount",
          "IGSTAmount",
          "TaxSystem",
          "TaxPercentage",
          "TaxAmount",
          "StateCode",
          "GSTIN",
          "AdharCardNo",
          "TaxCategory",
          "AdditionalTaxPercentage",
          "AdditionalTaxOn",
          "AdditionalTaxPercentage1",
          "AdditionalTaxAmount",
          "ZeroTaxType",
          "SubType",
          "VatAmount",
          "Subtotal",
          "MarginDiscountAmount",
          "PartyID",
          "PartyName"}},
    };
    return g;
}

class Upgrade : public ::testing::Test
{
protected:
    void SetUp() override { app.createCompany(); }
    test::TestApp app;
};

} // namespace

TEST_F(Upgrade, ACurrentTemplateIsLeftUnchanged)
{
    const QStringList before = test::schemaColumns(CompanyDb());
    UpgradeCompanyDatabase();
    UpgradeCompanyDatabase();
    EXPECT_EQ(test::schemaColumns(CompanyDb()), before);
}

// A file already upgraded is opened without a write: a counter opens the company while
// another program saves, and does not wait for that program's transaction.
TEST_F(Upgrade, AFileUpToDateOpensWhileAnotherProgramWrites)
{
    auto other = db::Database::open(companyDatabaseFile(), platform::Settings::companyPassword());
    db::Transaction saving(*other);
    other->execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) "
                                  "VALUES (900, 'Sale', '2024-05-02')"));
    test::DialogScript dialogs;
    EXPECT_NO_THROW(UpgradeCompanyDatabase());
    EXPECT_EQ(dialogs.count(), 0);
    saving.commit();
}

TEST_F(Upgrade, EachMissingGroupIsAddedBack)
{
    const QStringList current = test::schemaColumns(CompanyDb());
    for (const GroupCase &g : groups()) {
        SCOPED_TRACE(g.name);
        test::dropColumns(CompanyDb(), g.table, g.columns);
        EXPECT_FALSE(CompanyDb().hasColumn(g.table, g.columns.first()));
        UpgradeCompanyDatabase();
        for (const QString &c : g.columns)
            EXPECT_TRUE(CompanyDb().hasColumn(g.table, c)) << c.toStdString();
    }
    // Group 6 also adds EntryDate and SubType to three more tables; put all back as new.
    for (const char *t : {"Transaction", "Tran", "Details"})
        test::dropColumns(CompanyDb(), QString::fromLatin1(t), {"EntryDate", "SubType"});
    test::dropColumns(CompanyDb(), QStringLiteral("Voucher"), {"EntryDate"});
    UpgradeCompanyDatabase();
    EXPECT_EQ(test::schemaColumns(CompanyDb()), current);
}

TEST_F(Upgrade, EntryDateIsCopiedFromDateOnAllFourTables)
{
    db::Database &d = CompanyDb();
    for (const char *t : {"Transaction", "Tran", "Details"})
        test::dropColumns(d, QString::fromLatin1(t), {"EntryDate", "SubType"});
    test::dropColumns(d, QStringLiteral("Voucher"), groups().last().columns);
    const QStringList tables{"Voucher", "Transaction", "Tran", "Details"};
    for (int i = 0; i < tables.size(); ++i) {
        const QString t = db::quoteName(tables[i]);
        d.execute(QStringLiteral("INSERT INTO %1 (VoucherID, Date) VALUES (?, ?)").arg(t),
                  {1, QDate(2024, 4, 1 + i)});
        d.execute(QStringLiteral("INSERT INTO %1 (VoucherID, Date) VALUES (?, ?)").arg(t),
                  {2, QVariant()});
    }
    UpgradeCompanyDatabase();
    for (int i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].toStdString());
        const db::Recordset rs =
            d.query(QStringLiteral("SELECT EntryDate, SubType FROM %1 ORDER BY VoucherID")
                        .arg(db::quoteName(tables[i])));
        ASSERT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs.at(0, QStringLiteral("EntryDate")).toString(),
                  QDate(2024, 4, 1 + i).toString(Qt::ISODate));
        EXPECT_TRUE(rs.at(0, QStringLiteral("SubType")).isNull());
        EXPECT_TRUE(rs.at(1, QStringLiteral("EntryDate")).isNull());
    }
}

TEST_F(Upgrade, AHalfUpgradedDatabaseGetsOnlyItsMissingColumns)
{
    // The probe column State is missing but ContactPerson is there.
    test::dropColumns(CompanyDb(), QStringLiteral("Company"), {"State", "GSTNo", "ON3"});
    CompanyDb().execute(QStringLiteral("INSERT INTO Company (ContactPerson) VALUES (?)"),
                        {QStringLiteral("Asha")});
    EXPECT_NO_THROW(UpgradeCompanyDatabase());
    for (const char *c : {"State", "GSTNo", "ON3"})
        EXPECT_TRUE(CompanyDb().hasColumn(QStringLiteral("Company"), QString::fromLatin1(c))) << c;
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT ContactPerson FROM Company")).toString(),
              QStringLiteral("Asha"));
}

TEST_F(Upgrade, TheCompanyListGainsItsEightyOneColumns)
{
    ASSERT_TRUE(OpenCompanyListDatabase());
    const QStringList group = QStringList{"BackupPath"} + range("OT", 1, 20) + range("OM", 1, 20) +
                              range("OD", 1, 20) + range("ON", 1, 20);
    ASSERT_EQ(group.size(), 81);
    CompanyListDb().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"),
                            {QStringLiteral("/shop/data")});
    test::dropColumns(CompanyListDb(), QStringLiteral("Path"), group);
    const int before = CompanyListDb().columns(QStringLiteral("Path")).size();
    UpgradeCompanyListDatabase();
    EXPECT_EQ(CompanyListDb().columns(QStringLiteral("Path")).size(), before + 81);
    for (const QString &c : group)
        EXPECT_TRUE(CompanyListDb().hasColumn(QStringLiteral("Path"), c)) << c.toStdString();
    EXPECT_EQ(CompanyListDb().scalar(QStringLiteral("SELECT DefaultPath FROM Path")).toString(),
              QStringLiteral("/shop/data"));
    const QStringList after = test::schemaColumns(CompanyListDb());
    UpgradeCompanyListDatabase();
    EXPECT_EQ(test::schemaColumns(CompanyListDb()), after);
}

TEST_F(Upgrade, AFailingStatementReachesTheCallerAndRollsItsGroupBack)
{
    test::dropColumns(CompanyDb(), QStringLiteral("Account"),
                      {"OT21", "OT22", "OT23", "PartyType"});
    // Account as a view: the probe finds OT21 missing, and the engine refuses to alter a view.
    CompanyDb().execute(QStringLiteral("ALTER TABLE Account RENAME TO Account_gone"));
    CompanyDb().execute(QStringLiteral("CREATE VIEW Account AS SELECT * FROM Account_gone"));
    try {
        UpgradeCompanyDatabase();
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_NE(e.number(), 0);
    }
    EXPECT_FALSE(CompanyDb().inTransaction());
}

TEST_F(Upgrade, OlderFilesGetTheIndexesOfTheSchema)
{
    db::Database &d = CompanyDb();
    const auto indexes = [&] {
        QStringList names;
        const db::Recordset rs =
            d.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS "
                                   "NOT NULL ORDER BY name"));
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.at(r, QStringLiteral("name")).toString();
        return names;
    };
    const QStringList all = indexes();
    ASSERT_EQ(all.size(), companyIndexStatements().size());
    EXPECT_TRUE(all.contains(QStringLiteral("ix_Tran_Account_Type_Date")));

    // A file made before the indexes existed, whose garment lines even lack ON15: every
    // index its tables allow comes back, those on the missing column are left out.
    for (const QString &name : all)
        d.execute(QStringLiteral("DROP INDEX %1").arg(db::quoteName(name)));
    test::dropColumns(d, QStringLiteral("Transaction"), {"ON15"});
    UpgradeCompanyDatabase();
    QStringList expected = all;
    expected.removeOne(QStringLiteral("ix_Transaction_Item_Type_Date"));
    expected.removeOne(QStringLiteral("ix_Transaction_ToStore"));
    expected.removeOne(QStringLiteral("ix_Transaction_Open"));
    EXPECT_EQ(indexes(), expected);
}

// A file made before bills kept what they ask for gets the table, empty: its bills keep what
// they printed. The new table is the schema's, and a second opening changes nothing.
TEST_F(Upgrade, OlderFilesGetTheBillSharesTableEmpty)
{
    db::Database &d = CompanyDb();
    // Its columns and indexes.
    const auto table = [&] {
        return d.columns(QStringLiteral("BillShares")).join(QLatin1Char(' ')) +
               QStringLiteral(" / ") +
               d.scalar(QStringLiteral("SELECT group_concat(name, ' ') FROM sqlite_master WHERE "
                                       "type = 'index' AND tbl_name = 'BillShares'"))
                   .toString();
    };
    const QString fresh = table();
    ASSERT_TRUE(fresh.contains(QLatin1String("ix_BillShares_OrderID"))) << fresh.toStdString();
    d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, ON2) VALUES "
                             "(5, 'Sale', 4)"));
    d.executeScript(QStringLiteral("DROP TABLE BillShares;"));
    UpgradeCompanyDatabase();
    EXPECT_EQ(table(), fresh);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM BillShares")).toInt(), 0);
    d.execute(QStringLiteral("INSERT INTO BillShares (VoucherID, OrderID, BillAmount) VALUES "
                             "(5, 4, 10)"));
    UpgradeCompanyDatabase();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM BillShares")).toInt(), 1);
}

// An older file's garment lines get the short name of their item as the items stand, and its
// job lines the names, short names and HSN/SAC codes they lack from the jobs as they stand,
// which their bills printed; what a row kept stays.
TEST_F(Upgrade, OlderLinesGetTheNamesAndCodesTheirBillsPrinted)
{
    db::Database &d = CompanyDb();
    test::dropColumns(d, QStringLiteral("Transaction"), {"ItemShortName"});
    d.executeScript(QStringLiteral(
        "INSERT INTO Items (ItemID, ItemName, ItemShortName) VALUES (1, 'Shirt', 'SH'), "
        "(2, 'Saree', 'SR');"
        "INSERT INTO Job (JobID, JobName, JobShortName, OT3) VALUES (1, 'Dry Clean', 'DC', "
        "'998713'), (2, 'Press', 'PR', '998714');"
        "INSERT INTO \"Transaction\" (VoucherID, TransactionID, ItemID, ItemName) VALUES "
        "(1, 11, 1, 'Shirt'), (1, 12, 2, 'Old Saree'), (1, 13, 9, 'Gone');"
        "INSERT INTO Details (VoucherID, TransactionID, JobID, JobName, JobShortName, OT3) VALUES "
        "(1, 11, 1, 'Dry Clean', NULL, NULL), (1, 12, 2, 'Pressing', 'PRS', ''), "
        "(1, 12, 1, 'Dry Clean', 'D', '998710'), (1, 13, 9, NULL, NULL, NULL);"));
    EXPECT_TRUE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    const auto listed = [&](const QString &sql) {
        QStringList rows;
        const db::Recordset rs = d.query(sql);
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const QVariant &v : rs.row(r))
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            rows << cells.join(QLatin1Char(' '));
        }
        return rows;
    };
    EXPECT_EQ(listed(QStringLiteral("SELECT TransactionID, ItemName, ItemShortName FROM "
                                    "\"Transaction\" ORDER BY rowid")),
              (QStringList{"11 Shirt SH", "12 Old Saree SR", "13 Gone NULL"}));
    EXPECT_EQ(listed(QStringLiteral("SELECT TransactionID, JobName, JobShortName, OT3 FROM "
                                    "Details ORDER BY rowid")),
              (QStringList{"11 Dry Clean DC 998713", "12 Pressing PRS 998714",
                           "12 Dry Clean D 998710", "13 NULL NULL NULL"}));
    EXPECT_FALSE(upgradeIsDue(d));
}

// An older file's bills keep the party they print and file today: from their first tax line
// (the name, GST number, state and Aadhaar number), else from the account, whose party type and
// PAN they take; a bill without tax lines keeps the name it stored. They print the company's
// heading as it stands, and each GST bill dated from the restart date of the options as they
// stand keeps that date as its run, the others none.
TEST_F(Upgrade, OlderBillsKeepThePartyHeadingAndRunTheyShowToday)
{
    db::Database &d = CompanyDb();
    test::dropColumns(d, QStringLiteral("Voucher"),
                      {"HeadingID", "PartyType", "ITPAN", "NumberedFrom"});
    d.executeScript(QStringLiteral("DROP TABLE BillHeadings;"));
    d.executeScript(QStringLiteral(
        "DELETE FROM Company;"
        "INSERT INTO Company (CompanyName, Address, City, phone, GSTNo) VALUES ('Lotus', "
        "'1 MG Road', 'Pune', '020', '27AAPFC1234D1ZR');"
        "UPDATE Options SET ON11 = 1, OD1 = '2024-12-10';"
        "INSERT INTO Account (AccountID, AccountName, OT21, OT22, OT23, PartyType, ITPAN) VALUES "
        "(4, 'ZED NOW', '27AAACZ1234F1ZL', 'AAD-NOW', '27', 'Registered', 'PAN4'), "
        "(5, 'RAVI NOW', '', NULL, '29', NULL, NULL);"
        "INSERT INTO Voucher (VoucherID, TransactionType, TaxSystem, Date, EntryDate, "
        "PurchaseBillNo, AccountID, AccountName, PartyName) VALUES "
        "(1, 'Sale', 'GST', '2024-11-05', '2024-11-05', '1', 4, 'ZED ORDER', 'ZED ORDER'), "
        "(2, 'Sale', 'GST', '2024-12-12', '2024-12-12', '1', 5, 'RAVI ORDER', 'RAVI ORDER'), "
        "(3, 'Order Form', NULL, '2024-12-12', '2024-12-12', NULL, 4, 'ZED ORDER', NULL);"
        "INSERT INTO VAT (VoucherID, PartyName, GSTIN, StateCode, AdharCardNo) VALUES "
        "(1, 'ZED BILLED', '', '29', 'AAD-BILLED'), (1, 'ZED SECOND LINE', '', '30', '');"));
    EXPECT_TRUE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    const db::Recordset rs = d.query(QStringLiteral(
        "SELECT AccountName, PartyName, GSTIN, StateCode, AdharCardNo, PartyType, ITPAN, "
        "NumberedFrom, h.CompanyName, h.Address, h.City, h.Phone, h.GSTNo FROM Voucher v LEFT "
        "JOIN BillHeadings h ON h.HeadingID = v.HeadingID ORDER BY VoucherID"));
    ASSERT_EQ(rs.recordCount(), 3);
    const auto row = [&](int r) {
        QStringList cells;
        for (const QVariant &v : rs.row(r))
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return cells.join(QLatin1Char('|'));
    };
    EXPECT_EQ(row(0), "ZED BILLED|ZED BILLED||29|AAD-BILLED|Registered|PAN4|NULL|Lotus|1 MG "
                      "Road|Pune|020|27AAPFC1234D1ZR");
    EXPECT_EQ(row(1), "RAVI ORDER|RAVI ORDER||29||||2024-12-10|Lotus|1 MG Road|Pune|020|"
                      "27AAPFC1234D1ZR");
    EXPECT_EQ(row(2), "ZED ORDER|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    EXPECT_FALSE(upgradeIsDue(d));
}

// A copy taken before a step of the upgrade lacks exactly the tables the step declares: each
// table of the schema in turn is missing from a file that also lacks every column the upgrade
// adds, and the steps run one by one on it. A step creates only tables it declares, and creates
// each it declares that the file lacks; a table no step creates is one every file holds.
TEST_F(Upgrade, EachStepCreatesTheTablesItDeclaresAndNoOther)
{
    db::Database &aging = CompanyDb();
    for (const GroupCase &g : groups())
        test::dropColumns(aging, g.table, g.columns);
    aging.executeScript(QStringLiteral("PRAGMA user_version = 0;"));
    const auto tablesOf = [](db::Database &d) {
        QStringList names;
        const db::Recordset rs = d.query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.at(r, QStringLiteral("name")).toString().toLower();
        names.sort();
        return names;
    };
    const QStringList schemaTables = tablesOf(aging);
    CloseCompanyDatabase();
    const QByteArray aged = [] {
        QFile f(companyDatabaseFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(aged.isEmpty());

    const QVector<UpgradeStepTables> steps = upgradeStepTables();
    for (const UpgradeStepTables &step : steps)
        for (const QString &table : step.creates)
            EXPECT_TRUE(schemaTables.contains(table.toLower())) << table.toStdString();
    QStringList everyFile;
    for (const QString &table : companyTablesOfEveryFile())
        everyFile << table.toLower();

    const QString scratch = app.path(QStringLiteral("older.db"));
    for (const QString &missing : schemaTables) {
        SCOPED_TRACE(missing.toStdString());
        QFile::remove(scratch);
        {
            QFile f(scratch);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(aged);
        }
        auto d = db::Database::open(scratch, platform::Settings::companyPassword());
        const db::Recordset triggers =
            d->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                    "lower(name) LIKE ?"),
                     {QStringLiteral("tr_%1_%").arg(missing)});
        for (int r = 0; r < triggers.recordCount(); ++r)
            d->execute(QStringLiteral("DROP TRIGGER %1")
                           .arg(db::quoteName(triggers.at(r, QStringLiteral("name")).toString())));
        d->execute(QStringLiteral("DROP TABLE %1").arg(db::quoteName(missing)));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QStringList before = tablesOf(*d);
            try {
                steps[i].run(*d);
            } catch (const db::DbError &) {
                // A table every file holds, which the steps read: none of them creates it.
                EXPECT_TRUE(everyFile.contains(missing)) << "step " << i;
                break;
            }
            QStringList created = tablesOf(*d);
            for (const QString &had : before)
                created.removeOne(had);
            QStringList ofStep;
            for (const QString &table : steps[i].creates)
                ofStep << table.toLower();
            for (const QString &table : std::as_const(created))
                EXPECT_TRUE(ofStep.contains(table))
                    << "step " << i << " created " << table.toStdString();
            if (ofStep.contains(missing)) {
                EXPECT_TRUE(tablesOf(*d).contains(missing)) << "step " << i;
            }
        }
    }
}

// An older file's orders get the service tax rate they were saved at, worked out from their tax
// and the total after the bill discount it was charged on: the fewest decimals (0 to 4) at which
// the tax worked out again is the one stored (14.5 where the tax over its base is 14.494118),
// else six; where that total is 0, the options' rate. Other documents get none.
TEST_F(Upgrade, OlderOrdersGetTheServiceTaxRateTheirTaxWasWorkedOutAt)
{
    db::Database &d = CompanyDb();
    test::dropColumns(d, QStringLiteral("Voucher"), {"ServiceTaxRate"});
    d.execute(QStringLiteral("UPDATE Options SET ON2 = 12.5"));
    const struct
    {
        const char *type;
        const char *total1, *discount, *tax;
        const char *rate;
    } orders[] = {
        {"Order Form", "140", "0", "14", "10"},
        {"My Order", "137.55", "0", "24.76", "18"},
        {"Order Form", "150", "10", "7", "5"},
        {"Order Form", "85", "0", "12.32", "14.5"},       // 12.325 to the even paisa
        {"Order Form", "100", "15", "12.32", "14.5"},     // the discount off first
        {"Order Form", "205.5", "0", "29.8", "14.5"},     // 29.7975
        {"Order Form", "123456.78", "0", "1", "0.00081"}, // no four decimals give 1.00 back
        {"Order Form", "20", "20", "0", "12.5"},
        {"Order Form", "0", "0", "0", "12.5"},
        {"Order Form", "300", "0", "0", "0"},
        {"Sale", "100", "0", "4", "0"},
    };
    qint64 id = 0;
    for (const auto &o : orders)
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Total1, "
                                 "Discount, ON2) VALUES (?, ?, ?, ?, ?)"),
                  {++id, QLatin1String(o.type), QString::fromLatin1(o.total1).toDouble(),
                   QString::fromLatin1(o.discount).toDouble(),
                   QString::fromLatin1(o.tax).toDouble()});
    UpgradeCompanyDatabase();
    id = 0;
    for (const auto &o : orders) {
        SCOPED_TRACE(++id);
        const data::Money rate = data::Money::fromVariant(d.scalar(
            QStringLiteral("SELECT ServiceTaxRate FROM Voucher WHERE VoucherID = ?"), {id}));
        EXPECT_EQ(rate.toText(), QLatin1String(o.rate));
        // An order's tax at that rate is the tax stored.
        const data::Money base = data::Money::fromText(QString::fromLatin1(o.total1)) -
                                 data::Money::fromText(QString::fromLatin1(o.discount));
        if (QLatin1String(o.type) != QLatin1String("Sale") && !base.isZero()) {
            EXPECT_EQ((base * rate / data::Money(100)).rounded(2),
                      data::Money::fromText(QString::fromLatin1(o.tax)));
        }
    }
}

// A file whose rates an earlier upgrade worked out to six decimals (14.494118 where the order
// was booked at 14.5, so that a line added later is taxed a paisa off) gets them to the fewest
// decimals once, whether it lacks the table of steps taken or only its row. Rates of four
// decimals or fewer give back their tax already and stay, as do the rates saved since (the
// options' rate, which the tax does not give back to six decimals), those of orders without a
// base and other documents'. Taken once, the step is not due again.
TEST_F(Upgrade, AFileAlreadyUpgradedGetsItsRecoveredRatesToTheFewestDecimalsOnce)
{
    const struct
    {
        const char *total1, *tax, *stored;
        const char *rate;
    } orders[] = {
        {"85", "12.32", "14.494118", "14.5"},
        {"137.55", "24.76", "18.000727", "18"},
        {"205.5", "29.8", "14.501217", "14.5"},
        {"4", "0.49", "12.25", "12.25"},       // gives 0.49 back, as 12.3 would
        {"85", "12.32", "14.5", "14.5"},       // saved since at the options' 14.5
        {"85", "10.63", "12.5", "12.5"},       // saved since at 12.5
        {"85", "12.32", "14.4941", "14.4941"}, // not the first recovery's figure
        {"123456.78", "1", "0.00081", "0.00081"},
        {"0", "0", "12.5", "12.5"},
    };
    const struct
    {
        const char *name;
        const char *taken; // the file as an earlier version left it
    } files[] = {{"without the table of steps", "DROP TABLE UpgradeSteps"},
                 {"without its row", "DELETE FROM UpgradeSteps"}};
    int number = 1;
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        DataPath = app.path(QStringLiteral("Data %1").arg(++number));
        app.copyTemplateTo(DataPath);
        ASSERT_TRUE(OpenCompanyDatabase());
        db::Database &d = CompanyDb();
        EXPECT_FALSE(upgradeIsDue(d));
        d.executeScript(QLatin1String(f.taken));
        qint64 id = 0;
        for (const auto &o : orders)
            d.execute(
                QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Total1, ON2, "
                               "ServiceTaxRate) VALUES (?, 'Order Form', ?, ?, ?)"),
                {++id, QString::fromLatin1(o.total1).toDouble(),
                 QString::fromLatin1(o.tax).toDouble(), QString::fromLatin1(o.stored).toDouble()});
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Total1, ON2, "
                                 "ServiceTaxRate) VALUES (99, 'Sale', 85, 12.32, 0)"));
        EXPECT_TRUE(upgradeIsDue(d));
        ASSERT_FALSE(upgradeCompanyDatabase(d, nullptr).has_value());
        const auto rateOf = [&d](qint64 voucher) {
            return data::Money::fromVariant(
                       d.scalar(QStringLiteral("SELECT ServiceTaxRate FROM Voucher WHERE "
                                               "VoucherID = ?"),
                                {voucher}))
                .toText();
        };
        id = 0;
        for (const auto &o : orders) {
            SCOPED_TRACE(o.stored);
            EXPECT_EQ(rateOf(++id), QLatin1String(o.rate));
        }
        EXPECT_EQ(rateOf(99), QStringLiteral("0"));
        EXPECT_FALSE(upgradeIsDue(d));
        // Once: a rate put back is left as it stands.
        d.execute(
            QStringLiteral("UPDATE Voucher SET ServiceTaxRate = 14.494118 WHERE VoucherID = 1"));
        ASSERT_FALSE(upgradeCompanyDatabase(d, nullptr).has_value());
        EXPECT_EQ(rateOf(1), QStringLiteral("14.494118"));
        EXPECT_EQ(d.integrityCheck(), QStringLiteral("ok"));
    }
}

// The job rows of the form that keeps a taxable value, in orders without a bill, get taxable
// values that make a bill of each garment line ask for the line's amount the order charged: each
// row its stored net less its tax, whatever mode it was booked in, and the paise the line still
// misses one to a row. A line that bills its amount already, an order with a bill or with pieces
// handed over, and another form's rows keep theirs. Taken once.
TEST_F(Upgrade, OrdersWithoutABillGetTaxableValuesThatBillWhatTheirLinesCharged)
{
    struct Row
    {
        const char *taxable, *net, *tax, *sgst, *cgst, *additional;
        const char *filled;
    };
    const struct
    {
        const char *what;
        const char *type, *form; // TransactionType, OT3
        const char *charged;     // the line's BasicAmount
        QList<Row> rows;
        const char *kept; // "bill": a bill of it; "whole": handed over whole; "pieces": on a bill
    } orders[] = {
        {"tax on top, filled as if inside the rate",
         "Order Form",
         "Y",
         "318.60",
         {{"228.81", "318.6", "48.6", "24.3", "24.3", "0", "270"}},
         ""},
        {"tax inside, the taxable a paisa off",
         "Order Form",
         "Y",
         "100.01",
         {{"84.74", "100", "15.25", "7.63", "7.63", "0", "84.75"}},
         ""},
        {"tax inside, a line charging its rows' nets",
         "Order Form",
         "Y",
         "100",
         {{"84.75", "100", "15.25", "7.63", "7.63", "0", "84.74"}},
         ""},
        {"unrounded figures with additional tax",
         "Order Form",
         "Y",
         "118.99",
         {{"0", "118.994", "18.9937", "9.1234", "9.1234", "0.7469", "100"}},
         ""},
        {"the paisa a line misses, to its first row of money",
         "Order Form",
         "Y",
         "159",
         {{"0", "0", "0", "0", "0", "0", "0"},
          {"50", "59", "9", "4.5", "4.5", "0", "49.99"},
          {"84.75", "100", "15.25", "7.63", "7.63", "0", "84.75"}},
         ""},
        {"a line billing its amount already",
         "Order Form",
         "Y",
         "318.60",
         {{"270.004", "318.6", "48.6", "24.3", "24.3", "0", "270.004"}},
         ""},
        {"the second book",
         "My Order",
         "Y",
         "270",
         {{"228.81", "270", "0", "0", "0", "0", "270"}},
         ""},
        {"a line no paise per row bring to its amount",
         "Order Form",
         "Y",
         "500",
         {{"228.81", "318.6", "48.6", "24.3", "24.3", "0", "270"}},
         ""},
        {"an order with a bill",
         "Order Form",
         "Y",
         "318.60",
         {{"228.81", "318.6", "48.6", "24.3", "24.3", "0", "228.81"}},
         "bill"},
        {"an order with pieces on a bill",
         "Order Form",
         "Y",
         "318.60",
         {{"228.81", "318.6", "48.6", "24.3", "24.3", "0", "228.81"}},
         "pieces"},
        {"an order with a line handed over whole",
         "Order Form",
         "Y",
         "318.60",
         {{"228.81", "318.6", "48.6", "24.3", "24.3", "0", "228.81"}},
         "whole"},
        {"the form taxing the gross value",
         "Order Form",
         "N",
         "318.60",
         {{"228.81", "318.6", "48.6", "24.3", "24.3", "0", "228.81"}},
         ""},
    };
    db::Database &d = CompanyDb();
    qint64 id = 0;
    for (const auto &o : orders) {
        ++id;
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, OT2, OT3) "
                                 "VALUES (?, ?, 'GST', ?)"),
                  {id, QLatin1String(o.type), QLatin1String(o.form)});
        const QString kept = QLatin1String(o.kept);
        d.execute(
            QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, Qty, "
                           "BasicAmount, ON15, Status) VALUES (?, ?, 2, ?, ?, ?)"),
            {id, id, QString::fromLatin1(o.charged).toDouble(),
             kept == QLatin1String("pieces") ? 1 : 0,
             kept == QLatin1String("whole") ? QStringLiteral("Delivered") : QStringLiteral("Due")});
        if (kept == QLatin1String("bill"))
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, ON2) "
                                     "VALUES (?, 'Sale', ?)"),
                      {1000 + id, id});
        for (const Row &r : o.rows)
            d.execute(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID, ON13, ON2, "
                                     "ON1, ON4, ON6, ON8, ON10) VALUES (?, ?, ?, ?, ?, ?, ?, 0, "
                                     "?)"),
                      {id, id, QString::fromLatin1(r.taxable).toDouble(),
                       QString::fromLatin1(r.net).toDouble(), QString::fromLatin1(r.tax).toDouble(),
                       QString::fromLatin1(r.sgst).toDouble(),
                       QString::fromLatin1(r.cgst).toDouble(),
                       QString::fromLatin1(r.additional).toDouble()});
    }
    d.execute(QStringLiteral("DELETE FROM UpgradeSteps WHERE Step = 'JobTaxableAsCharged'"));
    ASSERT_TRUE(upgradeIsDue(d));
    ASSERT_FALSE(upgradeCompanyDatabase(d, nullptr).has_value());
    EXPECT_FALSE(upgradeIsDue(d));
    const auto taxableValues = [&d](qint64 order) {
        QStringList values;
        const db::Recordset rs = d.query(
            QStringLiteral("SELECT ON13 FROM Details WHERE VoucherID = ? ORDER BY rowid"), {order});
        for (int r = 0; r < rs.recordCount(); ++r)
            values << data::Money::fromVariant(rs.row(r).at(0)).toText();
        return values;
    };
    id = 0;
    for (const auto &o : orders) {
        SCOPED_TRACE(o.what);
        QStringList filled;
        for (const Row &r : o.rows)
            filled << QLatin1String(r.filled);
        EXPECT_EQ(taxableValues(++id), filled);
    }
    // Once: a row put back is left as it stands.
    d.execute(QStringLiteral("UPDATE Details SET ON13 = 228.81 WHERE VoucherID = 1"));
    ASSERT_FALSE(upgradeCompanyDatabase(d, nullptr).has_value());
    EXPECT_EQ(taxableValues(1), QStringList{QStringLiteral("228.81")});
}

// Orders with a bill get the taxable values their bill stored on its tax row, whatever the
// option says now: with the tax inside the rate or on top, as their bill tells, on a file that
// never took a fill, and again on one whose first fill read the option. A bill whose code was
// given again since tells nothing, and the option decides as it did; an order whose rows no
// way of the grid brings to its bill (saved again since) keeps them.
TEST_F(Upgrade, OrdersWithABillGetTheTaxableValuesTheirBillStored)
{
    // Two shirts at 150 with 10 % off at 9 % + 9 %: 270 on top, 228.81 with the tax inside.
    const struct
    {
        const char *what;
        bool inside;        // the option at the upgrade
        const char *stored; // the row's taxable value before it (empty: none)
        const char *price;  // the row's rate as it stands
        const char *code;   // the bill's tax row's code
        const char *billed; // the bill's tax row's taxable value
        const char *filled; // the row's taxable value after it
    } orders[] = {
        {"booked inside, on top now", false, "", "150", "998712", "228.81", "228.81"},
        {"booked on top, inside now", true, "", "150", "998712", "270", "270"},
        {"the bill's code given again since", true, "", "150", "999999", "270", "228.81"},
        {"the first fill, inside, of an order on top", true, "228.81", "150", "998712", "270",
         "270"},
        {"the first fill, on top, of an order inside", false, "270", "150", "998712", "228.81",
         "228.81"},
        {"saved again since its bill", false, "360", "200", "998712", "228.81", "360"},
    };
    db::Database &d = CompanyDb();
    for (const auto &o : orders) {
        SCOPED_TRACE(o.what);
        const data::Money value =
            data::Money(2) * data::Money::fromText(QString::fromLatin1(o.price));
        d.executeScript(QStringLiteral(
            "INSERT INTO Voucher (VoucherID, TransactionType, OT2, OT3) VALUES (1, 'Order Form', "
            "'GST', 'Y'); INSERT INTO \"Transaction\" (TransactionID, VoucherID, Qty) VALUES (1, "
            "1, 2); INSERT INTO Voucher (VoucherID, TransactionType, ON2) VALUES (2, 'Sale', 1); "
            "INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, Pieces, PiecesBefore) "
            "VALUES (2, 1, 1, 2, 0);"));
        d.execute(QStringLiteral(
                      "INSERT INTO Details (VoucherID, TransactionID, OT3, ON3, ON5, ON7, ON9, "
                      "Qty1, Price, Amount, ON11, ON12, ON13) VALUES (1, 1, '998712', 9, 9, "
                      "0, 0, 2, ?, ?, 10, ?, ?)"),
                  {QLatin1String(o.price), value.toDouble(), (value / data::Money(10)).toDouble(),
                   *o.stored ? QVariant(QLatin1String(o.stored)) : QVariant()});
        d.execute(QStringLiteral("INSERT INTO VAT (VoucherID, TransactionType, HSNCode, "
                                 "SGSTPercentage, CGSTPercentage, IGSTPercentage, "
                                 "AdditionalTaxPercentage, TaxableAmt) VALUES (2, 'Sale', ?, 9, "
                                 "9, 0, 0, ?)"),
                  {QLatin1String(o.code), QLatin1String(o.billed)});
        d.execute(QStringLiteral("UPDATE Options SET ON10 = ?"), {o.inside ? 1 : 0});
        // A row stored with a value took the first fill; one without took neither.
        d.execute(*o.stored ? QStringLiteral("DELETE FROM UpgradeSteps WHERE Step = "
                                             "'JobTaxableAsBilled'")
                            : QStringLiteral("DELETE FROM UpgradeSteps WHERE Step IN "
                                             "('JobTaxableValues', 'JobTaxableAsBilled')"));
        ASSERT_FALSE(upgradeCompanyDatabase(d, nullptr).has_value());
        EXPECT_EQ(
            data::Money::fromVariant(d.scalar(QStringLiteral("SELECT ON13 FROM Details"))).toText(),
            QLatin1String(o.filled));
        d.executeScript(QStringLiteral(
            "DELETE FROM Voucher; DELETE FROM \"Transaction\"; DELETE FROM Details; DELETE FROM "
            "BillPieces; DELETE FROM VAT;"));
    }
}

// A file made before the order form's colour and remarks lists were kept apart gets them
// from its garment lines, each text once, and keeps them from then on.
TEST_F(Upgrade, OlderFilesGetTheColourAndRemarksListsOfTheirLines)
{
    db::Database &d = CompanyDb();
    d.executeScript(
        QStringLiteral("DROP TRIGGER tr_LineTexts_Insert; DROP TRIGGER tr_LineTexts_Delete; "
                       "DROP TRIGGER tr_LineTexts_Update; DROP TABLE LineTexts;"));
    d.execute(QStringLiteral(
        "INSERT INTO \"Transaction\" (TransactionID, VoucherID, Colour, Remarks) VALUES "
        "(1, 1, 'Blue', 'Torn'), (2, 1, 'Blue', ''), (3, 2, 'Zoë 🙂', NULL), (4, 2, '', "
        "'Torn'), "
        "(5, 3, NULL, '50% off')"));
    UpgradeCompanyDatabase();
    const auto lists = [&] {
        QStringList texts;
        const db::Recordset rs = d.query(
            QStringLiteral("SELECT Kind || ':' || Text FROM LineTexts WHERE Kind < 2 ORDER BY "
                           "Kind, Text"));
        for (int r = 0; r < rs.recordCount(); ++r)
            texts << rs.row(r).value(0).toString();
        return texts;
    };
    EXPECT_EQ(lists(), (QStringList{"0:Blue", "0:Zoë 🙂", "1:50% off", "1:Torn"}));

    // Kept from then on; a second upgrade changes nothing.
    d.execute(QStringLiteral("DELETE FROM \"Transaction\" WHERE VoucherID = 2"));
    d.execute(
        QStringLiteral("UPDATE \"Transaction\" SET Remarks = 'Stain' WHERE TransactionID = 5"));
    UpgradeCompanyDatabase();
    EXPECT_EQ(lists(), (QStringList{"0:Blue", "1:Stain", "1:Torn"}));

    // The count of the lists' changes moves when a text comes or goes, not when a line only
    // repeats one; a file that has the lists without the count gets it at its upgrade.
    const auto changes = [&] {
        return d.scalar(QStringLiteral("SELECT Lines FROM LineTexts WHERE Kind = 2"));
    };
    const qint64 before = changes().toLongLong();
    d.execute(QStringLiteral(
        "INSERT INTO \"Transaction\" (TransactionID, VoucherID, Colour, Remarks) VALUES "
        "(6, 4, 'Blue', 'Torn')"));
    EXPECT_EQ(changes().toLongLong(), before);
    d.execute(QStringLiteral("UPDATE \"Transaction\" SET Colour = 'Red' WHERE TransactionID = 6"));
    EXPECT_EQ(changes().toLongLong(), before + 1);
    d.execute(QStringLiteral("DELETE FROM \"Transaction\" WHERE TransactionID = 6"));
    EXPECT_EQ(changes().toLongLong(), before + 2);
    d.executeScript(
        QStringLiteral("DROP TRIGGER tr_LineTexts_Came; DROP TRIGGER tr_LineTexts_Went; "
                       "DELETE FROM LineTexts WHERE Kind = 2;"));
    UpgradeCompanyDatabase();
    EXPECT_EQ(changes(), QVariant(0));
    d.execute(QStringLiteral("UPDATE \"Transaction\" SET Colour = 'Red' WHERE TransactionID = 1"));
    EXPECT_EQ(changes(), QVariant(1));
    EXPECT_EQ(lists(), (QStringList{"0:Blue", "0:Red", "1:Stain", "1:Torn"}));
}

// A file without the days of its GST bills (made before them, or where they went missing)
// gets each day's and each year's highest bill from its bills, and one with the days but
// without the years gets the years from its days; both keep them from then on.
TEST_F(Upgrade, OlderFilesGetTheDaysOfTheirGstBills)
{
    db::Database &d = CompanyDb();
    const auto listed = [&](const char *table, const char *key) {
        return d
            .scalar(QStringLiteral("SELECT group_concat(%2 || '=' || Number || ' ' || BillNo, "
                                   "', ') FROM (SELECT * FROM %1 ORDER BY %2)")
                        .arg(QLatin1String(table), QLatin1String(key)))
            .toString();
    };
    const auto days = [&] { return listed("GstBillDays", "Date"); };
    const auto years = [&] { return listed("GstBillYears", "Year"); };
    const struct
    {
        const char *lost;
        const char *drop;
    } files[] = {
        {"the days and the years' triggers",
         "DROP TRIGGER tr_GstBillDays_Came; DROP TRIGGER tr_GstBillDays_Went; DROP TRIGGER "
         "tr_GstBillDays_Changed; DROP TABLE GstBillDays; DELETE FROM GstBillYears;"},
        {"the days and the years",
         "DROP TRIGGER tr_GstBillDays_Came; DROP TRIGGER tr_GstBillDays_Went; DROP TRIGGER "
         "tr_GstBillDays_Changed; DROP TABLE GstBillDays; DROP TABLE GstBillYears;"},
        {"the years",
         "DROP TRIGGER tr_GstBillYears_Came; DROP TRIGGER tr_GstBillYears_Raised; DROP TRIGGER "
         "tr_GstBillYears_Went; DROP TRIGGER tr_GstBillYears_Changed; DROP TABLE GstBillYears;"},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.lost);
        d.executeScript(QStringLiteral("DELETE FROM Voucher;"));
        d.execute(QStringLiteral(
            "INSERT INTO Voucher (VoucherID, TransactionType, TaxSystem, PurchaseBillNo, Date) "
            "VALUES (1, 'Sale', 'GST', '7', '2024-04-01'), (2, 'Sale', 'GST', 'GST/24-25/90', "
            "'2024-04-01'), (3, 'Sale', 'GST', '12.5', '2024-04-02'), (4, 'Sale', 'GST', NULL, "
            "'2024-04-03'), (5, 'Sale', 'GST', '', '2024-04-04'), (6, 'Receipt', 'GST', '99', "
            "'2024-04-04'), (7, 'Sale', 'VAT', '99', '2024-04-04'), (8, 'Sale', 'GST', '5', "
            "NULL), (9, 'Sale', 'GST', '2', '2025-01-02')"));
        d.executeScript(QString::fromLatin1(file.drop));
        EXPECT_TRUE(upgradeIsDue(d));
        UpgradeCompanyDatabase();
        EXPECT_EQ(days(), "2024-04-01=7.0 7, 2024-04-02=12.5 12.5, 2024-04-04=0.0 , "
                          "2025-01-02=2.0 2");
        EXPECT_EQ(years(), "2024=12.5 12.5, 2025=2.0 2");

        // Kept from then on; a second upgrade changes nothing.
        d.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID IN (1, 3)"));
        d.execute(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = '3' WHERE VoucherID = 4"));
        d.execute(QStringLiteral("UPDATE Voucher SET Date = '2025-01-03' WHERE VoucherID = 2"));
        EXPECT_FALSE(upgradeIsDue(d));
        UpgradeCompanyDatabase();
        EXPECT_EQ(days(), "2024-04-03=3.0 3, 2024-04-04=0.0 , 2025-01-02=2.0 2, "
                          "2025-01-03=0.0 GST/24-25/90");
        EXPECT_EQ(years(), "2024=3.0 3, 2025=2.0 2");
    }
}

// A file made before the counter's lists were kept apart gets them from its documents: the
// orders of either book with a line still to hand over (not one handed over whole, nor lines
// without their order) with each book's count, each book's receipt remarks with the postings that
// carry them, and the customers' count of changes with the customers each touched; their triggers
// keep them from then on.
TEST_F(Upgrade, OlderFilesGetTheirOpenOrdersRemarksAndCustomersCount)
{
    db::Database &d = CompanyDb();
    d.execute(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, Date, VchNo) VALUES "
        "(1, 'Order Form', '2024-06-02', '7'), (2, 'Order Form', '2024-06-01', '8'), "
        "(3, 'My Order Form', '2024-06-01', '1'), (4, 'Order Form', '2024-06-03', '9'), "
        "(5, 'Receipt', '2024-06-04', '1'), (6, 'My Receipt', '2024-06-04', '1'), "
        "(7, 'Sale', '2024-06-04', '1')"));
    d.execute(QStringLiteral(
        "INSERT INTO \"Transaction\" (TransactionID, VoucherID, Qty, ON15, ON16, ON17, Status) "
        "VALUES (1, 1, 2, 1, 0, 0, NULL), (2, 1, 1, 1, 0, 0, NULL), (3, 2, 1, 1, 0, 0, NULL), "
        "(4, 3, 3, 0, 3, 1, NULL), (5, 4, 1, 0, 0, 0, 'Delivered'), (6, 99, 1, 0, 0, 0, NULL)"));
    d.execute(QStringLiteral(
        "INSERT INTO Tran (VoucherID, TranType, ShortNarration, ON1) VALUES (5, 'Receipt', "
        "'Cash', 1), (5, 'Receipt', 'Cash', 2), (5, 'Receipt', '', 3), (5, 'Receipt', NULL, 4), "
        "(6, 'My Receipt', 'UPI', 1), (7, 'Sale', 'At the door', 1)"));
    for (const char *table : {"OpenOrders", "OpenOrderCounts", "ReceiptRemarks", "ListChanges",
                              "ListChangedAccounts"}) {
        const db::Recordset triggers = d.query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"),
            {QStringLiteral("tr_%1_%").arg(QLatin1String(table))});
        for (int r = 0; r < triggers.recordCount(); ++r)
            d.execute(QStringLiteral("DROP TRIGGER %1")
                          .arg(db::quoteName(triggers.at(r, QStringLiteral("name")).toString())));
        d.execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    }
    EXPECT_TRUE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    const auto rows = [&](const char *select) {
        return d
            .scalar(
                QStringLiteral("SELECT group_concat(r, ', ') FROM (%1)").arg(QLatin1String(select)))
            .toString();
    };
    const char *open = "SELECT VoucherID || ' ' || TransactionType || ' ' || Date || ' ' || VchNo "
                       "AS r FROM OpenOrders ORDER BY VoucherID";
    const char *remarks = "SELECT TranType || ':' || Remark || '=' || Postings AS r FROM "
                          "ReceiptRemarks WHERE TranType <> '' ORDER BY TranType, Remark";
    const auto remarksChanged = [&] {
        return d
            .scalar(QStringLiteral("SELECT Postings FROM ReceiptRemarks WHERE TranType = '' "
                                   "AND Remark = ''"))
            .toLongLong();
    };
    const char *counts = "SELECT TransactionType || '=' || Orders AS r FROM OpenOrderCounts "
                         "WHERE Orders <> 0 ORDER BY TransactionType";
    EXPECT_EQ(rows(open), "1 Order Form 2024-06-02 7, 3 My Order Form 2024-06-01 1");
    EXPECT_EQ(rows(counts), "My Order Form=1, Order Form=1");
    EXPECT_EQ(rows(remarks), "My Receipt:UPI=1, Receipt:Cash=2");
    const qint64 remarksRead = remarksChanged();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT Changes FROM ListChanges WHERE List = 'Account'")),
              QVariant(0));

    // Kept from then on; a second upgrade changes nothing.
    d.execute(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 0 WHERE TransactionID = 3"));
    d.execute(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 2 WHERE TransactionID = 1"));
    d.execute(QStringLiteral("DELETE FROM Tran WHERE ShortNarration = 'UPI'"));
    d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (1, 'ASHA')"));
    EXPECT_FALSE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    EXPECT_EQ(rows(open), "2 Order Form 2024-06-01 8, 3 My Order Form 2024-06-01 1");
    EXPECT_EQ(rows(counts), "My Order Form=1, Order Form=1");
    EXPECT_EQ(rows(remarks), "Receipt:Cash=2");
    EXPECT_GT(remarksChanged(), remarksRead);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT Changes FROM ListChanges WHERE List = 'Account'")),
              QVariant(1));
    EXPECT_EQ(rows("SELECT Changes || ':' || AccountID AS r FROM ListChangedAccounts"), "1:1");
}

// A file whose open orders were kept before they carried their customers, and whose list of
// changes did not count the receipts' narrations, gets both: each open order's customer and
// stored name from its order, and the narrations' count; the triggers keep them from then on.
TEST_F(Upgrade, OlderOpenOrdersGetTheirCustomersAndTheNarrationsACount)
{
    db::Database &d = CompanyDb();
    d.execute(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, Date, VchNo, AccountID, AccountName) "
        "VALUES (1, 'Order Form', '2024-06-02', '7', 11, 'ASHA'), (2, 'Order Form', "
        "'2024-06-01', '8', 12, 'RAVI')"));
    d.execute(QStringLiteral(
        "INSERT INTO \"Transaction\" (TransactionID, VoucherID, Qty, ON15, ON16, ON17, Status) "
        "VALUES (1, 1, 2, 1, 0, 0, NULL), (2, 2, 1, 0, 0, 0, NULL)"));
    // As such a file stands: the columns, the triggers and the count not there.
    const db::Recordset triggers = d.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND (name LIKE "
                       "'tr_OpenOrders_%' OR name LIKE 'tr_ListChanges_Narration%')"));
    for (int r = 0; r < triggers.recordCount(); ++r)
        d.execute(QStringLiteral("DROP TRIGGER %1")
                      .arg(db::quoteName(triggers.at(r, QStringLiteral("name")).toString())));
    test::dropColumns(d, QStringLiteral("OpenOrders"),
                      {QStringLiteral("AccountID"), QStringLiteral("AccountName")});
    d.execute(QStringLiteral("DELETE FROM ListChanges WHERE List = 'LongNarration'"));
    EXPECT_TRUE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    EXPECT_FALSE(upgradeIsDue(d));
    const auto open = [&] {
        return d
            .scalar(QStringLiteral(
                "SELECT group_concat(r, ', ') FROM (SELECT VoucherID || ' ' || AccountID || ' ' "
                "|| AccountName AS r FROM OpenOrders ORDER BY VoucherID)"))
            .toString();
    };
    const auto narrationChanges = [&] {
        return d.scalar(QStringLiteral("SELECT Changes FROM ListChanges WHERE List = "
                                       "'LongNarration'"));
    };
    EXPECT_EQ(open(), QStringLiteral("1 11 ASHA, 2 12 RAVI"));
    EXPECT_EQ(narrationChanges(), QVariant(0));

    // Kept from then on.
    d.execute(QStringLiteral("UPDATE Voucher SET AccountID = 13, AccountName = 'MEENA' WHERE "
                             "VoucherID = 2"));
    d.execute(QStringLiteral("UPDATE Voucher SET AccountName = 'ASHA RAO' WHERE VoucherID = 1"));
    d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                             "LongNarration) VALUES (8, 'Receipt', '2024-06-05', 'Evening')"));
    EXPECT_EQ(open(), QStringLiteral("1 11 ASHA RAO, 2 13 MEENA"));
    EXPECT_EQ(narrationChanges(), QVariant(1));
}

// Every key that a new document or master takes as the largest one plus 1, and every number
// and list the counter reads at each receipt and delivery, is read from an index in its order,
// on a new file and on an older file after its upgrade; the indexes that another one now
// covers are gone from both.
TEST_F(Upgrade, KeysNumberedMaxPlusOneAreReadFromAnIndex)
{
    db::Database &d = CompanyDb();
    const char *const reads[] = {
        "SELECT max(VoucherID) FROM Voucher",
        "SELECT max(TransactionID) FROM [Transaction]",
        "SELECT max(JobRateID) FROM JobRate",
        // a receipt's number: the latest of the book, and whether one is taken
        "SELECT t.ON1 FROM Tran t CROSS JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE "
        "t.TranType = 'Receipt' AND IFNULL(t.ON2, 0) = 0 AND v.TransactionType = 'Receipt' AND "
        "IFNULL(v.ON2, 0) = 0 ORDER BY t.ON1 DESC LIMIT 1",
        "SELECT 1 FROM Tran WHERE ON1 = 5 AND TranType = 'Receipt'",
        "SELECT CAST(VchNo AS REAL) FROM Voucher WHERE TransactionType = 'Receipt' ORDER BY "
        "CAST(VchNo AS REAL) DESC LIMIT 1",
        // a saved receipt's remarks, by its key
        "SELECT ShortNarration FROM Tran WHERE VoucherID = 5 AND +TranType = 'Receipt' AND "
        "+ShortNarration > ''",
        // a book's remarks, and the next narration after one
        "SELECT Remark FROM ReceiptRemarks WHERE TranType = 'Receipt' ORDER BY Remark",
        "SELECT LongNarration FROM Voucher WHERE TransactionType = 'Receipt' AND LongNarration > "
        "'a' ORDER BY LongNarration LIMIT 1",
        // the delivery window's pending orders in the list's order
        "SELECT VoucherID FROM OpenOrders WHERE TransactionType = 'Order Form' ORDER BY Date, "
        "VchNo, VoucherID",
        "SELECT max(VchNo) FROM Voucher WHERE TransactionType = 'Order Form'",
        "SELECT max(AccountID) FROM Account",
        "SELECT max(ItemID) FROM Items",
        "SELECT max(JobID) FROM Job",
        "SELECT max(LoginNo) FROM Login",
        // the receipt repair at every open
        "SELECT * FROM Voucher WHERE TransactionType IN ('Receipt', 'My Receipt') AND "
        "AccountName IS NULL ORDER BY VoucherID",
    };
    const QStringList retired{"ix_Voucher_AccountID", "ix_Tran_AccountID", "ix_Transaction_ItemID",
                              "ix_Tran_TranType_ON1", "ix_Transaction_OpenOrders"};
    const auto check = [&] {
        // A plan alone reads no page: a read first takes up the schema the upgrade wrote on a
        // connection of its own.
        d.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        for (const char *read : reads) {
            SCOPED_TRACE(read);
            const db::Recordset plan =
                d.query(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(read));
            ASSERT_FALSE(plan.isEmpty());
            // read in order from the index, never sorted afterwards
            for (int i = 0; i < plan.recordCount(); ++i) {
                const QString detail = plan.at(i, QStringLiteral("detail")).toString();
                EXPECT_FALSE(detail.startsWith(QLatin1String("SCAN")) ||
                             detail.contains(QLatin1String("TEMP B-TREE")))
                    << detail.toStdString();
            }
        }
        // The receipt windows' customers, every one, in the order the engine sorts their names:
        // read whole from their index, in its order.
        const db::Recordset customers = d.query(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT AccountID, AccountName, City, Mobile1 FROM "
                           "Account ORDER BY AccountName, AccountID"));
        ASSERT_EQ(customers.recordCount(), 1);
        EXPECT_TRUE(customers.at(0, QStringLiteral("detail"))
                        .toString()
                        .endsWith(QLatin1String("USING COVERING INDEX ix_Account_NameList")))
            << customers.at(0, QStringLiteral("detail")).toString().toStdString();
        for (const QString &name : retired)
            EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
                               {name})
                          .toInt(),
                      0)
                << name.toStdString();
    };
    {
        SCOPED_TRACE("new file");
        check();
    }
    // An older file: the key indexes missing, the covered ones still there.
    for (const char *name :
         {"ix_Transaction_TransactionID", "ix_JobRate_JobRateID", "ix_Tran_Receipts_ON1",
          "ix_Tran_ON1_Type", "ix_Tran_Type_Narration", "ix_Voucher_Type_LongNarration",
          "ix_Voucher_Type_VchNoValue", "ix_OpenOrders_List", "ix_Account_NameList",
          "ix_Voucher_TransactionType_VchNo", "ix_Voucher_UnsplitReceipts"})
        d.execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(name)));
    d.execute(QStringLiteral("CREATE INDEX ix_Tran_TranType_ON1 ON Tran (TranType, ON1)"));
    d.execute(QStringLiteral("CREATE INDEX ix_Voucher_AccountID ON Voucher (AccountID)"));
    d.execute(QStringLiteral("CREATE INDEX ix_Tran_AccountID ON Tran (AccountID)"));
    d.execute(QStringLiteral("CREATE INDEX ix_Transaction_ItemID ON [Transaction] (ItemID)"));
    d.execute(QStringLiteral("CREATE INDEX ix_Transaction_OpenOrders ON [Transaction] "
                             "(TransactionType, Date, VchNo, VoucherID) WHERE ON15 < (Qty - ON16 "
                             "+ ON17) AND IFNULL(Status, '') <> 'Delivered'"));
    UpgradeCompanyDatabase();
    SCOPED_TRACE("older file, upgraded");
    check();
}

// An older file gets the marks of the keys deleted from then on, each keyed table's starting at
// its largest key of the day (which keys were deleted before cannot be known), with their
// triggers: the largest key deleted after the upgrade is not given again.
TEST_F(Upgrade, OlderFilesMarkTheirLargestKeys)
{
    db::Database &d = CompanyDb();
    d.executeScript(QStringLiteral("DELETE FROM Users; DELETE FROM Position;"));
    d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (3, 'A'), "
                             "(7, 'B')"));
    d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES "
                             "(40, 'Order Form'), (41, 'Order Form')"));
    d.execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionID) VALUES "
                             "(40, 90), (41, 91)"));
    // a job row whose garment line is gone holds the largest line key
    d.execute(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID) VALUES (41, 95)"));
    d.execute(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID) VALUES (5, 1)"));
    const db::Recordset triggers = d.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'tr_KeyMarks_%'"));
    ASSERT_EQ(triggers.recordCount(), int(keyedTables().size()) + 1);
    QStringList drops{QStringLiteral("DROP TABLE KeyMarks;")};
    for (int r = 0; r < triggers.recordCount(); ++r)
        drops << QStringLiteral("DROP TRIGGER %1;")
                     .arg(triggers.at(r, QStringLiteral("name")).toString());
    d.executeScript(drops.join(QLatin1Char(' ')));
    EXPECT_TRUE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT group_concat(KeyTable || '=' || Highest, ' ') FROM "
                                      "(SELECT * FROM KeyMarks ORDER BY KeyTable)"))
                  .toString(),
              QStringLiteral("Account=7 JobRate=5 Transaction=95 Voucher=41"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                      "AND name LIKE 'tr_KeyMarks_%'"))
                  .toInt(),
              triggers.recordCount());
    EXPECT_FALSE(upgradeIsDue(d));

    d.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 41"));
    d.execute(QStringLiteral("DELETE FROM Account WHERE AccountID = 7"));
    d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (9, 'C')"));
    d.execute(QStringLiteral("DELETE FROM Account WHERE AccountID = 9"));
    EXPECT_EQ(NextId(d, QStringLiteral("Voucher"), QStringLiteral("VoucherID")), 42);
    EXPECT_EQ(NextId(d, QStringLiteral("Account"), QStringLiteral("AccountID")), 10);
    EXPECT_EQ(NextId(d, QStringLiteral("Transaction"), QStringLiteral("TransactionID")), 96);
    EXPECT_EQ(NextId(d, QStringLiteral("Items"), QStringLiteral("ItemID")), 1);
}

TEST_F(Upgrade, IndexesOfAnOlderFileFollowTheLetterFolding)
{
    // Written by the engine's own NOCASE, which orders "Émile" before "ébène".
    const QString file = companyDatabaseFile();
    CloseCompanyDatabase();
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        const QByteArray key = platform::Settings::companyPassword().toUtf8();
        sqlite3_key(raw, key.constData(), int(key.size()));
        EXPECT_EQ(sqlite3_exec(raw,
                               "PRAGMA user_version = 0; DELETE FROM Account; "
                               "INSERT INTO Account (AccountID, AccountName) VALUES "
                               "(1, 'Émile'), (2, 'ébène'), (3, 'CHLOË'), (4, 'Zoë');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    ASSERT_TRUE(OpenCompanyDatabase());
    UpgradeCompanyDatabase();
    db::Database &d = CompanyDb();
    EXPECT_EQ(d.integrityCheck(), QStringLiteral("ok"));
    for (const char *name : {"émile", "ÉBÈNE", "chloë", "ZOË"})
        EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountName = ? "
                                          "COLLATE NOCASE"),
                           {QString::fromUtf8(name)})
                      .toInt(),
                  1)
            << name;
}

namespace {

// Keeps each statement run with its bound values written in, to be planned again.
int keepStatement(unsigned, void *context, void *statement, void *)
{
    auto *statements = static_cast<QStringList *>(context);
    char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    const QString sql = QString::fromUtf8(expanded).simplified();
    sqlite3_free(expanded);
    if (!statements->contains(sql))
        statements->append(sql);
    return 0;
}

} // namespace

// Every statement of opening a company, on a file full of vouchers without a name (sale
// bills, orders) beside one receipt saved for several customers, is planned without reading
// those vouchers: no table of documents is scanned, and the receipt repair searches the index
// made for it, not the index of names (whose Null lists every such voucher). With or without
// the engine's statistics of the data.
TEST_F(Upgrade, OpeningReadsNoVoucherWithoutAName)
{
    for (const bool statistics : {false, true}) {
        SCOPED_TRACE(statistics ? "with statistics" : "without statistics");
        if (statistics)
            app.createCompany(2);
        {
            db::Database &d = CompanyDb();
            db::Transaction tx(d);
            qint64 id = 0;
            for (int i = 0; i < 300; ++i)
                for (const char *type : {"Sale", "Order Form", "Receipt"})
                    d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, "
                                             "Date, AccountName) VALUES (?, ?, ?, ?)"),
                              {++id, QString::fromLatin1(type), QDate(2024, 5, 1 + i % 28),
                               qstrcmp(type, "Receipt") == 0 ? QVariant(QStringLiteral("Asha"))
                                                             : QVariant()});
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) "
                                     "VALUES (?, 'Receipt', '2024-05-02')"),
                      {++id});
            for (int line = 1; line <= 2; ++line)
                d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, "
                                         "AccountID, DC, AccountName, Amount) VALUES (?, "
                                         "'2024-05-02', 'Receipt', ?, ?, 'C', 'Ravi', 10)"),
                          {id, line, line});
            tx.commit();
            if (statistics)
                d.executeScript(QStringLiteral("ANALYZE;"));
        }
        CloseCompanyDatabase();

        openCompany();
        db::Database &d = CompanyDb();
        QStringList statements;
        sqlite3_trace_v2(d.handle(), SQLITE_TRACE_STMT, keepStatement, &statements);
        ASSERT_FALSE(upgradeCompanyDatabase().has_value());
        sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
        EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE AccountName IS "
                                          "NULL AND TransactionType = 'Receipt'"))
                      .toInt(),
                  0);

        static const QRegularExpression read(
            QStringLiteral("^(SELECT|INSERT|UPDATE|DELETE|WITH)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression scan(QStringLiteral("^SCAN TABLE (\\w+)"));
        static const QStringList documents{"Voucher", "Tran",       "Transaction", "Details",
                                           "VAT",     "BillPieces", "Account"};
        bool repairIndexed = false;
        for (const QString &sql : std::as_const(statements)) {
            if (!read.match(sql).hasMatch())
                continue;
            SCOPED_TRACE(sql.toStdString());
            // A probe for a column reads no row.
            const bool probe = sql.endsWith(QLatin1String("LIMIT 0"));
            const db::Recordset plan = d.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            for (int i = 0; i < plan.recordCount(); ++i) {
                const QString step = plan.at(i, QStringLiteral("detail")).toString();
                const QRegularExpressionMatch scanned = scan.match(step);
                EXPECT_FALSE(!probe && scanned.hasMatch() &&
                             documents.contains(scanned.captured(1)))
                    << step.toStdString();
                EXPECT_FALSE(step.contains(QLatin1String("ix_Voucher_AccountName")))
                    << step.toStdString();
                repairIndexed |= step.contains(QLatin1String("ix_Voucher_UnsplitReceipts"));
            }
        }
        EXPECT_TRUE(repairIndexed);
        CloseCompanyDatabase();
    }
}

// An older file tells the bar of its upgrade one step for each step it needs (one for each
// index built and one for their commit; the indexes of a table made by the upgrade come with
// that table's step), each further than the last, up to the end; a step that cannot tell how
// far it has come (one statement, the indexes' commit) says so first, so the bar moves without
// a figure meanwhile. The file is then up to date, and the next upgrade, like that of a new
// file, tells nothing.
TEST_F(Upgrade, AnOlderFileTellsItsStepsUpToTheEnd)
{
    const auto unfolded = [](db::Database &d) {
        d.executeScript(QStringLiteral("PRAGMA user_version = 0;"));
    };
    const auto receiptOfTwo = [](db::Database &d) {
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) "
                                 "VALUES (900, 'Receipt', '2024-05-02')"));
        for (int line = 1; line <= 2; ++line)
            d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, "
                                     "AccountID, DC, AccountName, Amount) VALUES (900, "
                                     "'2024-05-02', 'Receipt', ?, ?, 'C', 'Ravi', 10)"),
                      {line, line});
    };
    const auto companyColumns = [](db::Database &d) {
        test::dropColumns(d, QStringLiteral("Company"), {"State", "ON6"});
    };
    const auto keptLists = [](db::Database &d) {
        QStringList drops;
        const db::Recordset triggers = d.query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND (name "
                           "LIKE 'tr_LineTexts_%' OR name LIKE 'tr_VatClassDue_%' OR name LIKE "
                           "'tr_BillPieces_%')"));
        for (int r = 0; r < triggers.recordCount(); ++r)
            drops << QStringLiteral("DROP TRIGGER %1;")
                         .arg(triggers.at(r, QStringLiteral("name")).toString());
        d.executeScript(drops.join(QLatin1Char(' ')) +
                        QStringLiteral(" DROP TABLE LineTexts; DROP TABLE VatClassDue; DROP "
                                       "TABLE BillPieces;"));
    };
    const auto threeIndexes = [](db::Database &d) {
        d.executeScript(QStringLiteral("DROP INDEX ix_VAT_EntryDate; DROP INDEX ix_Voucher_Date; "
                                       "DROP INDEX ix_Tran_ON2;"));
    };
    const struct
    {
        const char *name;
        std::function<void(db::Database &)> age;
        const char *told; // the figures and busy steps told after the start
    } cases[] = {
        {"a new file from the template", [](db::Database &) {}, ""},
        {"letters not folded", unfolded, "busy 1"},
        {"a receipt of two customers", receiptOfTwo, "busy 1"},
        {"two groups of company columns", companyColumns, "busy 1 busy 2"},
        {"without the kept lists", keptLists, "busy 1 busy 2 busy 3"},
        {"without three indexes", threeIndexes, "1 2 3 busy 4"},
        {"all of these",
         [&](db::Database &d) {
             unfolded(d);
             receiptOfTwo(d);
             companyColumns(d);
             keptLists(d);
             threeIndexes(d);
         },
         "busy 1 busy 2 busy 3 busy 4 busy 5 busy 6 busy 7 8 9 10 busy 11"},
    };
    int number = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataPath = app.path(QStringLiteral("Data %1").arg(++number));
        app.copyTemplateTo(DataPath);
        ASSERT_TRUE(OpenCompanyDatabase());
        db::Database &d = CompanyDb();
        c.age(d);
        const QStringList told =
            QString::fromLatin1(c.told).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(upgradeIsDue(d), !told.isEmpty());
        test::RecordedProgress progress;
        ASSERT_FALSE(upgradeCompanyDatabase(d, &progress).has_value());
        if (told.isEmpty()) {
            EXPECT_TRUE(progress.captions.isEmpty());
            EXPECT_TRUE(progress.told.isEmpty());
        } else {
            EXPECT_EQ(progress.captions,
                      QStringList{QStringLiteral("Upgrading the company file...")});
            EXPECT_EQ(progress.steps, told.last().toLongLong());
            EXPECT_TRUE(progress.reachedTheEnd()) << progress.advances.size();
            EXPECT_EQ(progress.told, told);
        }
        EXPECT_FALSE(upgradeIsDue(d));
        test::RecordedProgress again;
        ASSERT_FALSE(upgradeCompanyDatabase(d, &again).has_value());
        EXPECT_TRUE(again.captions.isEmpty() && again.told.isEmpty());
        EXPECT_EQ(d.integrityCheck(), QStringLiteral("ok"));
    }
}

// A program opening the company file handed to it: told "open", it upgrades the file as the
// program does at opening and says how that went.
TEST(UpgradeOpener, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by Upgrade.ProgramsOpeningAnOlderFileAtOnceAllOpenIt";
    test::SelfProcess::say(QStringLiteral("ready"));
    if (test::SelfProcess::listen() == QLatin1String("open")) {
        try {
            const std::optional<db::DbError> failure = upgradeCompanyDatabase(CompanyDb(), nullptr);
            test::SelfProcess::say(QStringLiteral("opened"),
                                   failure ? failure->description() : QStringLiteral("ok"));
        } catch (const db::DbError &e) {
            test::SelfProcess::say(QStringLiteral("opened"), e.description());
        }
    }
    CloseAllDatabases();
}

// Three programs open a file from before every step of the upgrade at the same moment (the
// first morning after an update): each opens it, and each step is taken once.
TEST_F(Upgrade, ProgramsOpeningAnOlderFileAtOnceAllOpenIt)
{
    db::Database &aging = CompanyDb();
    const QStringList template_ = test::schemaColumns(aging);
    for (const GroupCase &g : groups())
        test::dropColumns(aging, g.table, g.columns);
    QStringList drops;
    for (const char *table :
         {"KeyMarks", "LineTexts", "ListChanges", "ListChangedAccounts", "OpenOrders",
          "OpenOrderCounts", "ReceiptRemarks", "VatClassDue", "GstBillYears", "GstBillDays",
          "BillPieces", "BillShares", "UpgradeSteps"}) {
        const db::Recordset triggers = aging.query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"),
            {QStringLiteral("tr_%1_%").arg(QLatin1String(table))});
        for (int r = 0; r < triggers.recordCount(); ++r)
            drops << QStringLiteral("DROP TRIGGER %1;")
                         .arg(triggers.at(r, QStringLiteral("name")).toString());
        drops << QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QLatin1String(table));
    }
    aging.executeScript(
        drops.join(QLatin1Char(' ')) +
        QStringLiteral(
            " DROP INDEX IF EXISTS ix_Tran_ON2; DROP INDEX IF EXISTS ix_Tran_Type_Narration; "
            "PRAGMA user_version = 0;"));
    // A receipt of two customers, as an older program stored it.
    aging.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) VALUES "
                                 "(900, 'Receipt', '2024-05-02')"));
    for (int line = 1; line <= 2; ++line)
        aging.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, "
                                     "AccountID, DC, AccountName, Amount, ShortNarration) VALUES "
                                     "(900, '2024-05-02', 'Receipt', ?, ?, 'C', 'Ravi', 10, "
                                     "'cash')"),
                      {line, line});
    ASSERT_TRUE(upgradeIsDue(aging));
    CloseCompanyDatabase();

    const auto environment = test::SelfProcess::companyEnvironment(app.folder(), DataPath);
    std::vector<std::unique_ptr<test::SelfProcess>> programs;
    for (int i = 0; i < 3; ++i)
        programs.push_back(
            std::make_unique<test::SelfProcess>(QStringLiteral("UpgradeOpener.Run"), environment));
    for (const auto &program : programs)
        program->waitFor(QStringLiteral("ready"));
    for (const auto &program : programs)
        program->send(QStringLiteral("open"));
    for (const auto &program : programs)
        EXPECT_EQ(program->waitFor(QStringLiteral("opened")), QStringLiteral("ok"));
    for (const auto &program : programs)
        EXPECT_TRUE(program->finish());

    ASSERT_TRUE(OpenCompanyDatabase());
    db::Database &d = CompanyDb();
    EXPECT_FALSE(upgradeIsDue(d));
    EXPECT_EQ(test::schemaColumns(d), template_);
    const auto repeated = [&d](const QString &sql) {
        return d.scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(sql)).toInt();
    };
    EXPECT_EQ(repeated(QStringLiteral("SELECT Step FROM UpgradeSteps GROUP BY Step HAVING "
                                      "count(*) > 1")),
              0);
    EXPECT_EQ(repeated(QStringLiteral("SELECT KeyTable FROM KeyMarks GROUP BY KeyTable HAVING "
                                      "count(*) > 1")),
              0);
    EXPECT_EQ(repeated(QStringLiteral("SELECT 1 FROM ReceiptRemarks WHERE TranType = '' AND "
                                      "Remark = ''")),
              1);
    EXPECT_EQ(repeated(QStringLiteral("SELECT 1 FROM ReceiptRemarks WHERE Remark = 'cash'")), 1);
    EXPECT_EQ(repeated(QStringLiteral("SELECT 1 FROM ListChanges WHERE List = 'Account'")), 1);
    EXPECT_EQ(repeated(QStringLiteral("SELECT 1 FROM LineTexts WHERE Kind = 2")), 1);
    // The receipt of two customers was split once: a voucher for each.
    EXPECT_EQ(repeated(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = 'Receipt'")),
              2);
}
