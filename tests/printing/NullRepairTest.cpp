/*
 * Tests the window that replaces Nulls in chosen columns of the company database. The fixture
 * creates a company and adds rows that mix Nulls to be repaired, Nulls to be left and values that
 * must survive; a click on the button runs the repair, and the tests read the rows back and check
 * the message shown. The repair is expected to be all or nothing, with one message for each run.
 */
#include "data/Databases.h"
#include "data/Globals.h"
#include "printing/frmRemoveNull.h"
#include "support/DialogScript.h"
#include "support/OldDatabase.h"
#include "support/TestApp.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

db::Database &company()
{
    return data::CompanyDb();
}

// Table and column names cannot be bound as parameters, so they are put into the text of the
// query; the id is bound.
QVariant valueOf(const char *table, const char *column, const char *key, int id)
{
    return company().scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QLatin1String(column), QLatin1String(table), QLatin1String(key)),
        {id});
}

} // namespace

class NullRepair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        db::Database &db = company();
        // Orders of an older file: Nulls in the repaired columns and in VchNo.
        db.execute(QStringLiteral(
            "INSERT INTO Voucher (VoucherID, VchNo, PurchaseBillNo, "
            "PurchaseBillDate, CashDetails1, CashDetails2, CashDetails3, "
            "LongNarration) VALUES (9001, NULL, NULL, NULL, 'cash', NULL, NULL, NULL)"));
        // A row with nothing to repair in these columns, to show that existing texts are kept.
        db.execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, PurchaseBillNo, LongNarration) "
                           "VALUES (9002, '17', 'B-7', 'kept')"));
        // Customers: Nulls, the stray "1", and texts that only look like it.
        db.execute(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName, Address, City, "
                           "Address2, State, Phone, ITPAN, TINNo, CSTNo, TDSCategoryID, "
                           "TDSCategoryName, PayeeID, PayeeName, HalfYearlyDR, AnnualDR) VALUES "
                           "(9001, 'Asha', NULL, '1', '01', '10', '1 ', 'Pune', '', NULL, 1, "
                           "NULL, NULL, NULL, NULL, NULL)"));
        // Of the two Nulls here only the one in OT1 is to be repaired; the one in ItemShortName
        // has to stay.
        db.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, OT1) "
                                  "VALUES (9001, 'Saree', NULL, NULL)"));
        db.execute(QStringLiteral(
            "INSERT INTO PurchaseType (PurchaseTypeID, Region) VALUES (9001, NULL)"));
    }

    // Each call uses a new window. A DialogScript has to exist before the call, so that the
    // message the click brings up is recorded.
    void clickRemoveNull()
    {
        frmRemoveNull w;
        QTest::mouseClick(w.cmdRemoveNull, Qt::LeftButton);
    }

    test::TestApp app;
};

TEST_F(NullRepair, BlanksTheListedColumnsAndNothingElse)
{
    test::DialogScript dialogs;
    clickRemoveNull();
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(dialogs.shown[0].icon, ui::Icon::None);

    for (const char *column :
         {"PurchaseBillNo", "PurchaseBillDate", "CashDetails2", "CashDetails3", "LongNarration"}) {
        // Both halves are needed: a Null also turns into an empty string, so the text alone would
        // not tell a repaired column from an untouched one.
        const QVariant v = valueOf("Voucher", column, "VoucherID", 9001);
        EXPECT_TRUE(!v.isNull() && v.toString().isEmpty()) << column;
    }
    EXPECT_EQ(valueOf("Voucher", "CashDetails1", "VoucherID", 9001).toString(),
              QStringLiteral("cash"));
    EXPECT_TRUE(valueOf("Voucher", "VchNo", "VoucherID", 9001).isNull());
    EXPECT_EQ(valueOf("Voucher", "PurchaseBillNo", "VoucherID", 9002).toString(),
              QStringLiteral("B-7"));

    // Nulls become an empty text or 0, depending on the column. The stray 1 is blanked only where
    // it is the whole text, as in City: 01, 10 and 1 followed by a space stay, and so does the
    // number 1 in TDSCategoryID.
    const struct
    {
        const char *column;
        QVariant after;
    } account[] = {
        {"Address", QString("")},
        {"City", QString("")},
        {"Address2", QString("01")},
        {"State", QString("10")},
        {"Phone", QString("1 ")},
        {"ITPAN", QString("Pune")},
        {"TINNo", QString("")},
        {"CSTNo", QString("")},
        {"TDSCategoryID", 1},
        {"TDSCategoryName", QString("")},
        {"PayeeID", 0},
        {"PayeeName", QString("")},
        {"HalfYearlyDR", 0},
        {"AnnualDR", 0},
    };
    for (const auto &c : account) {
        const QVariant v = valueOf("Account", c.column, "AccountID", 9001);
        EXPECT_FALSE(v.isNull()) << c.column;
        // Compared as text, so a number matches whichever numeric type the database returns it in.
        EXPECT_EQ(v.toString(), c.after.toString()) << c.column;
    }
    EXPECT_TRUE(!valueOf("Items", "OT1", "ItemID", 9001).isNull());
    EXPECT_TRUE(valueOf("Items", "ItemShortName", "ItemID", 9001).isNull());
    EXPECT_TRUE(valueOf("PurchaseType", "Region", "PurchaseTypeID", 9001).isNull());

    // A second run finds nothing left and still says OK.
    clickRemoveNull();
    // The same script is still recording, so its count includes the message of the first run.
    EXPECT_EQ(dialogs.count(), 2);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("OK"));
}

TEST_F(NullRepair, AFailureIsReportedAndUndoesTheWholeRepair)
{
    // Without OT1 the pass over Items must fail, which puts the error after other tables have
    // already been changed.
    test::dropColumns(company(), QStringLiteral("Items"), {QStringLiteral("OT1")});
    test::DialogScript dialogs;
    clickRemoveNull();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QLatin1String("Error No. : ")))
        << dialogs.lastText().toStdString();
    EXPECT_NE(dialogs.lastText(), QStringLiteral("OK"));
    // The Voucher and Account passes ran before the failing one: nothing of them stays.
    EXPECT_TRUE(valueOf("Voucher", "PurchaseBillNo", "VoucherID", 9001).isNull());
    // The stray 1 is back as well, so the undoing covers replaced values and not just filled
    // Nulls.
    EXPECT_EQ(valueOf("Account", "City", "AccountID", 9001).toString(), QStringLiteral("1"));
    EXPECT_TRUE(valueOf("Account", "PayeeID", "AccountID", 9001).isNull());
}

TEST_F(NullRepair, WithoutTheCompanyFileNothingRuns)
{
    // The path is changed after SetUp has created the company, so the repair looks in a folder
    // where that file is not found. The single message shows that the run ends there, with no OK
    // after it.
    data::DataPath = app.path(QStringLiteral("Data 7"));
    test::DialogScript dialogs;
    clickRemoveNull();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QLatin1String("Information Message No. : 3024")));
}
