/*
 * Checks that the digest of a stored document moves when its own rows move and stays put
 * otherwise, and that a check against an older digest refuses a changed or missing document. The
 * fixture stores an order and a bill that names one line of that order. The first test takes a
 * digest, applies one SQL change inside a transaction, compares and rolls back, so its cases start
 * from the same rows. The second leaves its changes in place, so its steps depend on their order:
 * unchanged, changed, then deleted.
 */
#include "data/DocumentDigest.h"
#include "data/Databases.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// An order (voucher 10) with a garment line, its job and a payment, and its bill (voucher 20)
// with a posting, a tax line, its pieces and shares, naming the line.
class DocumentDigestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the inserts, which go to the company database.
        app.createCompany();
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date) "
                            "VALUES (10, 'Order Form', '40', '2026-04-02')"));
        exec(QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, ItemName, Qty, "
                            "ON15, ON2, OT2) VALUES (7, 10, 'Shirt', 2, 1, 20, 'ASHA')"));
        exec(QStringLiteral("INSERT INTO \"Transaction\" (TransactionID, VoucherID, ItemName, Qty) "
                            "VALUES (8, 10, 'Saree', 1)"));
        exec(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID, JobName, Amount) "
                            "VALUES (10, 7, 'Wash', 20)"));
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, Amount) VALUES (10, 'Receipt', "
                            "20)"));
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, PurchaseBillNo, ON2) "
                            "VALUES (20, 'Sale', '14', 10)"));
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, Amount, ON2) "
                            "VALUES (20, 'Receipt', 10, 10)"));
        // The VAT, BillPieces and BillShares rows are the sole ones in their tables, which is why
        // the cases can update them without a WHERE.
        exec(
            QStringLiteral("INSERT INTO VAT (VoucherID, TaxableAmt, OT11) VALUES (20, 20, 'B2C')"));
        exec(QStringLiteral("INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, Pieces) "
                            "VALUES (20, 10, 7, 1)"));
        exec(QStringLiteral("INSERT INTO BillShares (VoucherID, OrderID, BillAmount) "
                            "VALUES (20, 10, 20)"));
    }
    void exec(const QString &sql) { CompanyDb().execute(sql); }
    // Reads through the same connection that exec writes to, so a change inside an open
    // transaction already shows here.
    QByteArray digest(DocumentKind kind, qint64 id)
    {
        return documentDigest(CompanyDb(), kind, id);
    }
    // gtest builds a new fixture for each test, so the rows one test leaves changed do not reach
    // the other.
    test::TestApp app;
};

struct DigestCase
{
    const char *name;
    DocumentKind kind;
    qint64 voucherId;
    // One SQL statement, run as it stands inside the transaction of its case.
    const char *change;
    // True when the digest must differ after the change, false when it must stay equal.
    bool changes;
};

} // namespace

// Any change of a document's own rows changes its digest; a column added by an upgrade, a row of
// another document, the tax lines' classes Ombrel writes and an order line's own columns beside a
// bill's delivery columns do not change the bill's.
TEST_F(DocumentDigestTest, ChangesExactlyWithTheDocumentsOwnRows)
{
    const DigestCase cases[] = {
        {"voucher field", DocumentKind::Order, 10,
         "UPDATE Voucher SET OT4 = 'x' WHERE VoucherID = 10", true},
        {"field set to Null", DocumentKind::Order, 10,
         "UPDATE Voucher SET Date = NULL WHERE VoucherID = 10", true},
        {"line added", DocumentKind::Order, 10,
         "INSERT INTO \"Transaction\" (TransactionID, VoucherID, Qty) VALUES (9, 10, 1)", true},
        {"line removed", DocumentKind::Order, 10,
         "DELETE FROM \"Transaction\" WHERE TransactionID = 8", true},
        {"job amount", DocumentKind::Order, 10, "UPDATE Details SET Amount = 99", true},
        {"line renumbered", DocumentKind::Order, 10,
         "UPDATE \"Transaction\" SET TransactionID = 18 WHERE TransactionID = 8", true},
        {"text moved between columns", DocumentKind::Order, 10,
         "UPDATE \"Transaction\" SET ItemName = NULL, OT3 = 'Saree' WHERE TransactionID = 8", true},
        {"another order", DocumentKind::Order, 10,
         "INSERT INTO Tran (VoucherID, Amount) VALUES (11, 5)", false},
        {"column added", DocumentKind::Order, 10,
         "ALTER TABLE \"Transaction\" ADD COLUMN NewColumn TEXT", false},
        {"receipt posting", DocumentKind::Receipt, 10,
         "UPDATE Tran SET Amount = 50 WHERE VoucherID = 10", true},
        {"bill posting", DocumentKind::Bill, 20, "UPDATE Tran SET Amount = 11 WHERE VoucherID = 20",
         true},
        {"bill tax line", DocumentKind::Bill, 20, "UPDATE VAT SET TaxableAmt = 21", true},
        {"bill tax classes", DocumentKind::Bill, 20, "UPDATE VAT SET OT11 = 'B2B', OT12 = 'x'",
         false},
        {"bill pieces", DocumentKind::Bill, 20, "UPDATE BillPieces SET Pieces = 2", true},
        {"bill shares", DocumentKind::Bill, 20, "UPDATE BillShares SET BillAmount = 21", true},
        {"billed line's delivery", DocumentKind::Bill, 20,
         "UPDATE \"Transaction\" SET OT2 = 'RAVI' WHERE TransactionID = 7", true},
        {"billed line on a later bill", DocumentKind::Bill, 20,
         "UPDATE \"Transaction\" SET ON2 = 21 WHERE TransactionID = 7", true},
        {"billed line's item", DocumentKind::Bill, 20,
         "UPDATE \"Transaction\" SET ItemName = 'Coat' WHERE TransactionID = 7", false},
        {"other line delivered", DocumentKind::Bill, 20,
         "UPDATE \"Transaction\" SET ON15 = 1, OT2 = 'X', ON2 = 21 WHERE TransactionID = 8", false},
    };
    for (const DigestCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = digest(c.kind, c.voucherId);
        // A voucher that is not found gives an empty digest, so a mistyped id would otherwise pass
        // every case that expects no change.
        ASSERT_FALSE(before.isEmpty());
        // Two readings of untouched rows must agree, or a difference after the change would prove
        // nothing.
        EXPECT_EQ(digest(c.kind, c.voucherId), before);
        {
            db::Transaction tx(CompanyDb());
            exec(QString::fromLatin1(c.change));
            // Comparing the inequality with the flag covers both kinds of case: "bill posting"
            // needs true on both sides, "another order" false on both.
            EXPECT_EQ(digest(c.kind, c.voucherId) != before, c.changes);
            tx.rollback();
        }
        // Back on the old rows the digest must be the old one, so it follows the content and not
        // the number of writes.
        EXPECT_EQ(digest(c.kind, c.voucherId), before);
    }
    // No voucher 11 is stored, and the Tran row one case added for it was rolled back.
    EXPECT_TRUE(digest(DocumentKind::Order, 11).isEmpty());
}

// The check passes the document as read and an empty digest, names the document changed in words,
// and one gone as deleted or renumbered.
TEST_F(DocumentDigestTest, TheCheckRefusesAChangedDocumentInWords)
{
    // Keeps the digest as it was at opening. The same object serves the whole test while the
    // stored rows move on.
    OpenedDocument opened{QStringLiteral("Order Form"), QStringLiteral("40"),
                          digest(DocumentKind::Order, 10)};
    EXPECT_NO_THROW(checkDocumentUnchanged(CompanyDb(), DocumentKind::Order, 10, opened,
                                           QStringLiteral("Order")));
    // Runs outside a transaction, so the change stays for all the steps below.
    exec(QStringLiteral("UPDATE Voucher SET OT4 = 'x' WHERE VoucherID = 10"));
    try {
        checkDocumentUnchanged(CompanyDb(), DocumentKind::Order, 10, opened,
                               QStringLiteral("Order"));
        FAIL() << "not refused";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Order 40 was changed after it was opened here: nothing "
                                         "was saved. Close it and open it again to see it as it "
                                         "is now."));
        EXPECT_EQ(r.severity, platform::Severity::Exclamation);
    }
    // The order differs from what was opened by now, yet an empty digest passes, as there is
    // nothing to compare with.
    EXPECT_NO_THROW(checkDocumentUnchanged(CompanyDb(), DocumentKind::Order, 10,
                                           OpenedDocument{opened.book, opened.number, {}},
                                           QStringLiteral("Order")));
    exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 10"));
    try {
        checkDocumentUnchanged(CompanyDb(), DocumentKind::Order, 10, opened,
                               QStringLiteral("Order"));
        FAIL() << "not refused";
    } catch (const platform::Refusal &r) {
        // The number can no longer be read from the voucher row, so the opened document has to
        // carry it.
        EXPECT_EQ(r.text, QStringLiteral("Order 40 is no longer stored: it was deleted or "
                                         "renumbered meanwhile."));
    }
}
