/*
 * Exercises the frmCompany window against a company database, and the file handling of the Huffman
 * decoder. The window tests follow one path: the database is made, rows are inserted by SQL, the
 * window is opened, its buttons are clicked, and the rows are read back through the data
 * functions. The rows go in before the window opens, because the boxes are compared with them
 * straight after opening. A DialogScript collects the message boxes, so their texts can be
 * compared. The decoder test needs no window or fixture and works in a temporary folder.
 */
#include "CompaniesFixture.h"

#include "companies/HuffmanCoder.h"
#include "companies/frmCompany.h"
#include "data/Lookups.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class CompanyInfo : public CompaniesTest
{
};

TEST_F(CompanyInfo, EditsTheCompanyRowThroughItsFiveBoxes)
{
    app.createCompany(1);
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO Company (CompanyName, Address, Address2, City, GSTNo) "
                       "VALUES ('Alpha', 'Shop 4', NULL, 'Pune', '27AAAAA0000A1Z2')"));
    test::DialogScript dialogs;
    auto *w = openWindow<frmCompany>("frmCompany");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Company Information"));
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(w->txtAddress2->text(), QString()); // a Null column shows empty
    EXPECT_EQ(w->txtCity->text(), QStringLiteral("Pune"));
    EXPECT_EQ(w->txtGSTNo->text(), QStringLiteral("27AAAAA0000A1Z2"));
    EXPECT_EQ(dialogs.count(), 0);

    // A refused save writes nothing: the row still holds Alpha, and the same window takes the next
    // attempt.
    w->txtCompanyName->clear();
    QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fill up Company Name"));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Company Information"));
    EXPECT_EQ(data::CompanyField(QStringLiteral("CompanyName")).toString(),
              QStringLiteral("Alpha"));

    // Apostrophes and square brackets do not survive, so "Alpha's [Wash]" is stored as "Alphas
    // Wash" and the box shows the same text after the save. The city is not restricted to letters.
    QTest::keyClicks(w->txtCompanyName, QStringLiteral("Alpha's [Wash]"));
    w->txtAddress2->setText(QStringLiteral("Kothrud"));
    w->txtCity->setText(QStringLiteral("9876543210"));
    QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Company Updated"));
    const db::Recordset rs = data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Company"));
    EXPECT_EQ(rs.text(QStringLiteral("CompanyName")), QStringLiteral("Alphas Wash"));
    EXPECT_EQ(rs.text(QStringLiteral("Address2")), QStringLiteral("Kothrud"));
    EXPECT_EQ(rs.text(QStringLiteral("City")), QStringLiteral("9876543210"));
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Alphas Wash"));
}

TEST_F(CompanyInfo, RecountsTagsAndDropsOrphanedJobRows)
{
    app.createCompany(1);
    // Item 1 has 3 tags in the master but 2 on its order line, so the two sources give different
    // totals. Details gets one row with both a voucher and an account, one without an account and
    // one without a voucher.
    const char *setup[] = {
        "INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Suit', 3), (2, 'Shirt', 1)",
        "INSERT INTO Voucher (VoucherID, TransactionType) VALUES (1, 'Order Form'), (2, 'My "
        "Order'), (3, 'Sale')",
        "INSERT INTO [Transaction] (TransactionID, VoucherID, TransactionType, ItemID, Qty, "
        "NoOfTags) VALUES "
        "(1, 1, 'Order Form', 1, 2, 2), (2, 1, 'Order Form', 2, 1, 1), (3, 2, 'My Order', 2, 4, "
        "NULL), "
        "(4, 3, 'Sale', 1, 5, 5)",
        "INSERT INTO Account (AccountID, AccountName) VALUES (1, 'Priya')",
        "INSERT INTO Details (VoucherID, AccountName) VALUES (1, 'PRIYA'), (1, 'Gone'), (9, "
        "'Priya')",
    };
    for (const char *sql : setup)
        data::ExecuteOnCompany(QString::fromLatin1(sql));
    test::DialogScript dialogs;
    auto *w = openWindow<frmCompany>("frmCompany");

    QTest::mouseClick(w->cmdTags, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("OK"));
    auto on3 = [](const char *sql) { return data::CompanyDb().scalar(QString::fromLatin1(sql)); };
    // Orders from the item master's tags, lines from their own.
    EXPECT_EQ(on3("SELECT ON3 FROM Voucher WHERE VoucherID = 1").toDouble(), 7);
    // Voucher 1 came to 2 x 3 + 1 x 1 = 7. Voucher 2 is 4 shirts at 1 tag, which is 4, although
    // its line has no tag count of its own.
    EXPECT_EQ(on3("SELECT ON3 FROM Voucher WHERE VoucherID = 2").toDouble(), 4);
    EXPECT_EQ(on3("SELECT ON3 FROM Voucher WHERE VoucherID = 3").toDouble(), 0);
    EXPECT_EQ(on3("SELECT ON3 FROM [Transaction] WHERE TransactionID = 1").toDouble(), 4);
    EXPECT_TRUE(on3("SELECT ON3 FROM [Transaction] WHERE TransactionID = 3").isNull());
    EXPECT_EQ(on3("SELECT ON3 FROM [Transaction] WHERE TransactionID = 4").toDouble(), 0);

    // Only the first Details row stays: 'PRIYA' matches the account 'Priya' regardless of case,
    // 'Gone' has no account, and voucher 9 does not exist.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("OK"));
    const db::Recordset left = data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Details"));
    ASSERT_EQ(left.recordCount(), 1);
    EXPECT_EQ(left.text(QStringLiteral("AccountName")), QStringLiteral("PRIYA"));
}

TEST(HuffmanFiles, FilesAreWrittenOnlyAfterTheCodingSucceeded)
{
    QTemporaryDir dir;
    companies::clsHuffman coder;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString dest = dir.filePath(QStringLiteral("dest.bin"));
    try {
        coder.DecodeFile(source, dest);
        ADD_FAILURE() << "no error";
    } catch (const companies::HuffmanError &e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_EQ(e.source(), QStringLiteral("clsHuffman.DecodeFile()"));
        EXPECT_EQ(e.description(), QStringLiteral("Source file does not exist"));
    }
    QFile out(dest);
    // The destination gets known content first, so a decoder that opened it for writing before it
    // had a result would be caught by the lost bytes.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("keep me");
    out.close();
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(QByteArray::fromHex("4845330D600300000003006102620263010D0C"));
    in.close();
    EXPECT_THROW(coder.DecodeFile(source, dest), companies::HuffmanError);
    EXPECT_EQ(fileBytes(dest), QByteArray("keep me"));
    // Just the source and the destination remain, so a failed decode leaves no work file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}
