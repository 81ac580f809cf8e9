/*
 * Checks the repair that turns a receipt with its parties on Tran lines into separate receipts,
 * one for each line. The tests write the old rows by SQL, run RepairReceipts and compare both
 * tables afterwards. One test follows the values of each line into its new voucher and shows that
 * a later upgrade changes nothing more. The other makes an insert fail partway, to show that a
 * voucher is repaired completely or left as it was, and that a second run finishes the work.
 */
#include "data/ReceiptRepair.h"
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

class ReceiptRepair : public ::testing::Test
{
protected:
    void SetUp() override { app.createCompany(); }
    void exec(const QString &sql, const db::Params &p = {}) { CompanyDb().execute(sql, p); }

    // A receipt as the combined receipt window saves it: no party on the voucher.
    void combinedReceipt(qint64 id, const QString &type, const QList<QVariantList> &lines)
    {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                            "LongNarration) VALUES (?, ?, ?, ?, ?)"),
             {id, type, QStringLiteral("CR%1").arg(id), QDate(2024, 5, 2), QStringLiteral("all")});
        // Each entry holds ON1, AccountID, AccountName, Amount and ShortNarration in that order.
        // Together with the id, date and type put in front they fill the eight placeholders; DC is
        // a literal in the statement and takes none.
        for (const QVariantList &l : lines)
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, AccountID, DC, "
                                "AccountName, Amount, ShortNarration) VALUES (?, ?, ?, ?, ?, 'C', "
                                "?, ?, ?)"),
                 QVariantList{id, QDate(2024, 5, 3), type} + l);
    }

    // Every row of Voucher and Tran, for before-and-after comparisons.
    QStringList snapshot()
    {
        // Both queries have a fixed order, since two snapshots are compared as lists and a
        // different row order would count as a change.
        QStringList rows;
        for (const char *sql :
             {"SELECT * FROM Voucher ORDER BY VoucherID", "SELECT * FROM Tran ORDER BY rowid"}) {
            const db::Recordset rs = CompanyDb().query(QString::fromLatin1(sql));
            for (int r = 0; r < rs.recordCount(); ++r) {
                // A null gets a text of its own, otherwise a change from null to empty text would
                // go unnoticed.
                QStringList cells;
                for (const QVariant &v : rs.row(r))
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                rows << cells.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    test::TestApp app;
};

} // namespace

TEST_F(ReceiptRepair, ACombinedReceiptBecomesOneReceiptPerLineOnce)
{
    // This receipt has its party on the voucher and no Tran line, so the repair must leave it
    // alone.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, AccountID, AccountName, "
                        "TotalAmount) VALUES (3, 'Receipt', 7, 'Quick', 50)"));
    // The ON1 values 11, 12 and 13 become the numbers of the new receipts. The second line has
    // neither name nor narration, to show what becomes of nulls.
    combinedReceipt(5, QStringLiteral("Receipt"),
                    {{11, 1, QStringLiteral("Asha"), 100.5, QStringLiteral("first")},
                     {12, 2, QVariant(), 20, QVariant()},
                     {13, 3, QStringLiteral("Ravi"), 30, QStringLiteral("third")}});
    // Without lines there is nothing to make new receipts from, so this one simply disappears.
    exec(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType) VALUES (6, 'My Receipt')"));
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (4, 'Payment')"));

    RepairReceipts();

    const db::Recordset v = CompanyDb().query(QStringLiteral(
        "SELECT VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, AccountID, AccountName, "
        "TotalAmount, BillSundryAmount, LongNarration FROM Voucher ORDER BY VoucherID"));
    // The quick receipt and the payment stay, the empty voucher 6 and the old 5 are gone.
    ASSERT_EQ(v.recordCount(), 5);
    EXPECT_EQ(v.at(0, QStringLiteral("VoucherID")).toLongLong(), 3);
    EXPECT_EQ(v.at(1, QStringLiteral("VoucherID")).toLongLong(), 4);
    // The new ids go on from 6, the highest id before the repair, and follow the order of the
    // lines: 7, 8 and 9.
    const struct
    {
        qint64 id;
        const char *number;
        qint64 account;
        const char *name;
        double amount;
        QVariant narration;
    } parts[] = {{7, "11", 1, "Asha", 100.5, QStringLiteral("first")},
                 {8, "12", 2, "", 20, QVariant()},
                 {9, "13", 3, "Ravi", 30, QStringLiteral("third")}};
    for (int i = 0; i < 3; ++i) {
        const auto &p = parts[i];
        // Rows 0 and 1 are vouchers 3 and 4, so the new receipts start at row 2.
        const int r = i + 2;
        SCOPED_TRACE(p.id);
        EXPECT_EQ(v.at(r, QStringLiteral("VoucherID")).toLongLong(), p.id);
        EXPECT_EQ(v.at(r, QStringLiteral("TransactionType")).toString(), QStringLiteral("Receipt"));
        EXPECT_EQ(v.at(r, QStringLiteral("VchNo")).toString(), QLatin1String(p.number));
        EXPECT_EQ(v.at(r, QStringLiteral("PurchaseBillNo")).toString(), QLatin1String(p.number));
        // The new voucher keeps the date of the old one, 2 May, while its Tran row, checked below,
        // keeps 3 May.
        EXPECT_EQ(v.at(r, QStringLiteral("Date")).toString(), QStringLiteral("2024-05-02"));
        EXPECT_EQ(v.at(r, QStringLiteral("AccountID")).toLongLong(), p.account);
        EXPECT_EQ(v.at(r, QStringLiteral("AccountName")).toString(), QLatin1String(p.name));
        // The name missing on the second line is stored as empty text. The comparison above cannot
        // show this, because toString gives an empty text for null as well.
        EXPECT_FALSE(v.at(r, QStringLiteral("AccountName")).isNull());
        EXPECT_DOUBLE_EQ(v.at(r, QStringLiteral("TotalAmount")).toDouble(), p.amount);
        EXPECT_DOUBLE_EQ(v.at(r, QStringLiteral("BillSundryAmount")).toDouble(), 0);
        // Compared as a QVariant so that a missing narration has to stay null. The narration of
        // the old voucher, "all", is not carried over to any part.
        EXPECT_EQ(v.at(r, QStringLiteral("LongNarration")), p.narration);

        const db::Recordset t =
            CompanyDb().query(QStringLiteral("SELECT * FROM Tran WHERE VoucherID = ?"), {p.id});
        // The reads below need a row, so the test stops here if there is none.
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.text(QStringLiteral("Date")), QStringLiteral("2024-05-03"));
        EXPECT_EQ(t.text(QStringLiteral("TranType")), QStringLiteral("Receipt"));
        EXPECT_EQ(t.text(QStringLiteral("DC")), QStringLiteral("C"));
        EXPECT_EQ(t.id(QStringLiteral("AccountID")), p.account);
        EXPECT_DOUBLE_EQ(t.number(QStringLiteral("Amount")), p.amount);
    }
    EXPECT_EQ(
        CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Tran WHERE VoucherID = 5")).toInt(),
        0);

    // Opening the company again changes nothing, the receipt without a party included.
    const QStringList after = snapshot();
    // A repaired receipt still has one Tran line, just like voucher 1 in the next test, which does
    // get repaired. The number of lines alone therefore cannot tell a finished receipt from an old
    // one.
    UpgradeCompanyDatabase();
    EXPECT_EQ(snapshot(), after);
}

TEST_F(ReceiptRepair, AVoucherWhoseRepairFailsStaysWholeForTheNextOpen)
{
    combinedReceipt(1, QStringLiteral("Receipt"), {{1, 1, QStringLiteral("Asha"), 10, QVariant()}});
    combinedReceipt(2, QStringLiteral("My Receipt"),
                    {{2, 2, QStringLiteral("Ravi"), 20, QVariant()},
                     {3, 3, QStringLiteral("Mina"), 666, QVariant()}});
    // The rows of vouchers 1 and 2 are already in, and the id condition limits the trigger to rows
    // written under new ids. Ravi's line comes before the refused one, so the failure strikes when
    // voucher 2 is half split.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Tran WHEN NEW.Amount = 666 "
                        "AND NEW.VoucherID > 2 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    EXPECT_THROW(RepairReceipts(), db::DbError);
    // Voucher 1 is repaired; voucher 2 is as it was, with no part of it written.
    EXPECT_EQ(CompanyDb()
                  .scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE VoucherID = 1"))
                  .toInt(),
              0);
    EXPECT_EQ(
        CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Tran WHERE VoucherID = 2")).toInt(),
        2);
    // These are Asha's new receipt and the old voucher 2. A receipt for Ravi left behind by the
    // failed attempt would make it three.
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toInt(), 2);
    // The transaction has to be closed before the error reaches the caller, or later statements
    // would become part of it.
    EXPECT_FALSE(CompanyDb().inTransaction());

    exec(QStringLiteral("DROP TRIGGER refuse"));
    // The second run only has voucher 2 left to split, so Ravi and Mina get ids after Asha's.
    RepairReceipts();
    EXPECT_EQ(CompanyDb()
                  .scalar(QStringLiteral("SELECT group_concat(AccountName) FROM "
                                         "(SELECT AccountName FROM Voucher ORDER BY VoucherID)"))
                  .toString(),
              QStringLiteral("Asha,Ravi,Mina"));
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Tran")).toInt(), 3);
}
