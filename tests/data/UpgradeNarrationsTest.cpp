#include "data/Databases.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

class UpgradeNarrations : public ::testing::Test
{
protected:
    void SetUp() override { app.createCompany(); }

    // The kept narrations, and the same worked out from the vouchers as they stand.
    QString kept()
    {
        return rows("SELECT TransactionType || ':' || Narration || '=' || Vouchers AS r FROM "
                    "ReceiptNarrations ORDER BY TransactionType, Narration");
    }
    QString ofTheVouchers()
    {
        return rows("SELECT TransactionType || ':' || LongNarration || '=' || count(*) AS r FROM "
                    "Voucher WHERE TransactionType IN ('Receipt', 'My Receipt') AND "
                    "LongNarration > '' GROUP BY TransactionType, LongNarration ORDER BY "
                    "TransactionType, LongNarration");
    }
    QString rows(const char *select)
    {
        return CompanyDb()
            .scalar(
                QStringLiteral("SELECT group_concat(r, ', ') FROM (%1)").arg(QLatin1String(select)))
            .toString();
    }

    test::TestApp app;
};

// A file made before the receipts' narrations were kept apart gets them, counted from its
// vouchers of both books (orders, empty and missing narrations left out); the triggers keep them
// from then on as vouchers come, change book or narration, and go; a second upgrade changes
// nothing.
TEST_F(UpgradeNarrations, OlderFilesGetTheNarrationsOfTheirReceiptsKept)
{
    db::Database &d = CompanyDb();
    d.execute(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, LongNarration) VALUES "
        "(1, 'Receipt', 'Counter'), (2, 'Receipt', 'Counter'), (3, 'Receipt', 'Bank''s 100%'), "
        "(4, 'My Receipt', 'Counter'), (5, 'Receipt', ''), (6, 'Receipt', NULL), "
        "(7, 'Order Form', 'Counter'), (8, 'Receipt', 'गुरुवार')"));
    // each names its customer: the repair at every opening splits a receipt that names none
    d.execute(QStringLiteral("UPDATE Voucher SET AccountName = 'Asha'"));
    for (const char *trigger :
         {"tr_ReceiptNarrations_Came", "tr_ReceiptNarrations_Went", "tr_ReceiptNarrations_Changed"})
        d.execute(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)));
    d.execute(QStringLiteral("DROP TABLE ReceiptNarrations"));
    EXPECT_TRUE(upgradeIsDue(d));
    UpgradeCompanyDatabase();
    EXPECT_FALSE(upgradeIsDue(d));
    EXPECT_EQ(kept(), QStringLiteral("My Receipt:Counter=1, Receipt:Bank's 100%=1, "
                                     "Receipt:Counter=2, Receipt:गुरुवार=1"));
    EXPECT_EQ(kept(), ofTheVouchers());

    const char *const writes[] = {
        "INSERT INTO Voucher (VoucherID, TransactionType, AccountName, LongNarration) VALUES (9, "
        "'Receipt', 'Asha', 'Counter')",
        "UPDATE Voucher SET LongNarration = 'Evening' WHERE VoucherID = 1",
        "UPDATE Voucher SET TransactionType = 'My Receipt' WHERE VoucherID = 3",
        "UPDATE Voucher SET LongNarration = 'Counter' WHERE VoucherID IN (5, 6)",
        "UPDATE Voucher SET TransactionType = 'Receipt' WHERE VoucherID = 7",
        "UPDATE Voucher SET LongNarration = NULL WHERE VoucherID = 8",
        "UPDATE Voucher SET VchNo = '4' WHERE VoucherID = 2",
        "DELETE FROM Voucher WHERE VoucherID IN (3, 4)",
        "DELETE FROM Voucher WHERE TransactionType = 'Receipt' AND LongNarration = 'Counter'",
    };
    for (const char *write : writes) {
        SCOPED_TRACE(write);
        d.execute(QString::fromLatin1(write));
        EXPECT_EQ(kept(), ofTheVouchers());
    }
    EXPECT_EQ(kept(), QStringLiteral("Receipt:Evening=1"));
    UpgradeCompanyDatabase();
    EXPECT_EQ(kept(), QStringLiteral("Receipt:Evening=1"));
}

} // namespace
