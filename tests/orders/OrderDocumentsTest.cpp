#include "orders/OrderDocuments.h"
#include "OrderFixture.h"
#include "data/Databases.h"
#include "orders/OrderLines.h"
#include "platform/core/AppFolder.h"
#include "printing/AmountInWords.h"
#include "printing/Reports.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <zbar.h>

#include <gtest/gtest.h>

using namespace orders;

namespace {

// Reads a picture as a scanner reads a printed label, with a white margin around it.
QStringList scan(const QImage &picture)
{
    QImage paper(picture.width() + 60, picture.height() + 20, QImage::Format_Grayscale8);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        p.drawImage(30, 10, picture);
    }
    QByteArray bytes;
    for (int y = 0; y < paper.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(paper.constScanLine(y)), paper.width());
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t *image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(paper.width()), unsigned(paper.height()));
    zbar::zbar_image_set_data(image, bytes.constData(), unsigned(bytes.size()), nullptr);
    QStringList found;
    if (zbar::zbar_scan_image(scanner, image) > 0)
        for (const zbar::zbar_symbol_t *s = zbar::zbar_image_first_symbol(image); s;
             s = zbar::zbar_symbol_next(s))
            found << QString::fromLatin1(zbar::zbar_symbol_get_data(s));
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    found.removeDuplicates();
    return found;
}

// A report file of the application over a staging table, exported to PDF and read back.
QString pdfText(const QString &reportFile, const QString &table)
{
    QFile::remove(platform::appPath(reportFile));
    EXPECT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + reportFile,
                            platform::appPath(reportFile)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    EXPECT_TRUE(printing::OpenReportFile(reportFile, table).format().exportPdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class OrderDocuments : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        exec(QStringLiteral("UPDATE Job SET OT1 = 'Y' WHERE JobID = 1"));
        exec(QStringLiteral("UPDATE Account SET Phone = '2345', City = 'Pune', OpBal = 250 "
                            "WHERE AccountID = 1"));
        exec(QStringLiteral("DELETE FROM Company"));
        exec(QStringLiteral("INSERT INTO Company (CompanyName, City, GSTNo) VALUES ('Sparkle "
                            "Cleaners', 'Pune', '27ABCDE1234F1Z5')"));
        exec(QStringLiteral("UPDATE Options SET ON3 = 0, BillFooter2 = '2'"));
        o = order();
        // 637.2 less 10.5 and 89.5 received leave 537.2; the lines' discounts are 70.8.
        o.typedDiscount = orders_test::money("10.5");
        o.received = orders_test::money("89.5");
        data::OpenCompanyListDatabase();
    }
    db::Recordset staged(db::Database &d, const QString &table)
    {
        return d.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    }
    OrderRecord o;
};

} // namespace

TEST(OrderBarcode, TheOrderNumbersOwnTextAndASafePictureName)
{
    const struct
    {
        const char *vchNo, *text, *picture;
    } cases[] = {{"123", "00123", "00123.jpg"},
                 {"1234567", "1234567", "1234567.jpg"},
                 {"A12", "A12", "A12.jpg"},
                 {"ORD-099", "ORD-099", "ORD-099.jpg"},
                 {"12 B", "12 B", "12B.jpg"},
                 {"../../x", "../../x", "x.jpg"},
                 {"C:\\Bar\\7", "C:\\Bar\\7", "CBar7.jpg"},
                 {"%$/", "%$/", "00000.jpg"}};
    for (const auto &c : cases) {
        EXPECT_EQ(orderBarcodeText(QLatin1String(c.vchNo)), QLatin1String(c.text)) << c.vchNo;
        EXPECT_EQ(orderBarcodePictureName(QLatin1String(c.vchNo)), QLatin1String(c.picture))
            << c.vchNo;
    }
}

TEST_F(OrderDocuments, TheBillHoldsEveryJobLineTheTotalsAndTheBalanceInWords)
{
    FillOrderBillTable(o);
    const db::Recordset rows = staged(data::CompanyListDb(), QStringLiteral("Printing2"));
    ASSERT_EQ(rows.recordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i, QStringLiteral("N1")).toInt(), i + 1);
        EXPECT_EQ(rows.at(i, QStringLiteral("T35")).toString(), QStringLiteral("81.30"));
        EXPECT_EQ(rows.at(i, QStringLiteral("M1")).toString(),
                  QStringLiteral("SH(2)DC  SH(1.5)DC  "));
        EXPECT_EQ(rows.at(i, QStringLiteral("C15")).toString(), QStringLiteral("00012.jpg"));
        EXPECT_EQ(rows.at(i, QStringLiteral("N13")).toDouble(), 250.0); // opening balance only
        EXPECT_EQ(rows.at(i, QStringLiteral("C5")).toString(), QStringLiteral("27ABCDE1234F1Z5"));
    }
    EXPECT_EQ(rows.at(1, QStringLiteral("T19")).toString(), QStringLiteral("PR"));
    EXPECT_EQ(rows.at(0, QStringLiteral("T23")).toString(), QStringLiteral("998712"));
    EXPECT_EQ(rows.at(2, QStringLiteral("N5")).toInt(), 8);
    EXPECT_EQ(rows.at(0, QStringLiteral("M7")).toString(), printing::AmountInWords("537.2"));

    // The barcode picture reads back as the order code.
    const QImage picture(platform::appPath(QStringLiteral("Bar/00012.jpg")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(scan(picture), QStringList{QStringLiteral("00012")});

    for (const char *file : {"Order.rpt", "Order Slip.rpt"}) {
        const QString text = pdfText(QLatin1String(file), QStringLiteral("Printing2"));
        for (const char *expected : {"Sparkle Cleaners", "ABC TRADERS", "12", "DC", "PR", "637.20",
                                     "537.20", "81.30", "FIVE HUNDRED"})
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << file << " " << expected;
    }

    // An order without lines leaves the last document; a customer gone empties the table.
    OrderRecord empty = o;
    empty.lines.clear();
    FillOrderBillTable(empty);
    EXPECT_EQ(staged(data::CompanyListDb(), QStringLiteral("Printing2")).recordCount(), 3);
    OrderRecord stranger = o;
    stranger.accountId = 99;
    EXPECT_THROW(FillOrderBillTable(stranger), db::DbError);
    EXPECT_EQ(staged(data::CompanyListDb(), QStringLiteral("Printing2")).recordCount(), 0);
}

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
    EXPECT_EQ(rows.at(0, QStringLiteral("M3")).toString(), QStringLiteral("Dry Clean, Press, "));
    EXPECT_EQ(rows.at(0, QStringLiteral("M4")).toString(), QStringLiteral("DC, PR, "));
    EXPECT_EQ(rows.at(6, QStringLiteral("M3")).toString(), QStringLiteral("Dry Clean, "));
    EXPECT_EQ(rows.at(0, QStringLiteral("M7")).toString(),
              QStringLiteral("[2]Shirt(DC, PR, )[1.5]Shirt(DC, )"));
    const QString text = pdfText(QStringLiteral("Tags.rpt"), QStringLiteral("Printing"));
    EXPECT_TRUE(text.contains(QLatin1String("Order 12")));
    EXPECT_TRUE(text.contains(QLatin1String("7/7")));
}

TEST_F(OrderDocuments, BarcodeTagsAndStickersCarryTheOrdersOwnCode)
{
    o.vchNo = QStringLiteral("A-12/x");
    FillBarcodeTagTable(o);
    const db::Recordset tags = staged(data::ReportConn(), QStringLiteral("Cake"));
    ASSERT_EQ(tags.recordCount(), 7);
    EXPECT_EQ(tags.at(3, QStringLiteral("N1")).toInt(), 4);
    EXPECT_EQ(tags.at(4, QStringLiteral("N1")).toInt(), 1);
    EXPECT_EQ(tags.at(4, QStringLiteral("T8")).toString(), QStringLiteral("3"));
    EXPECT_EQ(tags.at(0, QStringLiteral("T9")).toString(), QStringLiteral("7"));
    EXPECT_EQ(tags.at(0, QStringLiteral("N9")).toInt(), 2);
    EXPECT_EQ(tags.at(0, QStringLiteral("T4")).toString(), QStringLiteral("A-12/x"));
    EXPECT_EQ(tags.at(0, QStringLiteral("Filename")).toString(), QStringLiteral("A-12x.jpg"));
    EXPECT_EQ(tags.at(0, QStringLiteral("T11")).toString(), QStringLiteral("Sparkle Cleaners"));
    EXPECT_EQ(tags.at(0, QStringLiteral("T14")).toString(), QString()); // Null written as ""
    EXPECT_FALSE(tags.at(0, QStringLiteral("T14")).isNull());
    const QImage picture(platform::appPath(QStringLiteral("Bar/A-12x.jpg")));
    EXPECT_EQ(scan(picture), QStringList{QStringLiteral("A-12/X")});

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
