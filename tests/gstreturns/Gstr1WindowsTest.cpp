#include "ReturnsWindowsFixture.h"
#include "WorkbookSheets.h"

#include "../masters/XlsxReader.h"

#include "gstreturns/Windows.h"
#include "gstreturns/frmGSTDocIssued.h"
#include "gstreturns/frmGSTExcelWorkbook.h"
#include "gstreturns/frmGSTHSNReport.h"
#include "gstreturns/frmGSTR1c.h"
#include "gstreturns/frmGSTReport1.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "support/DialogScript.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace gstreturns;

// The windows of the HSN summary, documents issued, notes and advances and the complete
// workbook, opened as the GSTR-1 panel opens them, on a company with June documents.
class Gstr1Windows : public ReturnsWindowsFixture
{
protected:
    void SetUp() override
    {
        ReturnsWindowsFixture::SetUp();
        juneBills();
        Doc d{201,
              "Debit.Note",
              "DN/1",
              QDate(2024, 6, 10),
              0,
              {},
              "27",
              1115,
              {intra(500, 5), intra(500, 18)}};
        d.voucherExtra = {{"OriginalInvoiceNo", QStringLiteral("INV/9")}};
        document(d);
        document(
            {202, "Credit.Note", "CN/1", QDate(2024, 6, 11), 0, {}, "27", 118, {intra(100, 18)}});
        document({501,
                  "Advance Receipt",
                  "AR1",
                  QDate(2024, 6, 4),
                  0,
                  {},
                  "27",
                  1180,
                  {intra(1000, 18)}});
        document({502, "Advance Receipt", "AR2", QDate(2024, 6, 5), 0, {}, "33", 0, {intra(0, 5)}});
        document(
            {503, "Advance Receipt", "AR3", QDate(2024, 6, 6), 0, {}, "7", 590, {inter(500, 18)}});
        Doc paid{601, "Sale", "GST/24-25/0103", QDate(2024, 6, 12), 2, {},
                 {},  118,    {inter(100, 18)}};
        paid.voucherExtra = {{"BookletNo", QStringLiteral("ADV-1")}};
        document(paid);
    }
    // A notes-and-advances window as the panel's button opens it.
    frmGSTR1c *section(frmGSTReport1 *panel, int index)
    {
        auto *w = qobject_cast<frmGSTR1c *>(panel->cmdGST_Click(index));
        owned << w;
        return w;
    }
    QString box(QWidget *w, int n)
    {
        return w->findChild<QLineEdit *>(QStringLiteral("txtV%1").arg(n))->text();
    }
};

TEST_F(Gstr1Windows, PanelOpensTheRealWindowsWithTheirSections)
{
    auto *panel = open<frmGSTReport1>("frmGSTReport1");
    const struct
    {
        int index;
        const char *className, *section;
    } targets[] = {{4, "gstreturns::frmGSTR1c", "Detail of Debit Notes"},
                   {5, "gstreturns::frmGSTR1c", "Detail of Credit Notes"},
                   {6, "gstreturns::frmGSTR1c", "Detail of Advance Receipts"},
                   {7, "gstreturns::frmGSTR1c", "Invoices on which Tax Already Paid"},
                   {10, "gstreturns::frmGSTExcelWorkbook", nullptr},
                   {14, "gstreturns::frmGSTHSNReport", nullptr},
                   {17, "gstreturns::frmGSTDocIssued", nullptr}};
    for (const auto &t : targets) {
        ASSERT_TRUE(panel->button(t.index)->isEnabled()) << t.index;
        QTest::mouseClick(panel->button(t.index), Qt::LeftButton);
        ASSERT_FALSE(shown.isEmpty());
        QWidget *w = shown.takeLast();
        owned << w;
        EXPECT_STREQ(w->metaObject()->className(), t.className);
        if (t.section) {
            EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblHeader1"))->text(),
                      QString::fromLatin1(t.section));
        }
    }
}

TEST_F(Gstr1Windows, NoteSectionsListTheirLinesWithTotalsAndExportNothing)
{
    auto *panel = open<frmGSTReport1>("frmGSTReport1");
    frmGSTR1c *debit = section(panel, 4);
    // Opening: the latest voucher's day, an empty grid and empty boxes.
    EXPECT_EQ(debit->dtpToDate->date(), QDate(2024, 6, 12));
    EXPECT_EQ(debit->Grid->columnCount(), 0);
    EXPECT_TRUE(box(debit, 1).isEmpty());
    june(debit);
    QTest::mouseClick(debit->cmdOK, Qt::LeftButton);
    ASSERT_EQ(debit->Grid->columnCount(), 13);
    EXPECT_EQ(debit->Grid->columnCaption(0), QStringLiteral("Dr. Note No."));
    ASSERT_EQ(debit->Grid->rowCount(), 29);
    EXPECT_EQ(debit->Grid->cellText(1, 0), QStringLiteral("DN/1"));
    EXPECT_EQ(debit->Grid->cellText(1, 2), QStringLiteral("INV/9"));
    EXPECT_EQ(debit->Grid->rowTag(1), 201);
    EXPECT_EQ(debit->Grid->rowTag(2), 0);
    const QStringList boxes = {box(debit, 1), box(debit, 2), box(debit, 3), box(debit, 4),
                               box(debit, 5), box(debit, 6), box(debit, 7)};
    EXPECT_EQ(boxes,
              (QStringList{"1,115.00", "1,000.00", "0.00", "57.50", "57.50", "0.00", "115.00"}));
    QTest::mouseClick(debit->cmdExcel, Qt::LeftButton);
    QTest::mouseClick(debit->cmdExport, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs.count(), 0);

    frmGSTR1c *credit = section(panel, 5);
    june(credit);
    QTest::mouseClick(credit->cmdOK, Qt::LeftButton);
    EXPECT_EQ(credit->Grid->columnCaption(0), QStringLiteral("Cr. Note No."));
    EXPECT_EQ(credit->Grid->cellText(0, 0), QStringLiteral("CN/1"));
    EXPECT_EQ(credit->Grid->cellText(1, 0), QString());
    EXPECT_EQ(box(credit, 1), QStringLiteral("118.00"));
    // The other window keeps its own grid.
    EXPECT_EQ(debit->Grid->cellText(0, 0), QStringLiteral("DN/1"));
}

TEST_F(Gstr1Windows, AdvanceSectionsListByStateAndExportTheirTemplates)
{
    auto *panel = open<frmGSTReport1>("frmGSTReport1");
    frmGSTR1c *receipts = section(panel, 6);
    june(receipts);
    QTest::mouseClick(receipts->cmdOK, Qt::LeftButton);
    ASSERT_EQ(receipts->Grid->columnCount(), 4);
    ASSERT_EQ(receipts->Grid->rowCount(), 29);
    EXPECT_EQ(receipts->Grid->cellText(0, 0), QStringLiteral("07-Delhi"));
    EXPECT_EQ(receipts->Grid->cellText(1, 2), QStringLiteral("1000"));
    EXPECT_EQ(receipts->Grid->cellText(2, 0), QStringLiteral("33-Tamil Nadu"));
    EXPECT_TRUE(receipts->Label2->text().isEmpty());
    EXPECT_EQ(receipts->Label3->text(), QStringLiteral("Taxable Amount"));
    EXPECT_EQ(box(receipts, 2), QStringLiteral("1,500.00"));
    EXPECT_EQ(box(receipts, 6), QStringLiteral("0.00"));
    EXPECT_TRUE(box(receipts, 3).isEmpty());

    // The export skips the row of amount 0 and the empty rows.
    QTest::mouseClick(receipts->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("at")));
    EXPECT_EQ(readCsvLines(opened[0]),
              (QStringList{"Place Of Supply,Rate,Gross Advance Received,Cess Amount",
                           "07-Delhi,18,500,0", "27-Maharashtra,18,1000,0"}));
    QTest::mouseClick(receipts->cmdExport, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    const SheetContents sheet = readFirstSheet(opened[1]);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.cells.value("A1"), QStringLiteral("Summary For Advance Received (11B)"));
    EXPECT_EQ(sheet.cells.value("A5"), QStringLiteral("07-Delhi"));
    EXPECT_EQ(sheet.cells.value("C6"), QStringLiteral("1000"));
    EXPECT_FALSE(sheet.cells.contains("A7"));

    frmGSTR1c *paid = section(panel, 7);
    june(paid);
    QTest::mouseClick(paid->cmdOK, Qt::LeftButton);
    ASSERT_EQ(paid->Grid->rowCount(), 1); // no empty rows in this section
    EXPECT_EQ(paid->Grid->columnCaption(1), QStringLiteral("Tax %"));
    EXPECT_EQ(paid->Grid->cellText(0, 0), QStringLiteral("07-Delhi"));
    EXPECT_EQ(paid->Label2->text(), QStringLiteral("Total Bills Amount"));
    EXPECT_TRUE(box(paid, 2).isEmpty());
    QTest::mouseClick(paid->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(QFileInfo(opened[2]).fileName().startsWith(QStringLiteral("atadj")));
    EXPECT_EQ(readCsvLines(opened[2]).value(1), QStringLiteral("07-Delhi,18,100,0"));

    // A window whose caption names no section builds nothing.
    auto *plain = open<frmGSTR1c>("frmGSTR1c");
    QTest::mouseClick(plain->cmdOK, Qt::LeftButton);
    QTest::mouseClick(plain->cmdExcel, Qt::LeftButton);
    EXPECT_EQ(plain->Grid->columnCount(), 0);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(dialogs.count(), 3); // the three copies written
}

TEST_F(Gstr1Windows, HsnAndDocumentWindowsBuildOnOkAndExport)
{
    auto *hsn = open<frmGSTHSNReport>("frmGSTHSNReport");
    EXPECT_EQ(hsn->Grid->columnCount(), 0);
    EXPECT_EQ(hsn->GetUQC(QStringLiteral("Bag")), QStringLiteral("BAG-BAGS"));
    june(hsn);
    QTest::mouseClick(hsn->cmdOK, Qt::LeftButton);
    QTest::mouseClick(hsn->cmdOK, Qt::LeftButton);
    ASSERT_EQ(hsn->Grid->columnCount(), 10);
    ASSERT_EQ(hsn->Grid->rowCount(), 1);
    EXPECT_TRUE(hsn->Grid->isTotalsLineShown());
    EXPECT_EQ(hsn->Grid->cellText(0, 3), QStringLiteral("4"));
    EXPECT_EQ(hsn->Grid->cellText(0, 4), QStringLiteral("2688"));
    EXPECT_EQ(hsn->Grid->displayText(0, 4), QStringLiteral("2688.00"));
    QTest::mouseClick(hsn->cmdExport, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const SheetContents sheet = readFirstSheet(opened[0]);
    EXPECT_EQ(sheet.cells.value("A1"), QStringLiteral("Summary For HSN(12)"));
    EXPECT_EQ(sheet.cells.value("A5"), QStringLiteral("9988"));
    EXPECT_EQ(sheet.cells.value("C5"), QStringLiteral("UNT-UNITS"));

    // A line without an HSN code: its row is written as the grid shows it, with the code
    // empty, and the finished export says how many lines have no code.
    exec("UPDATE VAT SET HSNCode = NULL WHERE VoucherID = 102");
    QTest::mouseClick(hsn->cmdOK, Qt::LeftButton);
    ASSERT_EQ(hsn->Grid->rowCount(), 2);
    EXPECT_EQ(hsn->Grid->cellText(0, 0), QString());
    dialogs.shown.clear();
    QTest::mouseClick(hsn->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    const QStringList hsnLines = readCsvLines(opened[1]);
    ASSERT_EQ(hsnLines.size(), 4);
    EXPECT_EQ(hsnLines[1], QStringLiteral(",,UNT-UNITS,1,1180,18,1000,180,0,0,0"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The file was saved as ") +
                          QDir::toNativeSeparators(opened[1]) +
                          QStringLiteral(".\n\n1 line of this period has no HSN code: its HSN row "
                                         "is written with the code empty, and the offline tool "
                                         "refuses such a row.")});
    exec("UPDATE VAT SET HSNCode = '9988' WHERE VoucherID = 102");
    opened.clear();
    dialogs.shown.clear();

    auto *docs = open<frmGSTDocIssued>("frmGSTDocIssued");
    june(docs);
    QTest::mouseClick(docs->cmdOK, Qt::LeftButton);
    ASSERT_EQ(docs->Grid->rowCount(), 3);
    EXPECT_EQ(docs->Grid->cellText(2, 0), QStringLiteral("Invoices for outward supply"));
    EXPECT_EQ(docs->Grid->cellText(2, 3), QStringLiteral("3"));
    QTest::mouseClick(docs->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const QStringList lines = readCsvLines(opened[0]);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              QStringLiteral("Nature of Document,Sr. No. From,Sr. No. To,Total Number,Cancelled"));
    EXPECT_EQ(lines[3], QStringLiteral("Invoices for outward supply,GST24250101,GST24250103,3,0"));
    // The finished export said where its copy went.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("The file was saved as ") +
                                           QDir::toNativeSeparators(opened[0]) + QLatin1Char('.')});
}

TEST_F(Gstr1Windows, WorkbookWindowWritesTheCompleteReturnOfItsPeriod)
{
    auto *w = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    EXPECT_FALSE(w->Grid->isVisibleTo(w));
    EXPECT_EQ(w->cmdOK->text(), QStringLiteral("&Create Excel Workbook Now"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("12-06-2024"));
    june(w);
    // A line without an HSN code stops nothing: its row has the code empty.
    exec("UPDATE VAT SET HSNCode = NULL WHERE VoucherID = 102");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], w->lastWorkbookPath());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The file was saved as ") +
                          QDir::toNativeSeparators(opened[0]) +
                          QStringLiteral(".\n\n1 line of this period has no HSN code: its HSN row "
                                         "is written with the code empty, and the offline tool "
                                         "refuses such a row.")});
    dialogs.shown.clear();
    const WorkbookContents book = readWorkbook(opened[0]);
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.names.size(), 11);
    EXPECT_EQ(book.cell("b2b", "B5"), QStringLiteral("GST24250101"));
    EXPECT_EQ(book.cell("b2b", "I6"), QStringLiteral("18"));
    EXPECT_EQ(book.cell("at", "A5"), QStringLiteral("07-Delhi"));
    EXPECT_EQ(book.cell("at", "A6"), QStringLiteral("27-Maharashtra"));
    EXPECT_TRUE(book.cell("at", "A7").isEmpty()); // the tool takes no advance of 0
    EXPECT_EQ(book.cell("atadj", "A5"), QStringLiteral("07-Delhi"));
    // The HSN rows by rate: the line without a code, then 5 % on one line, 18 % on two.
    EXPECT_EQ(book.cell("hsn", "A5"), QString());
    EXPECT_EQ(book.cell("hsn", "D5"), QStringLiteral("1"));
    EXPECT_EQ(book.cell("hsn", "A6"), QStringLiteral("9988"));
    EXPECT_EQ(book.cell("hsn", "D6"), QStringLiteral("1"));
    EXPECT_EQ(book.cell("hsn", "D7"), QStringLiteral("2"));
    EXPECT_EQ(book.cell("docs", "A5"), QStringLiteral("Credit Note"));

    // The link is our fixed address.
    QTest::mouseClick(w->lblLink, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], frmGSTExcelWorkbook::downloadAddress());
    EXPECT_TRUE(opened[1].startsWith(QStringLiteral("https://")));

    // Without the template: the message, and nothing written or opened.
    QFile::remove(app.path(QStringLiteral("gst returns/Complete_GSTR1.xlsx")));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        QStringLiteral("Complete_GSTR1.xlsx File does not exist at Path: ")));
    EXPECT_EQ(opened.size(), 2);
}
