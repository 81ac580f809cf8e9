/*
 * Opens the GSTR-1 windows on a company database filled with known June vouchers, clicks their
 * buttons and checks the grid, the boxes, the messages and the files written. The usual path of a
 * test is: add vouchers, open a window, set the period with june() or period(), click cmdOK to
 * build, then click an export button and read back the file named in opened. The lists opened,
 * dialogs and shown come from the fixture and grow through a test, so counts and indexes into them
 * depend on the order of the clicks and on where a test clears them. The last test compares every
 * window in its table with the file that window writes, by one common routine.
 */
#include "ReturnsWindowsFixture.h"
#include "WorkbookSheets.h"

#include "../masters/XlsxReader.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3Sections.h"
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

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace gstreturns;

// The windows of the HSN summary, documents issued, notes and advances and the complete
// workbook, opened as the GSTR-1 panel opens them, on a company with June documents.
class Gstr1Windows : public ReturnsWindowsFixture
{
protected:
    // The expected values of most tests below are worked out from these vouchers, so a changed
    // amount, date or state here moves totals, row orders and file lines in several tests at once.
    // The last test deletes them and builds its own month.
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called here,
        // before any voucher is added.
        ReturnsWindowsFixture::SetUp();
        juneBills();
        // One note at two rates, to give two grid rows for one voucher. Its total is the sum of
        // its lines with tax: 500 + 25 at 5 % and 500 + 90 at 18 %, which is 525 + 590 = 1115.
        Doc d{201,
              "Debit.Note",
              "DN/1",
              QDate(2024, 6, 10),
              0,
              {},
              "27",
              1115,
              {intra(500, 5), intra(500, 18)}};
        // This is the text expected in column 2 of the debit note window, on the note's second row
        // as well.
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
        // State 33 with an intrastate line and no amount: the window lists this advance, but the
        // CSV, the template copy and the workbook leave it out.
        document({502, "Advance Receipt", "AR2", QDate(2024, 6, 5), 0, {}, "33", 0, {intra(0, 5)}});
        document(
            {503, "Advance Receipt", "AR3", QDate(2024, 6, 6), 0, {}, "7", 590, {inter(500, 18)}});
        // This bill serves several tests. Its booklet number brings it into the section of
        // invoices with tax already paid, its number closes the invoice series at 0103, and its
        // date, 12 June, is the latest of all, which is the day the windows open on.
        Doc paid{601, "Sale", "GST/24-25/0103", QDate(2024, 6, 12), 2, {},
                 {},  118,    {inter(100, 18)}};
        paid.voucherExtra = {{"BookletNo", QStringLiteral("ADV-1")}};
        document(paid);
    }
    // A notes-and-advances window as the panel's button opens it.
    frmGSTR1c *section(frmGSTReport1 *panel, int index)
    {
        // The section comes from the panel's own click handler, which heads the window for the
        // button index. The cast gives null when the index opens another kind of window, so only 4
        // to 7 belong here.
        auto *w = qobject_cast<frmGSTR1c *>(panel->cmdGST_Click(index));
        owned << w;
        return w;
    }
    // Reads the footer box txtV followed by n. The box must exist in the window, because the
    // pointer found is used directly.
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
        // The button's index on the panel. A null section means that the window has no heading to
        // compare.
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
        // Taking the window off the list leaves it empty for the next button, so the check above
        // proves that this very click showed a window and not an earlier one.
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
    // The note sections show no export buttons, which could write nothing; the advance
    // sections show theirs.
    {
        auto *panel = open<frmGSTReport1>("frmGSTReport1");
        for (const int index : {4, 5, 6, 7}) {
            frmGSTR1c *w = section(panel, index);
            w->show();
            // Buttons 4 and 5 open the debit and credit notes, 6 and 7 the two advance sections.
            const bool notes = index <= 5;
            // isHidden() tells whether the button itself was hidden, whatever the state of its
            // parent, so the answer does not depend on the window being on the screen.
            EXPECT_EQ(w->cmdExcel->isHidden(), notes) << index;
            EXPECT_EQ(w->cmdExport->isHidden(), notes) << index;
            w->hide();
        }
    }

    auto *panel = open<frmGSTReport1>("frmGSTReport1");
    frmGSTR1c *debit = section(panel, 4);
    // Opening: the latest voucher's day, an empty grid and empty boxes.
    EXPECT_EQ(debit->dtpToDate->date(), QDate(2024, 6, 12));
    // No columns at all before the first search: the window builds its grid on cmdOK, not when it
    // opens.
    EXPECT_EQ(debit->Grid->columnCount(), 0);
    EXPECT_TRUE(box(debit, 1).isEmpty());
    june(debit);
    QTest::mouseClick(debit->cmdOK, Qt::LeftButton);
    ASSERT_EQ(debit->Grid->columnCount(), 13);
    EXPECT_EQ(debit->Grid->columnCaption(0), QStringLiteral("Dr. Note No."));
    // The note fills rows 0 and 1, one for each rate, and empty rows pad the grid to 29. Row 1 is
    // checked to show that the number and the original invoice are repeated on the second rate's
    // row.
    ASSERT_EQ(debit->Grid->rowCount(), 29);
    EXPECT_EQ(debit->Grid->cellText(1, 0), QStringLiteral("DN/1"));
    EXPECT_EQ(debit->Grid->cellText(1, 2), QStringLiteral("INV/9"));
    // A filled row carries its voucher's ID as its tag, and a padding row carries 0, which is how
    // the two are told apart.
    EXPECT_EQ(debit->Grid->rowTag(1), 201);
    EXPECT_EQ(debit->Grid->rowTag(2), 0);
    const QStringList boxes = {box(debit, 1), box(debit, 2), box(debit, 3), box(debit, 4),
                               box(debit, 5), box(debit, 6), box(debit, 7)};
    EXPECT_EQ(boxes,
              (QStringList{"1,115.00", "1,000.00", "0.00", "57.50", "57.50", "0.00", "115.00"}));
    // A search only fills the window: it opens no file and shows no message.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs.count(), 0);

    frmGSTR1c *credit = section(panel, 5);
    june(credit);
    QTest::mouseClick(credit->cmdOK, Qt::LeftButton);
    EXPECT_EQ(credit->Grid->columnCaption(0), QStringLiteral("Cr. Note No."));
    // A single rate gives a single row, so row 1 is already padding here, unlike in the debit
    // window.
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
    // Rows are in order of the state code, so 07 comes before 27 although the Delhi advance is the
    // later one.
    EXPECT_EQ(receipts->Grid->cellText(0, 0), QStringLiteral("07-Delhi"));
    // The advance of 0 charged CGST and SGST: it is placed in the shop's own state.
    EXPECT_EQ(receipts->Grid->cellText(1, 2), QStringLiteral("0"));
    EXPECT_EQ(receipts->Grid->cellText(2, 0), QStringLiteral("27-Maharashtra"));
    EXPECT_TRUE(receipts->Label2->text().isEmpty());
    EXPECT_EQ(receipts->Label3->text(), QStringLiteral("Taxable Amount"));
    // The sum of the advances, 500 + 0 + 1,000. Boxes this section does not use, such as box 3,
    // stay empty and do not show 0.00.
    EXPECT_EQ(box(receipts, 2), QStringLiteral("1,500.00"));
    EXPECT_EQ(box(receipts, 6), QStringLiteral("0.00"));
    EXPECT_TRUE(box(receipts, 3).isEmpty());

    // The export skips the row of amount 0 and the empty rows.
    QTest::mouseClick(receipts->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // The prefix "at" would also fit a file named "atadj"; the heading line compared next, with
    // its "Gross Advance Received", tells the two apart.
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("at")));
    EXPECT_EQ(readCsvLines(opened[0]),
              (QStringList{"Place Of Supply,Rate,Gross Advance Received,Cess Amount",
                           "07-Delhi,18,500,0", "27-Maharashtra,18,1000,0"}));
    // cmdExcel wrote a CSV file, while cmdExport fills a workbook template with the title in A1
    // and the data from row 5 on.
    QTest::mouseClick(receipts->cmdExport, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    const SheetContents sheet = readFirstSheet(opened[1]);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.cells.value("A1"), QStringLiteral("Summary For Advance Received (11B)"));
    EXPECT_EQ(sheet.cells.value("A5"), QStringLiteral("07-Delhi"));
    EXPECT_EQ(sheet.cells.value("C6"), QStringLiteral("1000"));
    // Two advances fill rows 5 and 6, so an empty row 7 shows that the advance of 0 is skipped in
    // the template as well.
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
    // The second click is deliberate: a search must replace the rows of the one before. If it
    // added to them, the row count or the quantity of 4 below would double.
    QTest::mouseClick(hsn->cmdOK, Qt::LeftButton);
    ASSERT_EQ(hsn->Grid->columnCount(), 10);
    ASSERT_EQ(hsn->Grid->rowCount(), 1);
    EXPECT_TRUE(hsn->Grid->isTotalsLineShown());
    EXPECT_EQ(hsn->Grid->cellText(0, 3), QStringLiteral("4"));
    // The cell keeps the plain number and only the display text has two decimals, so code that
    // reads cells gets 2688 while the user sees 2688.00.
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
    // The grid has two rows but the file has three below its heading, because the file splits a
    // code by rate: the line without a code, then 9988 at 5 % and 9988 at 18 %.
    ASSERT_EQ(hsnLines.size(), 4);
    // Voucher 102 alone: no code and no description, one unit, value 1180, rate 18, taxable 1000
    // and IGST 180, then no CGST, SGST or cess.
    EXPECT_EQ(hsnLines[1], QStringLiteral(",,UNT-UNITS,1,1180,18,1000,180,0,0,0"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The file was saved as ") +
                          QDir::toNativeSeparators(opened[1]) +
                          QStringLiteral(".\n\n1 line of this period has no HSN code: its HSN row "
                                         "is written with the code empty, and the offline tool "
                                         "refuses such a row.")});
    // Puts the code back and empties both lists, so that the documents part below starts from the
    // first state and finds its own file at opened[0].
    exec("UPDATE VAT SET HSNCode = '9988' WHERE VoucherID = 102");
    opened.clear();
    dialogs.shown.clear();

    auto *docs = open<frmGSTDocIssued>("frmGSTDocIssued");
    june(docs);
    QTest::mouseClick(docs->cmdOK, Qt::LeftButton);
    ASSERT_EQ(docs->Grid->rowCount(), 3);
    EXPECT_EQ(docs->Grid->cellText(2, 0), QStringLiteral("Invoices for outward supply"));
    // Bills 0101, 0102 and 0103 form one unbroken series, counted as three documents.
    EXPECT_EQ(docs->Grid->cellText(2, 3), QStringLiteral("3"));
    QTest::mouseClick(docs->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const QStringList lines = readCsvLines(opened[0]);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              QStringLiteral("Nature of Document,Sr. No. From,Sr. No. To,Total Number,Cancelled"));
    // The files write an invoice number without its separators: GST/24-25/0101 becomes
    // GST24250101.
    EXPECT_EQ(lines[3], QStringLiteral("Invoices for outward supply,GST24250101,GST24250103,3,0"));
    // The finished export said where its copy went.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("The file was saved as ") +
                                           QDir::toNativeSeparators(opened[0]) + QLatin1Char('.')});
}

TEST_F(Gstr1Windows, WorkbookWindowWritesTheCompleteReturnOfItsPeriod)
{
    auto *w = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    // This window has a grid like the other period windows but keeps it hidden, since its cmdOK
    // writes the workbook at once and lists nothing.
    EXPECT_FALSE(w->Grid->isVisibleTo(w));
    EXPECT_EQ(w->cmdOK->text(), QStringLiteral("Create &Excel Workbook Now"));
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
    // Cleared so that the count of 1 at the end of the test can only be the message about the
    // template.
    dialogs.shown.clear();
    const WorkbookContents book = readWorkbook(opened[0]);
    ASSERT_TRUE(book.ok);
    // The number of sheets in the workbook. In the sheets read below the data starts at row 5,
    // under the headings.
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
    // The list records links as well as files, so the address follows the workbook as its second
    // entry.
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

// "Create Excel Workbook Now" clicked while a date is being typed into a period box writes the
// period typed: the file is the one the pickers set to that period write. A date that names no
// date is refused, naming it, and writes nothing, the box showing its picker's date again and
// keeping the focus. By the mouse and by the program's click alike.
TEST_F(Gstr1Windows, WorkbookWindowWritesThePeriodBeingTyped)
{
    auto *w = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    w->show();
    w->activateWindow();
    // Focus counts only in an active window. Without this wait the typing and the check of the
    // focus widget below would depend on the window system's timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Clicks the button and returns the cells of the newest file. Only the sheets are compared, as
    // each export is a file of its own.
    const auto written = [&] {
        w->cmdOK->click();
        return readWorkbook(opened.last()).sheets;
    };
    june(w);
    // The reference for the whole test: June from the 1st to the 30th, set by the pickers with
    // nothing typed.
    const auto wholeJune = written();
    ASSERT_EQ(wholeJune.value(QStringLiteral("b2b")).value(QStringLiteral("B5")),
              QStringLiteral("GST24250101"));
    const struct
    {
        // Each case starts with one end of the period wrong and types the date that completes
        // June. With the pickers at 10 to 30 June, typing 01-06-2024 must give 1 to 30 June.
        QLineEdit *box;
        QDate from, to; // the pickers before the typing
        const char *typed;
    } rows[] = {{w->txtFromDate, QDate(2024, 6, 10), QDate(2024, 6, 30), "01-06-2024"},
                {w->txtDate, QDate(2024, 6, 1), QDate(2024, 6, 10), "30-06-2024"}};
    for (const auto &row : rows) {
        period(w, row.from, row.to);
        // Guards the test itself: if the shorter period gave the same sheets, the comparison below
        // would pass even with the typed date ignored.
        EXPECT_NE(written(), wholeJune); // the pickers' own period is another file
        // The two ways differ in focus. A mouse press can move it out of the date box before the
        // click is handled, while click() moves no focus, so the window itself has to take over
        // the text still being typed.
        for (const bool byMouse : {true, false}) {
            SCOPED_TRACE(row.box->objectName().toStdString() +
                         (byMouse ? " by the mouse" : " by the program"));
            const auto clickOK = [&] {
                if (byMouse)
                    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
                else
                    w->cmdOK->click();
            };
            // Replaces the whole text of the box and stops there, with no Enter and no change of
            // focus, so the date is still being edited when the button is clicked.
            const auto type = [&](const char *typed) {
                row.box->setFocus();
                row.box->selectAll();
                QTest::keyClicks(row.box, QLatin1String(typed));
            };
            period(w, row.from, row.to);
            type(row.typed);
            const qsizetype before = opened.size();
            clickOK();
            // Exactly one new file. This has to hold before opened.last() is read, or an earlier
            // file would be compared.
            ASSERT_EQ(opened.size(), before + 1);
            EXPECT_EQ(readWorkbook(opened.last()).sheets, wholeJune);

            // The good date has moved the picker, so the period is set back first. The text kept
            // in shown is then the box's form of the picker's date, and this local name hides the
            // fixture's list of windows.
            period(w, row.from, row.to);
            const QString shown = row.box->text();
            // April has 30 days: the text has the form of a date but names none.
            type("31-04-2024");
            dialogs.shown.clear();
            clickOK();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("31-04-2024 is not a date.")});
            EXPECT_EQ(opened.size(), before + 1);
            // The refusal must leave both pickers as they were, not only the one whose box was
            // typed into.
            EXPECT_EQ(w->dtpFromDate->date(), row.from);
            EXPECT_EQ(w->dtpToDate->date(), row.to);
            EXPECT_EQ(row.box->text(), shown);
            EXPECT_EQ(QApplication::focusWidget(), row.box);
            // The refusal comes in the middle of a click, and the button must not stay pressed
            // after it.
            EXPECT_FALSE(w->cmdOK->isDown());
        }
    }
}

// Bill numbers started again inside June: the windows that file invoices by their numbers,
// their exports and the complete workbook say which numbers repeat; the others say nothing.
TEST_F(Gstr1Windows, RepeatedInvoiceNumbersAreNamedBySearchesAndExports)
{
    // Two more bills with numbers already used early in June, on the 20th and the 21st. Number
    // 0103 stays unique, so the message may name 0101 and 0102 only.
    document({103, "Sale", "GST/24-25/0101", QDate(2024, 6, 20), 1, {}, {}, 118, {intra(100, 18)}});
    document({104, "Sale", "GST/24-25/0102", QDate(2024, 6, 21), 2, {}, {}, 118, {intra(100, 18)}});
    // Neighbouring numbers are joined into one range in the message, while
    // repeatedInvoiceNumbers() returns them one by one.
    const QString note =
        QStringLiteral("These invoice numbers are used by more than one bill of this period: "
                       "GST24250101-GST24250102. The offline tool takes one invoice of each "
                       "number and refuses or drops the others: GST invoice numbers must not "
                       "repeat within a financial year.");
    EXPECT_EQ(repeatedInvoiceNumbers(company(), {QDate(2024, 6, 1), QDate(2024, 6, 30)}),
              (QStringList{"GST24250101", "GST24250102"}));
    // Up to 19 June each number is used once, as the second 0101 is dated the 20th: repeats are
    // looked for inside the period asked for, not in the whole company.
    EXPECT_TRUE(
        repeatedInvoiceNumbers(company(), {QDate(2024, 6, 1), QDate(2024, 6, 19)}).isEmpty());

    for (const char *name : {"frmGSTR1", "frmGSTR1A", "frmGSTExports", "frmGSTDocIssued"}) {
        SCOPED_TRACE(name);
        // The names stand for different classes, so they are handled through the base class that
        // has the period and the buttons.
        auto *w = open<PeriodReportForm>(name);
        june(w);
        dialogs.shown.clear();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{note});
        EXPECT_EQ(dialogs.shown.value(0).icon, ui::Icon::Exclamation);
    }
    // The docs overlap only where the numbers repeat.
    auto *docs = open<frmGSTDocIssued>("frmGSTDocIssued");
    june(docs);
    QTest::mouseClick(docs->cmdOK, Qt::LeftButton);
    // Collects the ranges of the invoice rows only, as the grid lists other kinds of documents
    // too.
    QStringList sales;
    for (int r = 0; r < docs->Grid->rowCount(); ++r)
        if (docs->Grid->cellText(r, 0) == QLatin1String("Invoices for outward supply"))
            sales << docs->Grid->cellText(r, 1) + QLatin1Char('-') + docs->Grid->cellText(r, 2);
    // The five bills of June fall into two series, 0101 to 0102 with two bills and 0101 to 0103
    // with three. Each series is unbroken, so no number counts twice inside one range.
    EXPECT_EQ(sales, (QStringList{"GST24250101-GST24250102", "GST24250101-GST24250103"}));
    dialogs.shown.clear();
    QTest::mouseClick(docs->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // The repeats do not stop the export: the file is written and the note is added to the usual
    // message about where it was saved.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The file was saved as ") +
                          QDir::toNativeSeparators(opened[0]) + QStringLiteral(".\n\n") + note});

    // A section that lists no invoice numbers says nothing.
    auto *small = open<PeriodReportForm>("frmGSTR1b");
    june(small);
    dialogs.shown.clear();
    QTest::mouseClick(small->cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialogs.count(), 0);

    auto *book = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    june(book);
    QTest::mouseClick(book->cmdOK, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The file was saved as ") +
                          QDir::toNativeSeparators(opened[1]) + QStringLiteral(".\n\n") + note});
}

namespace {

// A text as a key part: a number by its value ("1390.00" and "1390" are one), else as written.
QString keyPart(const QString &text)
{
    // Needed only as the place for readsAsNumber() to write to; the text returned is built by
    // Money. Keys of the window and of the file both pass through here, so a code made of digits
    // changes alike on both sides.
    double v = 0;
    return readsAsNumber(text.trimmed(), &v) ? data::Money::fromText(text).toText() : text;
}

// The rate the files write: IGST %, else CGST % + SGST %.
QString fileRate(const QStringList &cells, int igst, int cgst, int sgst)
{
    // For cells IGST 0, CGST 9 and SGST 9 the result is 18, and for IGST 12 it is 12. A row
    // without tax gives 0 + 0, the rate of a nil-rated line.
    const data::Money i = data::Money::fromText(cells.value(igst));
    return (i.isZero() ? data::Money::fromText(cells.value(cgst)) +
                             data::Money::fromText(cells.value(sgst))
                       : i)
        .toText();
}

// What one window's rows and its file are compared by: the key of a row (each part a window
// cell, worked out from the row, and the file heading it is written under) and the amounts
// summed per key; the window's totals (a footer box, or the grid's totals line for a column)
// against the file's sum of a heading (each invoice once where `once` names its key).
struct WindowFile
{
    // The name the window is registered under, and the heading that picks its section, null where
    // the window has only one.
    const char *window, *caption;
    std::function<QStringList(const QStringList &)> key;
    QStringList keyHeadings;
    // Pairs of a grid column and the file heading that holds the same amount.
    QVector<std::pair<int, const char *>> amounts;
    struct Total
    {
        const char *box; // a footer box's name, else the totals line of `column`
        int column;
        const char *heading;
        // An invoice at two rates has two file rows, and both repeat its full value. Bill 101
        // below would count 1390 twice, so rows whose value under this heading was already met are
        // passed over.
        const char *once = nullptr;
    };
    QVector<Total> totals;
    int carry = -1; // a column the grid shows on a document's first row only
};

} // namespace

// A month of every kind the GSTR-1 files: bills to registered and unregistered buyers in the
// shop's state (27) and elsewhere, a large interstate bill, 28 % with cess and without, an
// operator's sale, a nil-rated line, exports with and without tax, notes in and out of the
// state and on exports (an export and notes at two rates), a return, advances. Every GSTR-1
// window opened on the month lists, row by row and in its totals, what the file it writes
// holds: an invoice's or a note's value once on a totals line, whatever its rates, and no
// total of rates.
TEST_F(Gstr1Windows, EveryGstr1WindowListsWhatItsFileHolds)
{
    // Clears the vouchers of SetUp and the company, but not the accounts: parties 1 and 2 used
    // below are still those of the fixture.
    exec("DELETE FROM VAT");
    exec("DELETE FROM Voucher");
    exec("DELETE FROM Company");
    insert("Company", {{"CompanyName", QStringLiteral("Shop")}, {"StateCode", "27"}});
    insert("SaleType", {{"SaleTypeID", 6},
                        {"Region", QStringLiteral("Central")},
                        {"TypeOfCentralTransaction", QStringLiteral("Export")}});
    // Party 3 is registered in Delhi; 4 and 5 have no GSTIN, the one in the shop's state and the
    // other outside it. Which section a bill belongs to follows from these differences.
    account(3, QStringLiteral("07AAAAA0000A1Z4"), QStringLiteral("07"));
    account(4, QString(), QStringLiteral("27"));
    account(5, QString(), QStringLiteral("07"));
    const QDate first(2024, 6, 1);
    const auto bill = [&](qint64 id, int day, qint64 party, const QVector<Line> &lines,
                          const QVariantMap &voucher = {}, const QVariantMap &line = {},
                          const QString &state = {}) {
        // The number is made from the ID, padded to four digits: 101 becomes GST/24-25/0101. With
        // a different ID for each bill no number repeats, so no warning disturbs the message
        // counts below.
        Doc d{id,
              "Sale",
              QStringLiteral("GST/24-25/%1").arg(id, 4, 10, QChar('0')),
              first.addDays(day - 1),
              party,
              {},
              state,
              0,
              lines};
        // The total is worked out from the lines, so an invoice's value agrees with its rows: bill
        // 101 has 1000 + 180 and 200 + 10, which is 1390.
        double total = 0;
        for (const Line &l : lines)
            total += l.taxable + l.igst + l.cgst + l.sgst + l.cess;
        d.total = total;
        d.voucherExtra = voucher;
        d.lineExtra = line;
        document(d);
    };
    const auto note = [&](qint64 id, const char *type, const char *number, int day,
                          const QString &gstin, const QString &state, const QVector<Line> &lines,
                          const QVariantMap &line = {}) {
        // Notes and advances have no party account and no voucher total here: the GSTIN and the
        // state are given directly, and an empty GSTIN makes an unregistered receiver.
        Doc d{id, type, QString::fromLatin1(number), first.addDays(day - 1), 0, gstin, state,
              0,  lines};
        d.lineExtra = line;
        document(d);
    };
    // A second HSN code inside bill 101, so that the HSN window has more than one row to compare.
    Line code712 = intra(200, 5);
    code712.hsn = QStringLiteral("998712");
    Line withCess = intra(100, 28);
    withCess.cess = 12;
    withCess.cessRate = 12;
    Line operatorSale = intra(400, 18);
    operatorSale.ecommerce = QStringLiteral("27ECOMM0000E1Z7");
    const QVariantMap exported{{"SaleTypeID", 6}};
    bill(101, 1, 1, {intra(1000, 18), code712});
    bill(102, 2, 2, {inter(1000, 18)});
    bill(103, 3, 3, {inter(2000, 12)});
    // Two lines at 28 %, one with cess and one without, fall under one key of state and rate. Both
    // sides must sum them to taxable 400 and cess 12.
    bill(104, 4, 5, {inter(300000, 18)});
    bill(105, 5, 4, {intra(500, 18), withCess, intra(300, 28), intra(50, 0)});
    bill(106, 6, 4, {operatorSale});
    bill(107, 7, 0, {inter(800, 18), inter(200, 12)},
         {{"Station", QStringLiteral("INMAA1")}, {"GRRRNo", QStringLiteral("1234567")}}, exported,
         QStringLiteral("96"));
    bill(108, 8, 0, {intra(600, 0)}, {}, exported, QStringLiteral("96"));
    bill(109, 9, 2, {inter(100, 18)}, {{"BookletNo", QStringLiteral("ADV-1")}});
    note(201, "Credit.Note", "CN/1", 10, {}, "27", {intra(100, 18)});
    note(202, "Credit.Note", "CN/2", 11, {}, "07", {inter(200, 18), inter(100, 12)});
    note(203, "Credit.Note", "CN/3", 12, {}, "96", {inter(100, 18)}, exported);
    note(204, "Debit.Note", "DN/1", 13, {}, "96", {intra(40, 0)}, exported);
    // The only note with a GSTIN, at two rates: 354 + 105 = 459. It tests both the number shown on
    // the first row only and the value counted once.
    note(205, "Credit.Note", "CN/5", 14, QStringLiteral("27ABCDE1234F1Z0"), "27",
         {intra(300, 18), intra(100, 5)});
    note(206, "Sale Return", "SR/1", 15, {}, "27", {intra(50, 5)});
    note(501, "Advance Receipt", "AR/1", 16, {}, "27", {intra(1000, 18)});
    note(502, "Advance Receipt", "AR/2", 17, {}, "07", {inter(500, 18)});

    // Makes a function that reads the rate from the three given tax columns, to be used as one
    // part of a key.
    const auto rate = [](int igst, int cgst, int sgst) {
        return [=](const QStringList &c) { return fileRate(c, igst, cgst, sgst); };
    };
    const auto cell = [](int column) {
        return [=](const QStringList &c) { return c.value(column); };
    };
    const auto parts = [](std::initializer_list<std::function<QString(const QStringList &)>> fs) {
        // The list is copied into a QVector held by the returned function. The array behind an
        // initializer_list ends with the full expression, while this function is called much
        // later, in the loop over the windows.
        return [list = QVector<std::function<QString(const QStringList &)>>(fs)](
                   const QStringList &c) {
            QStringList out;
            for (const auto &f : list)
                out << f(c);
            return out;
        };
    };
    // A sale return is a credit note in the files.
    const auto noteType = [](int column) {
        return [=](const QStringList &c) {
            return c.value(column) == QLatin1String("R") ? QStringLiteral("C") : c.value(column);
        };
    };
    // Translates the window's wording into the wording of the file. A text not in the table gives
    // an empty key, which matches no row of the file, so a reworded window row with amounts shows
    // up as a failure.
    const auto nilDescription = [](const QStringList &c) {
        static const QHash<QString, QString> tool = {
            {"Interstate Supplies to Registered person",
             "Inter-State supplies to registered persons"},
            {"Intrastate Supplies to Registered person",
             "Intra-State supplies to registered persons"},
            {"Interstate Supplies to Consumers", "Inter-State supplies to unregistered persons"},
            {"Intrastate Supplies to Consumers", "Intra-State supplies to unregistered persons"}};
        return tool.value(c.value(0));
    };
    using T = WindowFile::Total;
    // The numbers are grid columns and the texts are file headings, so moving a grid column means
    // changing its number here. The parts of a key stand in the same order as its headings,
    // because they are compared by position. An entry without amounts, the documents issued, is
    // compared by its keys alone.
    const WindowFile windows[] = {
        {"frmGSTR1",
         nullptr,
         parts({cell(2), cell(4), cell(14), rate(6, 8, 10)}),
         {"Invoice Number", "Invoice Value", "Place Of Supply", "Rate"},
         {{5, "Taxable Value"}, {13, "Cess Amount"}},
         {T{"txtV1", 0, "Invoice Value", "Invoice Number"}, T{"txtV2", 0, "Taxable Value"},
          T{"txtV6", 0, "Cess Amount"}}},
        {"frmGSTR1A",
         nullptr,
         parts({cell(0), cell(2), cell(3), cell(4)}),
         {"Invoice Number", "Invoice Value", "Place Of Supply", "Rate"},
         {{5, "Taxable Value"}, {6, "Cess Amount"}},
         {T{"txtV1", 0, "Invoice Value", "Invoice Number"}, T{"txtV2", 0, "Taxable Value"},
          T{"txtV4", 0, "Cess Amount"}}},
        {"frmGSTR1b",
         nullptr,
         parts({cell(0), rate(2, 4, 6), cell(10)}),
         {"Place Of Supply", "Rate", "E-Commerce GSTIN"},
         {{1, "Taxable Value"}, {9, "Cess Amount"}},
         {T{"txtV1", 0, "Taxable Value"}, T{"txtV5", 0, "Cess Amount"}}},
        {"frmGSTCDNR",
         nullptr,
         parts({cell(0), cell(3), noteType(5), cell(7), cell(8), cell(9)}),
         {"GSTIN/UIN of Recipient", "Note Number", "Note Type", "Place Of Supply", "Note Value",
          "Rate"},
         {{10, "Taxable Value"}, {11, "Cess Amount"}},
         {T{nullptr, 8, "Note Value", "Note Number"}, T{nullptr, 10, "Taxable Value"},
          T{nullptr, 11, "Cess Amount"}},
         3},
        {"frmGSTCDNUR",
         nullptr,
         parts({cell(0), cell(1), noteType(3), cell(7), cell(8), cell(9)}),
         {"UR Type", "Note Number", "Note Type", "Place Of Supply", "Note Value", "Rate"},
         {{10, "Taxable Value"}, {11, "Cess Amount"}},
         {T{nullptr, 8, "Note Value", "Note Number"}, T{nullptr, 10, "Taxable Value"},
          T{nullptr, 11, "Cess Amount"}}},
        {"frmGSTExports",
         nullptr,
         parts({cell(0), cell(1), cell(3), cell(4), cell(5), cell(7)}),
         {"Export Type", "Invoice Number", "Invoice Value", "Port Code", "Shipping Bill Number",
          "Rate"},
         {{8, "Taxable Value"}, {9, "Cess Amount"}},
         {T{nullptr, 3, "Invoice Value", "Invoice Number"}, T{nullptr, 8, "Taxable Value"},
          T{nullptr, 9, "Cess Amount"}}},
        {"frmGSTR1c",
         "Detail of Advance Receipts",
         parts({cell(0), cell(1)}),
         {"Place Of Supply", "Rate"},
         {{2, "Gross Advance Received"}, {3, "Cess Amount"}},
         {T{"txtV2", 0, "Gross Advance Received"}, T{"txtV6", 0, "Cess Amount"}}},
        {"frmGSTR1c",
         "Invoices on which Tax Already Paid",
         parts({cell(0), cell(1)}),
         {"Place Of Supply", "Rate"},
         {{2, "Gross Advance Adjusted"}, {3, "Cess Amount"}},
         {}},
        {"frmGSTR3",
         gstr3::NilRated,
         parts({nilDescription}),
         {"Description"},
         {{1, "Nil Rated Supplies"},
          {2, "Exempted(other than nil rated/non GST supply)"},
          {3, "Non-GST Supplies"}},
         {}},
        {"frmGSTHSNReport",
         nullptr,
         parts({cell(0), cell(2)}),
         {"HSN", "UQC"},
         {{3, "Total Quantity"},
          {4, "Total Value"},
          {5, "Taxable Value"},
          {6, "Integrated Tax Amount"},
          {7, "Central Tax Amount"},
          {8, "State/UT Tax Amount"},
          {9, "Cess Amount"}},
         {T{nullptr, 4, "Total Value"}, T{nullptr, 5, "Taxable Value"},
          T{nullptr, 6, "Integrated Tax Amount"}, T{nullptr, 7, "Central Tax Amount"},
          T{nullptr, 8, "State/UT Tax Amount"}, T{nullptr, 9, "Cess Amount"}}},
        {"frmGSTDocIssued",
         nullptr,
         parts({cell(0), cell(1), cell(2), cell(3), cell(4)}),
         {"Nature of Document", "Sr. No. From", "Sr. No. To", "Total Number", "Cancelled"},
         {},
         {}},
    };
    for (const WindowFile &spec : windows) {
        SCOPED_TRACE(std::string(spec.window) + " " + (spec.caption ? spec.caption : ""));
        auto *w = qobject_cast<PeriodReportForm *>(ui::createWindow(QLatin1String(spec.window)));
        ASSERT_TRUE(w);
        owned << w;
        // Set before the search, because the heading decides which section cmdOK builds.
        if (spec.caption)
            w->lblHeader1->setText(QString::fromUtf8(spec.caption));
        // Nothing searched yet: the export says the grid holds no rows and writes nothing.
        const auto copies = [this] {
            return QDir(app.path(QStringLiteral("Temp"))).entryList(QDir::Files);
        };
        // The files present before the click. Comparing the folder afterwards shows that no copy
        // was written, which an empty list of opened files alone would not prove.
        const QStringList before = copies();
        dialogs.shown.clear();
        opened.clear();
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(copies(), before);
        june(w);
        dialogs.shown.clear();
        opened.clear();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1) << dialogs.texts().join(" / ").toStdString();
        // One message for both clicks, the one of the finished export; the search must have shown
        // none.
        EXPECT_EQ(dialogs.count(), 1) << dialogs.texts().join(" / ").toStdString();
        const ToolRecords file = readCsvAsTool(opened[0]);
        ASSERT_TRUE(file.ok);
        // A dropped row would be missing from the sums below, so none is allowed.
        EXPECT_EQ(file.dropped, 0);
        // Without this a window and a file that are both empty would agree and pass.
        EXPECT_FALSE(file.rows.isEmpty());

        // key -> the summed amounts, from the window's rows and from the file's.
        using Sums = QMap<QStringList, QVector<data::Money>>;
        // Brings the keys of both sides to one form, so that 18 and 18.00 are the same rate.
        const auto norm = [](const QStringList &key) {
            QStringList out;
            for (const QString &part : key)
                out << keyPart(part);
            return out;
        };
        // Takes out the keys whose amounts are all zero, since a window may list a row of 0 that
        // its file leaves out. erase() returns the next position, so the loop steps on by itself
        // only when nothing was removed.
        const auto dropZero = [](Sums &sums) {
            for (auto it = sums.begin(); it != sums.end();) {
                bool zero = !it.value().isEmpty();
                for (const data::Money &m : it.value())
                    zero = zero && m.isZero();
                it = zero ? sums.erase(it) : std::next(it);
            }
        };
        Sums listed, filed;
        QHash<qint64, QString> carried;
        for (int r = 0; r < w->Grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->Grid->columnCount(); ++c)
                cells << w->Grid->cellText(r, c);
            // Skips the empty rows that pad some of the grids.
            if (cells.join(QString()).trimmed().isEmpty())
                continue;
            if (spec.carry >= 0) {
                // The tag is the voucher's ID, which ties the later rows of a note to its first.
                // For CN/5 the row of the second rate has an empty number and takes CN/5 from the
                // row before it.
                const qint64 tag = w->Grid->rowTag(r);
                if (cells[spec.carry].isEmpty())
                    cells[spec.carry] = carried.value(tag);
                carried.insert(tag, cells[spec.carry]);
            }
            // Rows with the same key are added up, so the window and the file may split a key into
            // different numbers of rows and still agree.
            QVector<data::Money> &sums = listed[norm(spec.key(cells))];
            sums.resize(spec.amounts.size());
            for (int a = 0; a < spec.amounts.size(); ++a)
                sums[a] += data::Money::fromText(cells.value(spec.amounts[a].first));
        }
        for (const auto &row : file.rows) {
            QStringList key;
            // The headings are read in the order of the key's parts, to give the same list as the
            // window's row.
            for (const QString &heading : spec.keyHeadings)
                key << row.value(heading);
            QVector<data::Money> &sums = filed[norm(key)];
            sums.resize(spec.amounts.size());
            for (int a = 0; a < spec.amounts.size(); ++a)
                sums[a] += data::Money::fromText(row.value(QLatin1String(spec.amounts[a].second)));
        }
        if (!spec.amounts.isEmpty()) {
            dropZero(listed);
            dropZero(filed);
        }
        // Both maps are sorted by key, so equal lists mean that neither side has a row the other
        // lacks. The loop below can then go through the file's keys alone.
        EXPECT_EQ(listed.keys(), filed.keys());
        for (auto it = filed.cbegin(); it != filed.cend(); ++it)
            for (int a = 0; a < spec.amounts.size(); ++a)
                EXPECT_EQ(listed.value(it.key()).value(a).toFixed(), it.value()[a].toFixed())
                    << it.key().join(QLatin1Char('|')).toStdString() << " "
                    << spec.amounts[a].second;

        for (const WindowFile::Total &t : spec.totals) {
            data::Money fileTotal;
            QSet<QString> seen;
            for (const auto &row : file.rows) {
                if (t.once) {
                    const QString invoice = row.value(QLatin1String(t.once));
                    if (seen.contains(invoice))
                        continue;
                    seen.insert(invoice);
                }
                fileTotal += data::Money::fromText(row.value(QLatin1String(t.heading)));
            }
            // The total comes from the footer box or from the grid's totals line. Its thousands
            // separators are removed before it is read as an amount.
            QString shown = t.box ? w->findChild<QLineEdit *>(QLatin1String(t.box))->text()
                                  : w->Grid->totalDisplayText(t.column);
            EXPECT_EQ(data::Money::fromText(shown.remove(QLatin1Char(','))).toFixed(),
                      fileTotal.toFixed())
                << (t.box ? t.box : "totals line") << " " << t.heading;
        }
        // A totals line adds up nothing the file does not: no rates.
        if (w->Grid->isTotalsLineShown()) {
            for (int c = 0; c < w->Grid->columnCount(); ++c) {
                // A column may show a total only if the table lists it for the totals line. This
                // bars rates and also the HSN quantity, column 3, which is compared by row but has
                // no total listed. The name filed hides the map of the file's sums inside this
                // loop.
                const bool filed = std::any_of(spec.totals.begin(), spec.totals.end(),
                                               [c](const T &t) { return !t.box && t.column == c; });
                if (!filed) {
                    EXPECT_EQ(w->Grid->totalDisplayText(c), QString())
                        << w->Grid->columnCaption(c).toStdString();
                }
            }
        }
    }
}
