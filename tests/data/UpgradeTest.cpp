#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/Settings.h"
#include "support/DialogScript.h"
#include "support/OldDatabase.h"
#include "support/TestApp.h"

#include <QFile>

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
                     "InstalledBy", "InstalledByMobile", "ISDCode", "Country", "CountryIndex"}
             + range("OM", 1, 30) + range("ON", 1, 5)},
        {"company numbers", QStringLiteral("Company"), range("ON", 6, 20)},
        {"payments", QStringLiteral("Voucher"),
         {"CashAmt", "CardAmt", "WalletAmt", "ChequeAmt", "CreditAmt", "CardTransactionNo",
          "WalletTransactionNo", "ChequeNo", "ChequeDate", "BankName", "CardNo", "CardAccountID",
          "WalletAccountID", "BankAccountID", "CardExpiryDate"}},
        {"account", QStringLiteral("Account"), {"OT21", "OT22", "OT23", "PartyType"}},
        {"vat", QStringLiteral("VAT"),
         QStringList{"EntryDate", "HSNCode", "SGSTPercentage", "CGSTPercentage", "IGSTPercentage",
                     "SGSTAmount", "CGSTAmount", "IGSTAmount", "TaxSystem", "TaxPercentage",
                     "TaxAmount", "StateCode", "GSTIN", "AdharCardNo", "TotalAmount",
                     "PurchaseBillNo", "TaxCategory", "AdditionalTaxPercentage", "AdditionalTaxOn",
                     "AdditionalTaxPercentage1", "AdditionalTaxAmount", "VchNo", "ZeroTaxType"}
             + range("OT", 11, 20)},
        {"tag check", QStringLiteral("Barcode"), {"OT5"}},
        {"entry date", QStringLiteral("Voucher"),
         {"EntryDate", "BookletNo", "HSNCode", "SGSTPercentage", "CGSTPercentage",
          "IGSTPercentage", "SGSTAmount", "CGSTAmount", "IGSTAmount", "TaxSystem",
          "TaxPercentage", "TaxAmount", "StateCode", "GSTIN", "AdharCardNo", "TaxCategory",
          "AdditionalTaxPercentage", "AdditionalTaxOn", "AdditionalTaxPercentage1",
          "AdditionalTaxAmount", "ZeroTaxType", "SubType", "VatAmount", "Subtotal",
          "MarginDiscountAmount", "PartyID", "PartyName"}},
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
        d.execute(QStringLiteral("INSERT INTO %1 (VoucherID, Date) VALUES (?, ?)").arg(t), {1, QDate(2024, 4, 1 + i)});
        d.execute(QStringLiteral("INSERT INTO %1 (VoucherID, Date) VALUES (?, ?)").arg(t), {2, QVariant()});
    }
    UpgradeCompanyDatabase();
    for (int i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].toStdString());
        const db::Recordset rs = d.query(
            QStringLiteral("SELECT EntryDate, SubType FROM %1 ORDER BY VoucherID").arg(db::quoteName(tables[i])));
        ASSERT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs.at(0, QStringLiteral("EntryDate")).toString(), QDate(2024, 4, 1 + i).toString(Qt::ISODate));
        EXPECT_TRUE(rs.at(0, QStringLiteral("SubType")).isNull());
        EXPECT_TRUE(rs.at(1, QStringLiteral("EntryDate")).isNull());
    }
}

TEST_F(Upgrade, AHalfUpgradedDatabaseGetsOnlyItsMissingColumns)
{
    // The probe column State is missing but ContactPerson is there.
    test::dropColumns(CompanyDb(), QStringLiteral("Company"), {"State", "GSTNo", "ON3"});
    CompanyDb().execute(QStringLiteral("INSERT INTO Company (ContactPerson) VALUES (?)"), {QStringLiteral("Asha")});
    EXPECT_NO_THROW(UpgradeCompanyDatabase());
    for (const char *c : {"State", "GSTNo", "ON3"})
        EXPECT_TRUE(CompanyDb().hasColumn(QStringLiteral("Company"), QString::fromLatin1(c))) << c;
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT ContactPerson FROM Company")).toString(),
              QStringLiteral("Asha"));
}

TEST_F(Upgrade, TheCompanyListGainsItsEightyOneColumns)
{
    ASSERT_TRUE(OpenCompanyListDatabase());
    const QStringList group = QStringList{"BackupPath"} + range("OT", 1, 20) + range("OM", 1, 20)
                              + range("OD", 1, 20) + range("ON", 1, 20);
    ASSERT_EQ(group.size(), 81);
    CompanyListDb().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"), {QStringLiteral("/shop/data")});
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
    test::dropColumns(CompanyDb(), QStringLiteral("Account"), {"OT21", "OT22", "OT23", "PartyType"});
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
        const db::Recordset rs = d.query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.at(r, QStringLiteral("name")).toString();
        return names;
    };
    const QStringList all = indexes();
    ASSERT_EQ(all.size(), companyIndexStatements().size());
    EXPECT_TRUE(all.contains(QStringLiteral("ix_Tran_Account_Type_Date")));

    // A file made before the indexes existed, whose garment lines even lack ON15: every
    // index its tables allow comes back, the one on the missing column is left out.
    for (const QString &name : all)
        d.execute(QStringLiteral("DROP INDEX %1").arg(db::quoteName(name)));
    test::dropColumns(d, QStringLiteral("Transaction"), {"ON15"});
    UpgradeCompanyDatabase();
    QStringList expected = all;
    expected.removeOne(QStringLiteral("ix_Transaction_Item_Type_Date"));
    expected.removeOne(QStringLiteral("ix_Transaction_ToStore"));
    EXPECT_EQ(indexes(), expected);
}

// Every key that a new document or master takes as the largest one plus 1 is read from an
// index, on a new file and on an older file after its upgrade; the indexes that a longer
// one now covers are gone from both.
TEST_F(Upgrade, KeysNumberedMaxPlusOneAreReadFromAnIndex)
{
    db::Database &d = CompanyDb();
    const char *const reads[] = {
        "SELECT max(VoucherID) FROM Voucher",
        "SELECT max(TransactionID) FROM [Transaction]",
        "SELECT max(JobRateID) FROM JobRate",
        "SELECT max(ON1) FROM Tran WHERE TranType = 'Receipt'",
        "SELECT max(VchNo) FROM Voucher WHERE TransactionType = 'Order Form'",
        "SELECT max(AccountID) FROM Account",
        "SELECT max(ItemID) FROM Items",
        "SELECT max(JobID) FROM Job",
        "SELECT max(LoginNo) FROM Login",
        // the receipt repair at every open
        "SELECT * FROM Voucher WHERE TransactionType IN ('Receipt', 'My Receipt') AND "
        "AccountName IS NULL ORDER BY VoucherID",
    };
    const QStringList retired{"ix_Voucher_AccountID", "ix_Tran_AccountID", "ix_Transaction_ItemID"};
    const auto check = [&] {
        for (const char *read : reads) {
            SCOPED_TRACE(read);
            const db::Recordset plan =
                d.query(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(read));
            ASSERT_FALSE(plan.isEmpty());
            for (int i = 0; i < plan.recordCount(); ++i)
                EXPECT_FALSE(plan.at(i, QStringLiteral("detail"))
                                 .toString()
                                 .startsWith(QLatin1String("SCAN")))
                    << plan.at(i, QStringLiteral("detail")).toString().toStdString();
        }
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
         {"ix_Transaction_TransactionID", "ix_JobRate_JobRateID", "ix_Tran_TranType_ON1",
          "ix_Voucher_TransactionType_VchNo", "ix_Voucher_UnsplitReceipts"})
        d.execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(name)));
    d.execute(QStringLiteral("CREATE INDEX ix_Voucher_AccountID ON Voucher (AccountID)"));
    d.execute(QStringLiteral("CREATE INDEX ix_Tran_AccountID ON Tran (AccountID)"));
    d.execute(QStringLiteral("CREATE INDEX ix_Transaction_ItemID ON [Transaction] (ItemID)"));
    UpgradeCompanyDatabase();
    SCOPED_TRACE("older file, upgraded");
    check();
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
