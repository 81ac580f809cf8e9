/*
 * Checks what an order's printed documents hold. Tests fill staging tables from an order record
 * and read the rows back; several also export a report over those rows to PDF, or scan the barcode
 * picture that was drawn. The bill is staged in Printing2 and the garment tags in Printing, both
 * in the company list database, while barcode tags and stickers share Cake in the report database.
 * A fill replaces the rows of the one before it, so rows must be read before the next fill of the
 * same table. Barcode pictures are files in the application folder's Bar directory, named by
 * voucher id.
 */
#include "orders/OrderDocuments.h"
#include "OrderFixture.h"
#include "VariantFixture.h"
#include "data/Databases.h"
#include "orders/OrderLines.h"
#include "orders/OrderStore.h"
#include "platform/core/AppFolder.h"
#include "platform/report/Report.h"
#include "printing/AmountInWords.h"
#include "printing/Reports.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <zbar.h>

#include <gtest/gtest.h>

using namespace orders;
using data::Money;

namespace {

// Reads a picture as a scanner reads a printed label, with a white margin around it.
QStringList scan(const QImage &picture)
{
    // The margin is 30 pixels left and right and 10 above and below. A barcode needs blank space
    // at its ends, or the scanner can't tell where the bars begin.
    QImage paper(picture.width() + 60, picture.height() + 20, QImage::Format_Grayscale8);
    paper.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read, so the drawing is finished
        // and nothing still holds the image.
        QPainter p(&paper);
        p.drawImage(30, 10, picture);
    }
    // QImage pads each scan line to a multiple of four bytes, while the scanner expects rows
    // packed without gaps. Copying exactly width() bytes a row drops the padding; a 101 pixel wide
    // image has 104 byte lines, and passing them whole would skew every row after the first.
    QByteArray bytes;
    for (int y = 0; y < paper.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(paper.constScanLine(y)), paper.width());
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    // ZBAR_NONE stands for every kind of code, so this turns all of them off and the next line
    // turns Code 39 back on. A picture drawn in another kind of barcode would therefore read as
    // nothing.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t *image = zbar::zbar_image_create();
    // Y800 is one grey byte per pixel, which is what the Grayscale8 rows above hold.
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(paper.width()), unsigned(paper.height()));
    // The null cleanup handler leaves the pixels with `bytes`, which must stay alive and unchanged
    // until the image is destroyed.
    zbar::zbar_image_set_data(image, bytes.constData(), unsigned(bytes.size()), nullptr);
    QStringList found;
    // The scan returns the number of symbols found, 0 for none and a negative value on error, so
    // both of the latter give an empty list and the caller's comparison fails.
    if (zbar::zbar_scan_image(scanner, image) > 0)
        for (const zbar::zbar_symbol_t *s = zbar::zbar_image_first_symbol(image); s;
             s = zbar::zbar_symbol_next(s))
            found << QString::fromLatin1(zbar::zbar_symbol_get_data(s));
    // The symbols belong to the image, so their text has to be copied into `found` before this.
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    // A code reported more than once counts once, which lets the tests compare with a list of one
    // text.
    found.removeDuplicates();
    return found;
}

// A report file of the application over a staging table, exported to PDF and read back.
QString pdfText(const QString &reportFile, const QString &table)
{
    // QFile::copy refuses to overwrite, so a copy left by an earlier call in the same test has to
    // go first. The result isn't checked because on the first call there may be nothing to remove.
    QFile::remove(platform::appPath(reportFile));
    EXPECT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + reportFile,
                            platform::appPath(reportFile)));
    // The directory and the PDF in it are deleted when the function returns, after pdftotext has
    // finished with them.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    const db::Recordset rows =
        test::staged(data::CompanyListDb()).query(QStringLiteral("SELECT * FROM ") + table);
    EXPECT_TRUE(printing::OpenReportFile(reportFile, rows).format().exportPdf(pdf));
    QProcess p;
    // The layout option keeps text that stands side by side on one output line, so that a label
    // and its figure can be found together, as in "Total : 637.20". The final dash sends the text
    // to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False both when the tool can't be started and when it takes longer than 30 seconds. The test
    // then goes on with whatever was read, usually an empty text.
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class OrderDocuments : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the updates below change master rows that
        // must already be there.
        OrderFixture::SetUp();
        exec(QStringLiteral("UPDATE Job SET OT1 = 'Y' WHERE JobID = 1"));
        exec(QStringLiteral("UPDATE Account SET Phone = '2345', City = 'Pune', OpBal = 250 "
                            "WHERE AccountID = 1"));
        // The table is emptied first so that the company inserted next is the sole one the
        // documents can take their heading from.
        exec(QStringLiteral("DELETE FROM Company"));
        exec(QStringLiteral("INSERT INTO Company (CompanyName, City, GSTNo) VALUES ('Sparkle "
                            "Cleaners', 'Pune', '27ABCDE1234F1Z0')"));
        exec(QStringLiteral("UPDATE Options SET ON3 = 0, BillFooter2 = '2'"));
        o = order();
        // The id names the barcode picture, so the tests look for Bar/40.jpg.
        o.voucherId = 40;                              // as stored
        o.lines[1].noOfTags = orders_test::money("2"); // as the shirt has them
        // 637.2 less 10.5 and 89.5 received leave 537.2; the lines' discounts are 70.8.
        o.typedDiscount = orders_test::money("10.5");
        o.received = orders_test::money("89.5");
        data::OpenCompanyListDatabase();
    }
    db::Recordset staged(db::Database &d, const QString &table)
    {
        // Ordering by rowid gives the rows back in the order they were inserted, which the tests
        // rely on when they check row i.
        return test::staged(d).query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    }
    // GoogleTest builds a new fixture object for each test, so a test may change this order freely
    // without touching the next one.
    OrderRecord o;
};

} // namespace

// The text is trimmed, and a number made of digits alone is filled with zeros to five places: " 7
// " becomes "00007" and "123" becomes "00123". Longer numbers are not cut, and one holding a
// letter, dash or inner space is left unpadded.
TEST(OrderBarcode, TheOrderNumbersOwnTextAndOnePicturePerOrder)
{
    const struct
    {
        const char *vchNo, *text;
    } texts[] = {{"123", "00123"}, {"1234567", "1234567"}, {"A12", "A12"}, {"ORD-099", "ORD-099"},
                 {"12 B", "12 B"}, {" 7 ", "00007"},       {"", ""}};
    for (const auto &c : texts)
        EXPECT_EQ(orderBarcodeText(QLatin1String(c.vchNo)), QLatin1String(c.text)) << c.vchNo;

    // Named by the order, not its number: numbers that differ only in punctuation or case
    // never share a picture, and typed text never names a file. No number, no picture.
    const struct
    {
        // An id of 0 is an order not yet stored. It gets no picture name even though it has a
        // number, since there is no id to name the file by.
        qint64 voucherId;
        const char *vchNo, *picture;
    } pictures[] = {{40, "A/12", "40.jpg"}, {41, "A12", "41.jpg"},
                    {42, "a12", "42.jpg"},  {43, "../../x", "43.jpg"},
                    {44, "", ""},           {45, "  ", ""},
                    {0, "12", ""}};
    for (const auto &c : pictures)
        EXPECT_EQ(orderBarcodePictureName(c.voucherId, QLatin1String(c.vchNo)),
                  QLatin1String(c.picture))
            << c.voucherId << " " << c.vchNo;
}

// The bill has one row per job, not per garment line: two for the first line and one for the
// second. Figures of the whole order are repeated on every row.
TEST_F(OrderDocuments, TheBillHoldsEveryJobLineTheTotalsAndTheBalanceInWords)
{
    FillOrderBillTable(o);
    const db::Recordset rows = staged(data::CompanyListDb(), QStringLiteral("Printing2"));
    ASSERT_EQ(rows.recordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i, QStringLiteral("N1")).toInt(), i + 1);
        // All the discounts of the order together: 70.80 on the lines and 10.50 typed for the
        // order make 81.30.
        EXPECT_EQ(rows.at(i, QStringLiteral("T35")).toString(), QStringLiteral("81.30"));
        // Each garment line adds its short name, quantity and DC. The first line's other job, PR,
        // is missing here but has a row of its own, checked through T19 below.
        EXPECT_EQ(rows.at(i, QStringLiteral("M1")).toString(),
                  QStringLiteral("SH(2)DC  SH(1.5)DC  "));
        EXPECT_EQ(rows.at(i, QStringLiteral("C15")).toString(), QStringLiteral("40.jpg"));
        EXPECT_EQ(rows.at(i, QStringLiteral("N13")).toDouble(), 250.0); // opening balance only
        EXPECT_EQ(rows.at(i, QStringLiteral("C5")).toString(), QStringLiteral("27ABCDE1234F1Z0"));
    }
    EXPECT_EQ(rows.at(1, QStringLiteral("T19")).toString(), QStringLiteral("PR"));
    EXPECT_EQ(rows.at(0, QStringLiteral("T23")).toString(), QStringLiteral("998712"));
    EXPECT_EQ(rows.at(2, QStringLiteral("N5")).toInt(), 8);
    // The words spell the balance still due, 537.20, and not the bill's total of 637.20.
    EXPECT_EQ(rows.at(0, QStringLiteral("M7")).toString(), printing::AmountInWords("537.2"));

    // The barcode picture reads back as the order code.
    const QImage picture(platform::appPath(QStringLiteral("Bar/40.jpg")));
    // Stops the test here if no picture was drawn, since a null image would only give a confusing
    // scan result.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(scan(picture), QStringList{QStringLiteral("00012")});

    // Both layouts print from the same staged rows, so each expected text must appear on the bill
    // and on the slip. The figures follow from each other: 637.20 - 10.50 = 626.70, and less the
    // 89.50 received, 537.20.
    for (const char *file : {"Order.rpt", "Order Slip.rpt"}) {
        const QString text = pdfText(QLatin1String(file), QStringLiteral("Printing2"));
        // Total less Discount is the Net Amount: the lines' own discounts are inside the total.
        for (const char *expected :
             {"Sparkle Cleaners", "Abc Traders", "12", "DC", "PR", "Total : 637.20",
              "Discount : 10.50", "Net Amount : 626.70", "537.20", "FIVE HUNDRED"})
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << file << " " << expected;
    }

    // An order without lines leaves the last document; a customer gone empties the table.
    OrderRecord empty = o;
    empty.lines.clear();
    // The three rows still there are those staged at the start of the test: a fill with nothing to
    // print returns without emptying the table.
    FillOrderBillTable(empty);
    EXPECT_EQ(staged(data::CompanyListDb(), QStringLiteral("Printing2")).recordCount(), 3);
    OrderRecord stranger = o;
    stranger.accountId = 99;
    // The table is emptied before the missing customer raises the error, so a failed fill leaves
    // no rows of an earlier order that could be printed by mistake.
    EXPECT_THROW(FillOrderBillTable(stranger), db::DbError);
    EXPECT_EQ(staged(data::CompanyListDb(), QStringLiteral("Printing2")).recordCount(), 0);
}

// N1 runs from 1 to 7 across both garment lines. T8 is the number of tags of the tag's own line, 4
// or 3, and T9 that of the whole order.
TEST_F(OrderDocuments, TagsAreNumberedThroughTheOrder)
{
    FillTagsTable(o);
    const db::Recordset rows = staged(data::CompanyListDb(), QStringLiteral("Printing"));
    // 2 shirts x 2 tags, then 1.5 shirts x 2 tags.
    ASSERT_EQ(rows.recordCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows.at(i, QStringLiteral("N1")).toInt(), i + 1);
        EXPECT_EQ(rows.at(i, QStringLiteral("T8")).toString(),
                  i < 4 ? QStringLiteral("4") : QStringLiteral("3"));
        EXPECT_EQ(rows.at(i, QStringLiteral("T9")).toString(), QStringLiteral("7"));
        EXPECT_EQ(rows.at(i, QStringLiteral("T10")).toString(), QStringLiteral("10-03-2024"));
    }
    // Job names are joined with a comma and a space after each one, the last included, so the
    // expected texts end in ", ". Rows 0 and 6 belong to different garment lines and so list
    // different jobs.
    EXPECT_EQ(rows.at(0, QStringLiteral("M3")).toString(), QStringLiteral("Dry Clean, Press, "));
    EXPECT_EQ(rows.at(0, QStringLiteral("M4")).toString(), QStringLiteral("DC, PR, "));
    EXPECT_EQ(rows.at(6, QStringLiteral("M3")).toString(), QStringLiteral("Dry Clean, "));
    EXPECT_EQ(rows.at(0, QStringLiteral("M7")).toString(),
              QStringLiteral("[2]Shirt(DC, PR, )[1.5]Shirt(DC, )"));
    const QString text = pdfText(QStringLiteral("Tags.rpt"), QStringLiteral("Printing"));
    EXPECT_TRUE(text.contains(QLatin1String("Order 12")));
    // The last tag prints its own number over the order's count.
    EXPECT_TRUE(text.contains(QLatin1String("7/7")));
}

TEST_F(OrderDocuments, BarcodeTagsAndStickersCarryTheOrdersOwnCode)
{
    // A slash can't be part of a file name, so this number also shows that the picture is named by
    // the voucher id while the label still prints the number as typed.
    o.vchNo = QStringLiteral("A-12/x");
    FillBarcodeTagTable(o);
    const db::Recordset tags = staged(data::ReportConn(), QStringLiteral("Cake"));
    ASSERT_EQ(tags.recordCount(), 7);
    // Unlike the garment tags, barcode tags are numbered within their garment line: the fourth row
    // is 4 and the fifth, the first of the second line, starts again at 1.
    EXPECT_EQ(tags.at(3, QStringLiteral("N1")).toInt(), 4);
    EXPECT_EQ(tags.at(4, QStringLiteral("N1")).toInt(), 1);
    EXPECT_EQ(tags.at(4, QStringLiteral("T8")).toString(), QStringLiteral("3"));
    EXPECT_EQ(tags.at(0, QStringLiteral("T9")).toString(), QStringLiteral("7"));
    EXPECT_EQ(tags.at(0, QStringLiteral("N9")).toInt(), 2);
    EXPECT_EQ(tags.at(0, QStringLiteral("T4")).toString(), QStringLiteral("A-12/x"));
    EXPECT_EQ(tags.at(0, QStringLiteral("Filename")).toString(), QStringLiteral("40.jpg"));
    EXPECT_EQ(tags.at(0, QStringLiteral("T11")).toString(), QStringLiteral("Sparkle Cleaners"));
    EXPECT_EQ(tags.at(0, QStringLiteral("T14")).toString(), QString()); // Null written as ""
    // A null QString compares equal to an empty one, so the line above can't tell the two apart;
    // this check does.
    EXPECT_FALSE(tags.at(0, QStringLiteral("T14")).isNull());
    const QImage picture(platform::appPath(QStringLiteral("Bar/40.jpg")));
    // Code 39 has no small letters, so the x of the order number is read back as X.
    EXPECT_EQ(scan(picture), QStringList{QStringLiteral("A-12/X")});

    // The answer is the text typed for the number of stickers. Nothing, a word or a negative
    // number gives none, and because "3" comes first, the later cases also show that the table is
    // emptied when no stickers are wanted.
    for (const auto &[answer, count] :
         {std::pair{"3", 3}, {"0", 0}, {"", 0}, {"abc", 0}, {"-2", 0}}) {
        FillStickerTable(o, QLatin1String(answer));
        const db::Recordset stickers = staged(data::ReportConn(), QStringLiteral("Cake"));
        ASSERT_EQ(stickers.recordCount(), count) << answer;
        if (count) {
            EXPECT_EQ(stickers.at(2, QStringLiteral("N1")).toInt(), 3);
            EXPECT_EQ(stickers.at(2, QStringLiteral("T9")).toString(), QStringLiteral("3"));
            EXPECT_TRUE(stickers.at(0, QStringLiteral("T14")).isNull()); // as stored
        }
    }
}

// A stored order's documents print what it was stored with, whatever its masters say now: its
// lines' tags per piece, item and job short names, its customer's name; today's item gives the
// tags only of an older line stored without them. The label prints the order's pieces.
TEST_F(OrderDocuments, AStoredOrdersDocumentsPrintWhatItWasStoredWith)
{
    // The order goes through a real save and load here, unlike in the tests that print the record
    // in memory. The masters are changed between the two, so any value a document takes from them
    // instead of the order shows up at once, for instance as "SX" in place of "SH".
    data::OpenReportDatabase();
    OrderRecord entered = order();
    entered.lines[1].noOfTags = orders_test::money("2");
    const qint64 id = saveOrder(db(), test::FullRights, policy(), entered).voucherId;
    exec(QStringLiteral("UPDATE Items SET NoOfTags = 3, ItemShortName = 'SX'"));
    exec(QStringLiteral("UPDATE Job SET JobShortName = JobShortName || 'X'"));
    exec(QStringLiteral("UPDATE Account SET AccountName = 'ABC TRADERS PVT'"));
    // Loads the order afresh on each call, so that the second case sees the stored line it has
    // just changed. If the load fails, an empty record is returned and the row counts below fail.
    const auto stored = [&] {
        const auto loaded = loadOrder(db(), policy(), id);
        EXPECT_TRUE(loaded.has_value());
        return loaded ? loaded->record : OrderRecord();
    };

    const struct
    {
        const char *what;
        // The text is put into the UPDATE as it stands, so "NULL" becomes the SQL keyword and not
        // a string.
        const char *olderLine; // the second line's stored tags taken away; null: kept
        int tags;
        // Kept apart from `tags` because the two can differ: 2 shirts at the stored 2 tags make 4,
        // and with 4.5 for the older line the order's count prints as 8.5, while only 8 whole tags
        // are staged.
        const char *orderTags;
    } cases[] = {
        {"as stored", nullptr, 7, "7"},
        // 1.5 shirts at the shirt's 3 tags now: 4.5
        {"an older line stored without its tags", "NULL", 8, "8.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.olderLine)
            exec(QStringLiteral("UPDATE \"Transaction\" SET NoOfTags = %1 WHERE TransactionID = 8")
                     .arg(QLatin1String(c.olderLine)));
        const OrderRecord r = stored();
        FillOrderBillTable(r);
        const db::Recordset bill = staged(data::CompanyListDb(), QStringLiteral("Printing2"));
        ASSERT_EQ(bill.recordCount(), 3);
        EXPECT_EQ(bill.at(0, QStringLiteral("T1")).toString(), QStringLiteral("Abc Traders"));
        EXPECT_EQ(bill.at(1, QStringLiteral("T19")).toString(), QStringLiteral("PR"));

        FillTagsTable(r);
        const db::Recordset tags = staged(data::CompanyListDb(), QStringLiteral("Printing"));
        ASSERT_EQ(tags.recordCount(), c.tags);
        for (int i = 0; i < c.tags; ++i) {
            EXPECT_EQ(tags.at(i, QStringLiteral("T1")).toString(), QStringLiteral("Abc Traders"));
            EXPECT_EQ(tags.at(i, QStringLiteral("T9")).toString(), QLatin1String(c.orderTags));
            EXPECT_EQ(tags.at(i, QStringLiteral("M2")).toString(), QStringLiteral("SH, "));
        }
        EXPECT_EQ(tags.at(0, QStringLiteral("M4")).toString(), QStringLiteral("DC, PR, "));
        EXPECT_EQ(tags.at(0, QStringLiteral("M7")).toString(),
                  QStringLiteral("[2]Shirt(DC, PR, )[1.5]Shirt(DC, )"));

        FillBarcodeTagTable(r);
        const db::Recordset labels = staged(data::ReportConn(), QStringLiteral("Cake"));
        ASSERT_EQ(labels.recordCount(), c.tags);
        EXPECT_EQ(labels.at(0, QStringLiteral("T1")).toString(), QStringLiteral("Abc Traders"));
        EXPECT_EQ(labels.at(0, QStringLiteral("M2")).toString(), QStringLiteral("SH, "));
        EXPECT_EQ(labels.at(0, QStringLiteral("M4")).toString(), QStringLiteral("DC, PR, "));
        EXPECT_EQ(labels.at(0, QStringLiteral("T9")).toString(), QLatin1String(c.orderTags));
        // The layout is read straight from the test's application directory, so no copy in the
        // application folder is needed, and the page is checked as text without going through a
        // PDF.
        report::Report catalogue(
            report::Layout::fromFile(QStringLiteral(LORVANE_TEST_APP_DIR "/Report/Catalogue.rpt")));
        catalogue.setDataSource(
            test::staged(data::ReportConn()).query(QStringLiteral("SELECT * FROM Cake")));
        // value(0) gives an empty page if the report has none, so the check fails instead of
        // reading past the end. The 3.5 pieces are the 2 and the 1.5 shirts.
        const QString label = catalogue.format().pages.value(0).text();
        EXPECT_TRUE(label.contains(QLatin1String("Pcs : 3.5"))) << label.toStdString();
    }
}

// Orders whose numbers differ only in punctuation or letter case each print their own code,
// whichever was drawn last.
TEST_F(OrderDocuments, EachOrderPrintsItsOwnCode)
{
    const struct
    {
        qint64 voucherId;
        const char *vchNo, *scanned; // a scanner reads letters back in capitals
    } orders[] = {{40, "A/12", "A/12"}, {41, "A12", "A12"}, {42, "a13", "A13"}};
    // All three pictures are drawn before any is scanned. Scanning each one straight after drawing
    // it would miss a later order overwriting the picture of an earlier one.
    for (const auto &c : orders) {
        o.voucherId = c.voucherId;
        o.vchNo = QLatin1String(c.vchNo);
        FillOrderBillTable(o);
    }
    for (const auto &c : orders) {
        const QString file = orderBarcodePictureName(c.voucherId, QLatin1String(c.vchNo));
        EXPECT_EQ(scan(QImage(platform::appPath(QStringLiteral("Bar/") + file))),
                  QStringList{QLatin1String(c.scanned)})
            << c.vchNo;
    }
}

// An order saved without a number (numbering "Not Required") stages its bill, its tags and
// its barcode tags without a picture, and draws none.
TEST_F(OrderDocuments, AnOrderWithoutANumberIsStagedWithoutAPicture)
{
    data::OpenReportDatabase();
    o.vchNo.clear();
    // Stages the bill, the garment tags and the barcode tags in one call, which is why all three
    // tables are read below.
    ASSERT_NO_THROW(FillSavedOrderTables(o));
    const db::Recordset bill = staged(data::CompanyListDb(), QStringLiteral("Printing2"));
    ASSERT_EQ(bill.recordCount(), 3);
    // This also accepts a null value, since a null and an empty text compare equal; either way no
    // picture is named.
    EXPECT_EQ(bill.at(0, QStringLiteral("C15")).toString(), QString());
    EXPECT_EQ(staged(data::CompanyListDb(), QStringLiteral("Printing")).recordCount(), 7);
    const db::Recordset labels = staged(data::ReportConn(), QStringLiteral("Cake"));
    ASSERT_EQ(labels.recordCount(), 7);
    EXPECT_EQ(labels.at(0, QStringLiteral("Filename")).toString(), QString());
    // The order has the id 40, so this is the name its picture would have had. The check needs a
    // Bar folder that holds no picture from another test.
    EXPECT_FALSE(QFileInfo::exists(platform::appPath(QStringLiteral("Bar/40.jpg"))));
    EXPECT_TRUE(pdfText(QStringLiteral("Order.rpt"), QStringLiteral("Printing2"))
                    .contains(QLatin1String("Abc Traders")));
}

// The documents of the two further forms: the fields their policies ask for.
namespace {

// Sets the master data that the two further forms print differently. One form shows the GST
// numbers and the opening balance, the other the company's phone, mobile and e-mail, so all of
// these are filled in and a value on the wrong form can be noticed.
class FormDocuments : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        exec(QStringLiteral("UPDATE Job SET OT1 = 'Y', ON1 = 9, ON2 = 9 WHERE JobID = 1"));
        // On the GST form's bill the 250 comes back as N13 and the customer's number in OT21 as
        // T36.
        exec(QStringLiteral("UPDATE Account SET Phone = '2345', City = 'Pune', OpBal = 250, "
                            "OT21 = '27AAAPL1234C1ZE' WHERE AccountID = 1"));
        exec(QStringLiteral("DELETE FROM Company"));
        exec(QStringLiteral("INSERT INTO Company (CompanyName, City, GSTNo, phone, Mobile, "
                            "email) VALUES ('Sparkle Cleaners', 'Pune', '27ABCDE1234F1Z0', "
                            "'020-5550', '98220', 'desk@sparkle.in')"));
        exec(QStringLiteral("UPDATE Options SET ON3 = 0, ON2 = 15, BillFooter2 = '1'"));
        data::OpenCompanyListDatabase();
        data::OpenReportDatabase();
    }
    db::Recordset staged(db::Database &d, const QString &table)
    {
        return test::staged(d).query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    }
};

// What one form's bill should stage and print. The staged columns are shared by the forms, but C5,
// C6 and C7 carry different things in each, so the expected values have to be given per form.
struct BillCase
{
    VariantForm form;
    const char *c6, *c7;   // the first job's tax and net amount, or the company's mobile and e-mail
    const char *companyC5; // GST number or phone
    const char *serviceTax; // N6
    const char *balance;    // T30
    // True for the form with GST. It also decides whether the customer's own GST number is
    // expected in T36.
    bool balanceBefore;     // N13
    QStringList printed;    // on the bill as printed
    // Labels that belong to the other form's layout, such as "Service Tax" on the GST bill.
    QStringList neverPrinted;
};

// The printed figures add up within each form. With GST: 456.60 - 22.83 = 433.77, and less 100
// received, 333.77. Without: 420.00 - 49.50 + 55.58 = 426.08, and less 100, 326.08.
TEST_F(FormDocuments, EachFormsBillCarriesItsOwnFiguresAndPrintsOnItsLayout)
{
    const BillCase cases[] = {
        {VariantForm::TaxOnGross,
         "18",
         "118",
         "27ABCDE1234F1Z0",
         "0",
         "333.77",
         true,
         {"GSTIN : 27ABCDE1234F1Z0", "118.00", "Total : 456.60", "Discount : 22.83",
          "Net Amount : 433.77", "Balance : 333.77"},
         {"Service Tax"}},
        {VariantForm::WithoutGst,
         "98220",
         "desk@sparkle.in",
         "020-5550",
         "55.58",
         "326.08",
         false,
         {"020-5550", "desk@sparkle.in", "Total : 420.00", "Discount : 49.50",
          "Service Tax : 55.58", "Net Amount : 426.08", "Balance : 326.08"},
         {"GSTIN"}},
    };
    for (const BillCase &c : cases) {
        SCOPED_TRACE(windowNameOf(c.form).toStdString());
        OrderRecord stored = orders_test::variantOrder(c.form);
        stored.voucherId = 40;
        FillOrderBillTable(stored, orders_test::policyOf(c.form));
        const db::Recordset rows = staged(data::CompanyListDb(), QStringLiteral("Printing2"));
        ASSERT_EQ(rows.recordCount(), 3);
        EXPECT_EQ(rows.at(0, QStringLiteral("C6")).toString(), QLatin1String(c.c6));
        EXPECT_EQ(rows.at(0, QStringLiteral("C7")).toString(), QLatin1String(c.c7));
        EXPECT_EQ(rows.at(2, QStringLiteral("T36")).toString(),
                  c.balanceBefore ? QStringLiteral("27AAAPL1234C1ZE") : QString());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows.at(i, QStringLiteral("N1")).toInt(), i + 1);
            EXPECT_EQ(rows.at(i, QStringLiteral("C5")).toString(), QLatin1String(c.companyC5));
            EXPECT_EQ(rows.at(i, QStringLiteral("N6")).toDouble(),
                      Money::fromText(QString::fromLatin1(c.serviceTax)).toDouble());
            EXPECT_EQ(rows.at(i, QStringLiteral("T30")).toString(), QLatin1String(c.balance));
            EXPECT_EQ(rows.at(i, QStringLiteral("M1")).toString(),
                      QStringLiteral("SH(2)DC  SH(1)DC  "));
            EXPECT_EQ(rows.at(i, QStringLiteral("C15")).toString(), QStringLiteral("40.jpg"));
            // the balance before this order: the opening balance, on the GST bill only
            EXPECT_EQ(rows.at(i, QStringLiteral("N13")).toDouble(), c.balanceBefore ? 250.0 : 0.0);
        }
        EXPECT_EQ(rows.at(1, QStringLiteral("T19")).toString(), QStringLiteral("PR"));
        // The words follow the balance, so they differ between the two forms.
        EXPECT_EQ(rows.at(0, QStringLiteral("M7")).toString(),
                  printing::AmountInWords(QLatin1String(c.balance)));

        // The policy names the form's own bill and slip layouts. Both print the rows staged above,
        // so every expected text must be on both and no unwanted one on either.
        const DocumentFields layouts = orders_test::policyOf(c.form).documentFields();
        for (const QString &file :
             {QString::fromLatin1(layouts.billReport), QString::fromLatin1(layouts.slipReport)}) {
            const QString text = pdfText(file, QStringLiteral("Printing2"));
            for (const QString &s : c.printed)
                EXPECT_TRUE(text.contains(s))
                    << file.toStdString() << " lacks " << s.toStdString() << "\n"
                    << text.toStdString();
            for (const QString &s : c.neverPrinted)
                EXPECT_FALSE(text.contains(s))
                    << file.toStdString() << " shows " << s.toStdString();
        }
    }
    // The bill's barcode picture reads back as the order number.
    const QImage picture(platform::appPath(QStringLiteral("Bar/40.jpg")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(scan(picture), QStringList{QStringLiteral("00012")});
}

TEST_F(FormDocuments, TagsBarcodeTagsAndStickersOfEachForm)
{
    // Both forms go through the same checks with the same quantities, 2 shirts and 1 saree at 2
    // tags each, which gives 6 tags. `gst` picks the expected value where the forms differ.
    for (const VariantForm form : {VariantForm::TaxOnGross, VariantForm::WithoutGst}) {
        SCOPED_TRACE(windowNameOf(form).toStdString());
        const bool gst = form == VariantForm::TaxOnGross;
        OrderRecord o = orders_test::variantOrder(form, QStringLiteral("A-7"));
        o.voucherId = 40;
        const OrderFormPolicy &policy = orders_test::policyOf(form);

        // Garment tags: 2 shirts x 2 tags, 1 saree x 2 tags, numbered through the order.
        FillTagsTable(o, policy);
        db::Recordset tags = staged(data::CompanyListDb(), QStringLiteral("Printing"));
        ASSERT_EQ(tags.recordCount(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(tags.at(i, QStringLiteral("N1")).toInt(), i + 1);
            EXPECT_EQ(tags.at(i, QStringLiteral("T8")).toString(), i < 4 ? "4" : "2");
            EXPECT_EQ(tags.at(i, QStringLiteral("T9")).toString(), QStringLiteral("6"));
            EXPECT_EQ(tags.at(i, QStringLiteral("T10")).toString(), QStringLiteral("11-03-2024"));
        }
        EXPECT_EQ(tags.at(0, QStringLiteral("M3")).toString(),
                  QStringLiteral("Dry Clean, Press, "));
        EXPECT_EQ(tags.at(0, QStringLiteral("M4")).toString(), QStringLiteral("DC, PR, "));
        EXPECT_EQ(tags.at(5, QStringLiteral("M7")).toString(),
                  gst ? QString() : QStringLiteral("Shirt, Saree, "));

        // Barcode tags: one per garment tag, numbered within the line; the form without GST
        // carries the customer's name and phone only and no totals.
        FillBarcodeTagTable(o, policy);
        const db::Recordset labels = staged(data::ReportConn(), QStringLiteral("Cake"));
        ASSERT_EQ(labels.recordCount(), 6);
        for (int i = 0; i < 6; ++i) {
            // Rows 0 to 3 are the shirts' tags 1 to 4; rows 4 and 5 are the saree's, numbered 1
            // and 2 again.
            EXPECT_EQ(labels.at(i, QStringLiteral("N1")).toInt(), i < 4 ? i + 1 : i - 3);
            EXPECT_EQ(labels.at(i, QStringLiteral("T4")).toString(), QStringLiteral("A-7"));
            EXPECT_EQ(labels.at(i, QStringLiteral("Filename")).toString(),
                      QStringLiteral("40.jpg"));
            EXPECT_EQ(labels.at(i, QStringLiteral("T11")).toString(),
                      QStringLiteral("Sparkle Cleaners"));
            EXPECT_EQ(labels.at(i, QStringLiteral("T12")).isNull(), !gst);             // the city
            EXPECT_EQ(labels.at(i, QStringLiteral("N3")).toDouble(), gst ? 6.0 : 0.0); // its tags
        }
        const QImage picture(platform::appPath(QStringLiteral("Bar/40.jpg")));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(scan(picture), QStringList{QStringLiteral("A-7")});

        // Stickers: as many as the leading number of the answer; none for 0.
        FillStickerTable(o, QStringLiteral("2.5"), policy);
        // "2.5" gives two stickers, the whole part of the answer, while T9 still carries the
        // answer as it was typed.
        const db::Recordset stickers = staged(data::ReportConn(), QStringLiteral("Cake"));
        ASSERT_EQ(stickers.recordCount(), 2);
        EXPECT_EQ(stickers.at(1, QStringLiteral("N1")).toInt(), 2);
        EXPECT_EQ(stickers.at(1, QStringLiteral("T9")).toString(), QStringLiteral("2.5"));
        EXPECT_EQ(stickers.at(1, QStringLiteral("M1")).isNull(), true);
        EXPECT_EQ(stickers.at(1, QStringLiteral("N4")).toDouble(), gst ? 456.6 : 0.0);
        FillStickerTable(o, QStringLiteral("0"), policy);
        // Asking for none empties the table, so the two stickers staged just before are gone.
        EXPECT_EQ(staged(data::ReportConn(), QStringLiteral("Cake")).recordCount(), 0);
    }

    // An order without garment lines leaves every table as it was.
    OrderRecord empty = orders_test::variantOrder(VariantForm::WithoutGst);
    empty.lines.clear();
    FillTagsTable(empty, withoutGstPolicy());
    // The six rows are the tags staged in the loop's last round.
    EXPECT_EQ(staged(data::CompanyListDb(), QStringLiteral("Printing")).recordCount(), 6);
}

// What the Save stages: the rows each document's own fill stages, in the three tables; a
// document that fails stops the staging there, as the fills one after another do.
using StagedRows = QList<QVariantList>;

// Reads a staging table whole, each row as its values in column order, so that two fills can be
// compared without naming a column. Rows are taken in rowid order, so a difference in their order
// counts as a difference too.
StagedRows everyRow(db::Database &d, const QString &table)
{
    const db::Recordset rs =
        test::staged(d).query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    StagedRows rows;
    for (int i = 0; i < rs.recordCount(); ++i) {
        QVariantList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.at(i, rs.fieldName(c));
        rows << row;
    }
    return rows;
}

// The order is fixed as bill, garment tags, barcode tags. The test below relies on it when it
// picks a table by its position.
QList<StagedRows> stagedDocuments()
{
    return {everyRow(data::CompanyListDb(), QStringLiteral("Printing2")),
            everyRow(data::CompanyListDb(), QStringLiteral("Printing")),
            everyRow(data::ReportConn(), QStringLiteral("Cake"))};
}

// An earlier print in each of the three tables.
void stageEarlierPrint()
{
    // One recognisable row is put in each table. A table that a later fill passes over still holds
    // it, and one that a failed fill emptied does not.
    const QList<printing::StagingRow> earlier{
        printing::StagingRow().set(QStringLiteral("T1"), QStringLiteral("earlier"))};
    printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing2"), earlier);
    printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing"), earlier);
    printing::FillStagingTable(data::ReportConn(), QStringLiteral("Cake"), earlier);
}

TEST_F(FormDocuments, TheSaveStagesWhatEachDocumentStagesAlone)
{
    exec(QStringLiteral("UPDATE Options SET ON3 = 1, BillFooter2 = '2'"));
    struct
    {
        const OrderFormPolicy &policy;
        OrderRecord order;
    } forms[] = {{discountBeforeTaxPolicy(), order(QStringLiteral("A-9"))},
                 {taxOnGrossPolicy(), orders_test::variantOrder(VariantForm::TaxOnGross)},
                 {withoutGstPolicy(), orders_test::variantOrder(VariantForm::WithoutGst)}};
    qint64 stored = 40;
    // Bound by reference, so the id given to the order below stays in it for all the fills.
    for (auto &[policy, o] : forms) {
        SCOPED_TRACE(policy.formName().toStdString());
        // The forms get the ids 40, 41 and 42, so each draws a picture of its own and the check
        // that it exists can't be met by another form's file.
        o.voucherId = stored++;
        FillOrderBillTable(o, policy);
        FillTagsTable(o, policy);
        FillBarcodeTagTable(o, policy);
        const QList<StagedRows> alone = stagedDocuments();
        // Without these three checks the comparison below would also pass if both ways of staging
        // produced nothing.
        ASSERT_FALSE(alone[0].isEmpty());
        ASSERT_FALSE(alone[1].isEmpty());
        ASSERT_FALSE(alone[2].isEmpty());

        // Replaces the rows just read, so the tables can match `alone` only if the combined fill
        // stages all three again.
        stageEarlierPrint();
        FillSavedOrderTables(o, policy);
        EXPECT_EQ(stagedDocuments(), alone);
        EXPECT_TRUE(QFileInfo::exists(platform::appPath(
            QStringLiteral("Bar/") + orderBarcodePictureName(o.voucherId, o.vchNo))));
    }

    // A customer gone stops at the bill; an item gone at the tags, after the bill.
    stageEarlierPrint();
    const QList<StagedRows> earlier = stagedDocuments();
    OrderRecord stranger = order();
    stranger.accountId = 99;
    OrderRecord unknownItem = order();
    unknownItem.lines[1].itemId = 42;
    // The bill can be staged although the item is no longer in the masters. Its rows are kept as
    // what the combined fill should leave behind when it fails later, at the tags.
    FillOrderBillTable(unknownItem);
    const StagedRows billOfUnknownItem =
        everyRow(data::CompanyListDb(), QStringLiteral("Printing2"));
    ASSERT_EQ(billOfUnknownItem.size(), 3);
    const struct
    {
        const char *what;
        OrderRecord order;
        // The tables expected after the failure, in the order bill, tags, barcode tags. The
        // document that fails leaves its table empty, those before it are complete, and those
        // after it keep the earlier print.
        QList<StagedRows> staged;
    } failures[] = {{"customer gone", stranger, {{}, earlier[1], earlier[2]}},
                    {"item gone", unknownItem, {billOfUnknownItem, {}, earlier[2]}}};
    for (const auto &[what, o, staged] : failures) {
        SCOPED_TRACE(what);
        // Staged again for each case, since the one before has already emptied or replaced some of
        // the tables.
        stageEarlierPrint();
        EXPECT_THROW(FillSavedOrderTables(o), db::DbError);
        EXPECT_EQ(stagedDocuments(), staged);
    }
}

} // namespace

// An older order whose number is too long for a barcode (an older program stored 10,000
// characters) prints every one of its documents without the picture and says so each time: no
// error names a file, and no picture is written. A number at the bound draws one that scans.
TEST_F(OrderDocuments, AnOrderNumberTooLongForItsBarcodePrintsWithoutThePicture)
{
    data::OpenReportDatabase();
    o.vchNo = QString(10000, QLatin1Char('7'));
    const QString told = QStringLiteral("Order No. 77777777777777777777... is too long for a "
                                        "barcode: its documents print without the barcode "
                                        "picture.");
    EXPECT_EQ(orderBarcodeLeftOutText(o.vchNo), told);
    {
        // Collects the messages shown while it is in scope, so the fills don't wait for someone to
        // close a dialog.
        test::DialogScript dialogs;
        ASSERT_NO_THROW(FillSavedOrderTables(o));
        ASSERT_NO_THROW(FillOrderBillTable(o));
        ASSERT_NO_THROW(FillBarcodeTagTable(o));
        // Read before the stickers are staged, because they go into the same table and replace the
        // barcode tags.
        EXPECT_EQ(staged(data::ReportConn(), QStringLiteral("Cake"))
                      .at(0, QStringLiteral("Filename"))
                      .toString(),
                  QString());
        ASSERT_NO_THROW(FillStickerTable(o, QStringLiteral("2")));
        // Four calls give four messages. The combined fill stages two documents that carry the
        // picture, the bill and the barcode tags, but tells the user once.
        EXPECT_EQ(dialogs.texts(), QStringList(4, told));
    }
    const db::Recordset bill = staged(data::CompanyListDb(), QStringLiteral("Printing2"));
    ASSERT_EQ(bill.recordCount(), 3);
    EXPECT_EQ(bill.at(0, QStringLiteral("C15")).toString(), QString());
    const db::Recordset stickers = staged(data::ReportConn(), QStringLiteral("Cake"));
    ASSERT_EQ(stickers.recordCount(), 2);
    EXPECT_EQ(stickers.at(0, QStringLiteral("Filename")).toString(), QString());
    EXPECT_FALSE(QFileInfo::exists(platform::appPath(QStringLiteral("Bar/40.jpg"))));
    EXPECT_TRUE(pdfText(QStringLiteral("Order.rpt"), QStringLiteral("Printing2"))
                    .contains(QLatin1String("Abc Traders")));

    // Twenty characters, the four of "ORD-" and sixteen digits. Bar/40.jpg was shown to be absent
    // just above, so the picture scanned here can only come from this fill.
    o.vchNo = QStringLiteral("ORD-5678901234567890");
    FillBarcodeTagTable(o);
    EXPECT_EQ(scan(QImage(platform::appPath(QStringLiteral("Bar/40.jpg")))), QStringList{o.vchNo});
}
