/*
 * Drives the report windows through their own widgets against the fixture's orders and receipts of
 * May 2024, and compares what is listed, printed and exported with known figures. A typical test
 * opens a window by name, sets the period, presses OK to search, then prints or exports. A print
 * is checked through the rows it stages in a Printing table, kept in either the main database or
 * the company list, and through the text of the viewer. An export is checked by reading the
 * workbook back. The fixture's shell recorder collects what would be opened, so the search has to
 * come before the print or export, and the rows staged by one print have to be told apart from
 * those of the next.
 */
#include "../masters/XlsxReader.h"
#include "ReportsFixture.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "delivery/Windows.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "reports/Windows.h"
#include "reports/frmCustomerStatement.h"
#include "reports/frmLedger.h"
#include "reports/frmOrderDetails.h"
#include "reports/frmOrderList.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmOutstandingRecievable.h"
#include "reports/frmOutstandingRecievableSummary.h"
#include "reports/frmReceiptRegister.h"
#include "reports/frmSummary.h"
#include "reports/frmTaxReport.h"
#include "shell/Commands.h"
#include "support/CutTexts.h"
#include "support/DialogScript.h"
#include "support/PeriodButtons.h"
#include "support/StagedRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Common ground for the tests below: a signed-in clerk, the registered windows and the May data,
// with helpers that set a period, press through a statement and read back the staged rows. The
// database, the account ids and openWindow come from ReportsFixture.
class ReportWindows : public ReportsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, since signing in and filling May both work on what it
        // prepares. The windows have to be registered before a test can open them by name. The
        // delivery windows are left out here, so a test that needs them calls
        // registerDeliveryWindows() itself.
        ReportsFixture::SetUp();
        signIn(QStringLiteral("Clerk"));
        registerPrintingWindows();
        registerReportsWindows();
        registerOrdersWindows();
        // The recorder captures this fixture by pointer, which is why TearDown has to take it out
        // again. It notes the target and answers true.
        shell::setRecorder([this](const shell::Action &a) {
            opened << a.target;
            return true;
        });
        fillMay();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, because the recorder writes into this object's
        // list and would otherwise outlive it.
        shell::setRecorder(nullptr);
        ReportsFixture::TearDown();
    }

    // The period of May on a window's pickers.
    static void setMay(widgets::ReportFrame *w)
    {
        // A window that shows balances as of one day has no From box, so that pointer may be null.
        // The To box is used without a test and must exist on the window passed in.
        if (w->dtpFromDate)
            w->dtpFromDate->setDate(may(1));
        w->dtpToDate->setDate(may(31));
    }
    // A report window opened by name on May, with what it needs besides the period chosen.
    widgets::ReportFrame *openOnMay(const char *name, const std::function<void(QWidget *)> &choose)
    {
        // Gives null when the window cannot be had as a ReportFrame, and callers assert on that.
        // The dates are set before choose runs, and an empty choose is skipped. OK is not pressed
        // here: the caller decides when the search runs.
        auto *w = openWindow<widgets::ReportFrame>(QLatin1String(name));
        if (w) {
            setMay(w);
            if (choose)
                choose(w);
        }
        return w;
    }
    // Asha's statement for May, listed.
    frmCustomerStatement *ashasStatementOfMay()
    {
        auto *w = openWindow<frmCustomerStatement>(QStringLiteral("frmCustomerStatement"));
        setMay(w);
        // The combo is set by account id and not by name, so the choice holds even where a test
        // has renamed the accounts.
        w->cboAccountName->setCurrentIndex(data::ComboIndexOfId(w->cboAccountName, asha));
        w->cmdOK->click();
        return w;
    }
    static QString viewerText()
    {
        // Gives an empty string when the viewer cannot be had, so that a contains() check fails
        // with a message instead of the test crashing on a null pointer.
        auto *viewer =
            qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
        return viewer ? viewer->document().text() : QString();
    }
    QString staged(const QString &column, int row = 0, bool companyList = false)
    {
        // Opened before CompanyListDb() is used below, whichever of the two databases is asked
        // for.
        data::openCompanyList();
        db::Database &d = companyList ? data::CompanyListDb() : db();
        // A column name cannot be a bound parameter, so it is pasted into the statement and must
        // be a plain name from the test itself. The row is bound as the offset and counts from 0
        // in rowid order: staged("T3", 1) reads T3 of the second row staged.
        return test::staged(d)
            .scalar(QStringLiteral("SELECT %1 FROM Printing ORDER BY rowid LIMIT 1 OFFSET ?")
                        .arg(column),
                    {row})
            .toString();
    }
    int stagedRows(bool companyList = false)
    {
        data::openCompanyList();
        db::Database &d = companyList ? data::CompanyListDb() : db();
        // Counts what is staged in one of the two Printing tables. A print uses one or the other
        // depending on its report file, so a test can show where the rows went by counting both.
        return test::staged(d).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt();
    }
    void denyOrderTotals()
    {
        // Takes the view right on the totals from the Clerk position that SetUp signs in with.
        // View is an SQL keyword, hence the brackets. The test that uses it calls it before
        // opening a window, as the frames are expected hidden from the start.
        exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, [View]) VALUES "
                            "('Clerk', 'Order Totals', 'N')"));
    }

    // Targets handed to the shell since the test began, in order. The list is not emptied between
    // steps, so tests compare its size with an earlier one or look at last().
    QStringList opened;
};

QStringList gridColumn(const widgets::Grid *grid, int column)
{
    // Reads the stored text of the cells, not the formatted text that displayText() gives, so an
    // expected value here carries no number format.
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, column);
    return out;
}

} // namespace

// Follows one register window through its captions: the due register from the ribbon, then F9 to
// the standard book, F9 to the second book, and a last F9 that the options block.
TEST_F(ReportWindows, RibbonRegisterKeepsItsStateThroughTheBookSwitch)
{
    auto *w = qobject_cast<frmOrderRegister *>(shell::openOrderRegister({"DUE REGISTER", 1}));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("DUE REGISTER"));
    EXPECT_TRUE(w->cboStatus->isHidden());
    setMay(w);
    w->cmdOK->click();
    // Column 3 is the order number, so order 1 has no line in the due register.
    EXPECT_EQ(gridColumn(w->Grid, 3), QStringList({"2", "3"}));

    // F9: the standard book under the register's caption, the due lines still; then the
    // second book's.
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("ORDER REGISTER"));
    EXPECT_EQ(gridColumn(w->Grid, 3), QStringList({"2", "3"}));
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("MY ORDER REGISTER"));
    // The second book is checked by column 1, the order's id, because an order number alone would
    // not tell which book the row came from.
    EXPECT_EQ(gridColumn(w->Grid, 1), QStringList({QString::number(myOrder)}));

    // The options may lock the book.
    exec(QStringLiteral("UPDATE Options SET ON5 = 1"));
    // The window is already open when ON5 is set, so the option has to be looked at when the key
    // is pressed. Without the lock this F9 would lead back to the first book, and the caption
    // would change.
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("MY ORDER REGISTER"));
}

TEST_F(ReportWindows, RegisterShowsOrdersOnceAndOpensThemFromAnyLine)
{
    auto *w = openWindow<frmOrderRegister>(QStringLiteral("frmOrderRegister"));
    setMay(w);
    w->cmdOK->click();
    // Three orders give four rows because order 1 has two lines. The checks below depend on this
    // layout: rows 0 and 1 are order 1, and the other two rows belong to the orders after it.
    ASSERT_EQ(w->Grid->rowCount(), 4);
    // Order 1's second line leaves the order's columns to its first.
    EXPECT_EQ(w->Grid->cellText(0, 3), QStringLiteral("1"));
    EXPECT_EQ(w->Grid->cellText(1, 3), QString());
    EXPECT_EQ(w->Grid->cellText(1, 4), QString());
    EXPECT_EQ(w->Grid->cellText(1, 5), QStringLiteral("03-05-2024"));
    // The amounts are compared as displayed, with two decimals. The row lambda below does the same
    // for whole lines, so a changed column order or format shows up there too.
    EXPECT_EQ(w->Grid->displayText(2, 17), QStringLiteral("354.00"));
    // Every column of an order's first line and of its following line, as the grid shows them.
    const auto shownRow = [w](int row) {
        QStringList cells;
        for (int c = 0; c < w->Grid->columnCount(); ++c)
            cells << w->Grid->displayText(row, c);
        return cells;
    };
    const QString id = QString::number(order1);
    EXPECT_EQ(shownRow(0), QStringList({"01-05-2024", id, "", "1", "Asha Rao", "03-05-2024", "N.A.",
                                        "Shirt", "Starch", "Blue", "Due", "2", "4", "2", "0", "0",
                                        "0", "236.00", "0.00", "0.00", "236.00"}));
    // The second line of order 1 repeats the id in column 1 but leaves the date, order number and
    // name blank. Its own delivery date, item and amounts are filled in.
    EXPECT_EQ(shownRow(1), QStringList({"", id, "", "", "", "03-05-2024", "", "Saree", "Starch",
                                        "Blue", "Due", "1", "1", "1", "0", "0", "0", "118.00",
                                        "0.00", "0.00", "118.00"}));
    // The totals count lines, not orders. Of the 826.00, order 1 brings 236.00 + 118.00 and the
    // third row 354.00, which leaves 118.00 for the fourth row.
    EXPECT_EQ(QStringList({w->txtV1->text(), w->txtV5->text(), w->txtV2->text(), w->txtV4->text()}),
              QStringList({"7", "12", "826.00", "826.00"}));

    // The search narrows the rows as it is typed, with no OK, and the totals follow the rows left:
    // two lines and a quantity of 2 in place of 7.
    QTest::keyClicks(w->txtSearch1, QStringLiteral("Sar"));
    EXPECT_EQ(w->Grid->rowCount(), 2);
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("2"));
    // The filter has to go before the double click. While it is on, row 1 is the other matching
    // line and not the second line of order 1, and the form would show another order.
    w->txtSearch1->clear();

    test::DialogScript dialogs;
    // Row 1 is a following line whose order number cell is blank, so this shows that the order is
    // found from a line that does not print its number.
    w->Grid->setCurrentCell(1, 7);
    w->Grid_DblClick();
    frmOrderFormGST1 *form = nullptr;
    // The form opens as a window of its own, so it is looked for among the application's top-level
    // widgets. On failure the assertion prints the last dialog, which may say why no form came.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmOrderFormGST1 *>(top))
            form = f;
    ASSERT_TRUE(form) << dialogs.lastText().toStdString();
    EXPECT_EQ(form->txtVchNo->text(), QStringLiteral("1"));
}

// Prints the same register twice over: first with no report file in the application folder, which
// stages into the main database, then with one there, which stages into the company list.
TEST_F(ReportWindows, RegisterPrintsThroughItsReportFileOrTheBuiltInDesign)
{
    auto *w = openWindow<frmOrderRegister>(QStringLiteral("frmOrderRegister"));
    setMay(w);
    w->cmdOK->click();
    {
        // The braces end this dialog script before the next one is made, so that each count starts
        // from zero. A dialog here would mean the print was refused, and its text goes into the
        // failure message.
        test::DialogScript dialogs;
        w->cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(stagedRows(), 4);
    EXPECT_EQ(staged(QStringLiteral("T16")),
              QStringLiteral("ORDER REGISTER FROM 01-05-2024 TO 31-05-2024"));
    // The id in N1 is staged on a following line as well, while T3, the order number, stays blank
    // there just as in the grid.
    EXPECT_EQ(staged(QStringLiteral("N1"), 1).toLongLong(), order1);
    EXPECT_EQ(staged(QStringLiteral("T3"), 1), QString()); // a following line of order 1
    // The quantity total is staged along with the rows themselves. It is read here from the last
    // row, and further down another test reads the same 7 from the first.
    EXPECT_EQ(staged(QStringLiteral("T21"), 3), QStringLiteral("7"));
    EXPECT_EQ(staged(QStringLiteral("C1")), QStringLiteral("Sparkle Dry Cleaners"));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("ORDER REGISTER FROM 01-05-2024")));

    // Each register prints under its own title, as the shell opens it.
    auto *header = w->findChild<QLabel *>(QStringLiteral("lblHeader"));
    ASSERT_TRUE(header);
    for (const char *book : {"DELIVERY REGISTER", "DUE REGISTER"}) {
        // Setting the label stands in for the caption the shell would give. OK is pressed again
        // afterwards because a print takes its title from the last search, not from the label at
        // that moment.
        header->setText(QLatin1String(book));
        w->cmdOK->click();
        // The rows of the earlier print go first, so the title read below can only come from this
        // one.
        test::staged(db()).execute(QStringLiteral("DELETE FROM Printing"));
        test::DialogScript dialogs;
        w->cmdPrint->click();
        EXPECT_EQ(staged(QStringLiteral("T16")),
                  QLatin1String(book) + QStringLiteral(" FROM 01-05-2024 TO 31-05-2024"));
    }
    // Puts the caption and the search back to the standard register for the print through the
    // report file.
    header->setText(QStringLiteral("ORDER REGISTER"));
    w->cmdOK->click();

    // With the shop's own report file the rows go to the company list instead.
    QFile file(app.path(QStringLiteral("Order Register.rpt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"table": "dao", "sections": [{"kind": "detail", "height": 5, "items": [
        {"type": "field", "field": "T7", "x": 0, "y": 0, "w": 50, "h": 5}]}]})");
    file.close();
    // Rows left from the built-in print would spoil the check that nothing more is staged in the
    // main database.
    test::staged(db()).execute(QStringLiteral("DELETE FROM Printing"));
    {
        test::DialogScript dialogs;
        w->cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    // The rows have moved over as a whole: none in the main database and all four in the company
    // list.
    EXPECT_EQ(stagedRows(), 0);
    EXPECT_EQ(stagedRows(true), 4);
    EXPECT_EQ(staged(QStringLiteral("T7"), 1, true), QStringLiteral("Saree"));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("Saree")));
}

TEST_F(ReportWindows, TotalsHiddenFromAUserAreNeitherShownNorPrinted)
{
    // The right is withdrawn before either window is opened, since both are expected to come up
    // with their totals frame hidden.
    denyOrderTotals();
    auto *w = openWindow<frmOrderRegister>(QStringLiteral("frmOrderRegister"));
    EXPECT_TRUE(w->fraTotals->isHidden());
    EXPECT_TRUE(w->chkDelivery->isHidden());
    setMay(w);
    w->cmdOK->click();
    test::DialogScript dialogs;
    w->cmdPrint->click();
    EXPECT_EQ(stagedRows(), 4);
    // The four lines are printed as usual, and only the total is missing: T21 would read 7 for a
    // user with the right.
    EXPECT_EQ(staged(QStringLiteral("T21")), QString());

    auto *s = openWindow<frmCustomerStatement>(QStringLiteral("frmCustomerStatement"));
    EXPECT_TRUE(s->fraTotals->isHidden());
    setMay(s);
    s->cboAccountName->setCurrentIndex(data::ComboIndexOfId(s->cboAccountName, asha));
    s->cmdOK->click();
    // The balance is still worked out into its box although the totals frame is hidden, so a
    // hidden frame alone would not keep it off the paper. The staged T28 has to be left blank as
    // well.
    EXPECT_EQ(s->txtV8->text(), QStringLiteral("300.00 Dr."));
    s->cmdPrint->click();
    EXPECT_EQ(staged(QStringLiteral("T28")), QString());
    // One script spans both prints, so this count covers the register and the statement together.
    EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
}

TEST_F(ReportWindows, StatementPairsOrdersWithReceiptsInItsPrint)
{
    auto *w = ashasStatementOfMay();
    ASSERT_EQ(w->lv1->topLevelItemCount(), 2);
    ASSERT_EQ(w->LV2->topLevelItemCount(), 4);
    // The figures tie up as opening balance plus orders less receipts: 100.00 Dr. + 400.00 -
    // 200.00 = 300.00 Dr. The 3.00 is the quantity.
    EXPECT_EQ(QStringList({w->txtV9->text(), w->txtV1->text(), w->txtV6->text(), w->txtV7->text(),
                           w->txtV8->text()}),
              QStringList({"100.00 Dr.", "3.00", "400.00", "200.00", "300.00 Dr."}));
    // The dates show whole in both lists, not cut to "01-05-20...": the text and the
    // margins the style leaves on either side of it.
    for (const QTreeWidget *list : {w->lv1, w->LV2}) {
        // Qt's item views keep this focus margin plus one pixel on both sides of a cell's text. A
        // column narrower than the text plus twice that margin would show the date with an
        // ellipsis.
        const int margin =
            list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->topLevelItem(0)->text(1)) +
                      2 * margin,
                  list->columnWidth(1))
            << list->objectName().toStdString();
    }

    test::DialogScript dialogs;
    w->cmdPrint->click();
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    // The two lists are printed side by side, so the number of rows is that of the longer one: two
    // rows on the order side and four on the receipt side give 4, not 6.
    ASSERT_EQ(stagedRows(), 4);
    EXPECT_EQ(staged(QStringLiteral("T16")),
              QStringLiteral("CUSTOMER STATEMENT of Asha Rao  From : "));
    // The statement's heading is split over two fields, the name in T16 and the period in T17.
    // Tests that look for the period have to read both.
    EXPECT_EQ(staged(QStringLiteral("T17")), QStringLiteral("01-05-2024 To 31-05-2024"));
    EXPECT_EQ(staged(QStringLiteral("T9"), 1), QStringLiteral("100.00"));
    EXPECT_EQ(staged(QStringLiteral("T2"), 2), QString()); // receipts only from row 3
    EXPECT_EQ(staged(QStringLiteral("T12"), 2), QStringLiteral("Discount on Delivery"));
    // The opening balance is staged on the last row too, although the order side has run out by
    // then.
    EXPECT_EQ(staged(QStringLiteral("T29"), 3), QStringLiteral("100.00 Dr."));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("Discount on Delivery")));

    // No customer chosen: an empty statement.
    w->cboAccountName->setCurrentIndex(-1);
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->topLevelItemCount() + w->LV2->topLevelItemCount(), 0);
    EXPECT_EQ(w->txtV8->text(), QStringLiteral("0.00 Dr."));
}

// A page of the list shows each customer's name, area and city whole, however long.
TEST_F(ReportWindows, TheOrderListShowsEveryValueWhole)
{
    // The longer values are written before the window opens, so that the list lays out its columns
    // with them in place.
    exec(QStringLiteral("UPDATE Account SET City = 'BENGALURU' WHERE AccountID = 1"));
    exec(QStringLiteral("UPDATE Account SET City = 'THIRUVANANTHAPURAM', Area = 'Sasthamangalam' "
                        "WHERE AccountID = 2"));
    auto *w = openWindow<frmOrderList>(QStringLiteral("frmOrderList"));
    setMay(w);
    w->cboSearch->setCurrentText(QStringLiteral("City"));
    w->cmdOK->click();
    // Without this, a search that found nothing would pass the check below, because an empty list
    // has no cut cells.
    ASSERT_EQ(w->pagedList->rowCount(), 3);
    EXPECT_EQ(test::cutCells(w->lv1), QStringList());
}

// Exports a paged list and a grid, then takes the two ways an export ends without a workbook: no
// rows to write, and a folder that cannot be written to.
TEST_F(ReportWindows, ListsExportTheirRowsWithoutTheIdColumn)
{
    auto *w = openWindow<frmOrderList>(QStringLiteral("frmOrderList"));
    setMay(w);
    w->cboSearch->setCurrentText(QStringLiteral("City"));
    w->cmdOK->click();
    ASSERT_EQ(w->pagedList->rowCount(), 3);
    EXPECT_EQ(w->txtV6->text(), QStringLiteral("754.00"));
    // The date centred, the amounts right-aligned.
    EXPECT_EQ(w->lv1->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(w->lv1->topLevelItem(0)->textAlignment(12) & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    {
        // The export says where the file went, then opens it.
        test::DialogScript dialogs;
        w->cmdExcel->click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("The file was saved as ") +
                              QDir::toNativeSeparators(opened.last()) + QLatin1Char('.')});
        EXPECT_EQ(dialogs.shown.value(0).icon, ui::Icon::Information);
    }
    const SheetContents sheet = readFirstSheet(opened.last());
    // The sheet has the title in row 1, one word to a cell, with the period after it, the headings
    // in row 3 and the data from row 4. The list's first column, the id, is dropped, so A3 is
    // already the date.
    EXPECT_EQ(sheet.cells.value("A1"), QStringLiteral("Order"));
    EXPECT_EQ(sheet.cells.value("B1"), QStringLiteral("List"));
    EXPECT_EQ(sheet.cells.value("C1"), QStringLiteral("From 01-05-2024 To 31-05-2024"));
    EXPECT_EQ(sheet.cells.value("A3"), QStringLiteral("Date"));
    EXPECT_EQ(sheet.cells.value("C4"), QStringLiteral("Asha Rao"));
    // R is the eighteenth column of the sheet and, with the id left out, the list's column 18. The
    // cell must hold the bare number, with the two decimals left to its format.
    EXPECT_EQ(sheet.cells.value("R4"), QStringLiteral("300")); // a number, shown "0.00"
    EXPECT_EQ(sheet.types.value("R4"), QStringLiteral("n"));
    EXPECT_TRUE(sheet.allBold);

    auto *r = openWindow<frmOrderRegister>(QStringLiteral("frmOrderRegister"));
    setMay(r);
    r->cmdOK->click();
    {
        test::DialogScript dialogs;
        r->cmdExcel->click();
        ASSERT_EQ(dialogs.count(), 1);
    }
    ASSERT_EQ(opened.size(), 2);
    const SheetContents grid = readFirstSheet(opened.last());
    EXPECT_EQ(grid.cells.value("A3"), QStringLiteral("Date"));
    // In the grid the id stands between the date and the series. Leaving it out moves the series
    // from the third column to B.
    EXPECT_EQ(grid.cells.value("B3"), QStringLiteral("Series"));
    // Spreadsheets count days from 30-12-1899, and 45413 days later is 01-05-2024. The cell format
    // turns the number back into a date.
    EXPECT_EQ(grid.cells.value("A4"), QStringLiteral("45413")); // 01-05-2024, a date
    EXPECT_EQ(grid.formats.value("A4"), QStringLiteral("dd-mm-yyyy"));

    // An empty list exports nothing, and says so.
    w->dtpFromDate->setDate(QDate(2024, 7, 1));
    w->dtpToDate->setDate(QDate(2024, 7, 1));
    w->cmdOK->click();
    {
        test::DialogScript dialogs;
        w->cmdExcel->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});
    }
    // Still the two earlier workbooks: the refused export has handed nothing to the shell.
    EXPECT_EQ(opened.size(), 2);

    // A folder the workbook cannot go into: the file and the reason are told, nothing opens.
    QDir(app.path(QStringLiteral("Temp"))).removeRecursively();
    QFile blocker(app.path(QStringLiteral("Temp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    test::DialogScript dialogs;
    // The register is used and not the order list, because it still holds its rows of May. An
    // empty window would stop earlier with the message about having no rows.
    r->cmdExcel->click();
    ASSERT_EQ(dialogs.count(), 1);
    // Only the start of the path is compared, as far as the title, and the reason is matched by
    // its introduction, so the rest of the file name and the wording of the system's error are
    // left open.
    EXPECT_TRUE(dialogs.lastText().startsWith(
        QStringLiteral("The file ") +
        QDir::toNativeSeparators(app.path(QStringLiteral("Temp/ORDER REGISTER ")))))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral(" could not be written: ")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.shown.value(0).icon, ui::Icon::Critical);
    EXPECT_EQ(opened.size(), 2);
}

// Every export of the report windows, over customers whose names a spreadsheet would run or
// split (a leading "=", "+", "-" or "@", commas, quotes, a line break, Devanagari, Tamil, 200
// characters), reads back as the window shows it: every name a text cell as it stands, every
// amount a number equal to the window's, every balance a signed number (Dr. above zero), every
// day a date, every order, bill or mobile number text.
TEST_F(ReportWindows, EveryExportReadsInASpreadsheetAsTheWindowShowsIt)
{
    // frmDeliveryList and frmPending are among the windows walked below, and SetUp does not
    // register them.
    registerDeliveryWindows();
    // Thirteen characters of plain name plus 187 Tamil letters make the 200 asserted below. The
    // letters are single UTF-16 units, so size() counts them one by one.
    const QString longName = QStringLiteral("-Zoë D'Souza ") + QString(187, QChar(0x0BA4));
    const QMap<qint64, QString> names{
        {asha, QStringLiteral("=HYPERLINK(\"http://example.invalid\",\"CLICK\"), Asha\nराव")},
        {ravi, QStringLiteral("+91 ரவி & \"Sons\", 100%")},
        {zoe, longName}};
    ASSERT_EQ(longName.size(), 200);
    QStringList tables;
    // The account name is stored in more than one place, so the test asks the database for its
    // tables and renames wherever both AccountName and AccountID exist. A table added later with
    // these columns is covered without a change here.
    for (db::Recordset rs =
             db().query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
         !rs.eof(); rs.moveTo(rs.position() + 1))
        tables << rs.value(0).toString();
    for (auto n = names.begin(); n != names.end(); ++n) {
        for (const QString &table : std::as_const(tables)) {
            const QStringList columns = db().columns(table);
            if (columns.contains(QStringLiteral("AccountName")) &&
                columns.contains(QStringLiteral("AccountID")))
                db().execute(QStringLiteral("UPDATE [%1] SET AccountName = ? WHERE AccountID = ?")
                                 .arg(table),
                             {n.value(), n.key()});
        }
    }
    // There is no WHERE, so every account gets the same city and mobile number. Both values start
    // with a character that a spreadsheet may take for a formula.
    exec(QStringLiteral("UPDATE Account SET City = '@SUM(A1:A9)', Mobile1 = '+919876543210'"));
    // Headings whose values are labels even when they consist of digits. An order number "1"
    // matches the amount pattern below, but under one of these headings it must be exported as
    // text.
    const QStringList codes{"Vch",     "O. No.",  "Order No.", "Bill No.", "Receipt No.",
                            "Mobile1", "Mobile2", "Mobile 1",  "Mobile 2", "Mobile No.",
                            "Ref No.", "No.",     "Series",    "Phone"};
    // These three patterns sort the shown text into kinds: "1,250.00" and "-50" are amounts,
    // "300.00 Dr." is a balance and "01-05-2024" is a day. Anything else counts as text.
    const QRegularExpression amount(QStringLiteral("^-?[0-9,]+(\\.[0-9]+)?$"));
    const QRegularExpression balance(QStringLiteral("^([0-9,]+\\.[0-9]{2}) (Dr|Cr)\\.$"));
    const QRegularExpression day(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4}$"));
    const char *windows[] = {"frmOrderRegister",
                             "frmOrderList",
                             "frmOrderDetails",
                             "frmTaxReport",
                             "frmSummary",
                             "frmReceiptRegister",
                             "frmOutstandingRecievable",
                             "frmOutstandingRecievableSummary",
                             "frmDeliveryList",
                             "frmPending"};
    QSet<QString> namesFound;
    for (const char *name : windows) {
        SCOPED_TRACE(name);
        auto *w = openOnMay(name, {});
        ASSERT_NE(w, nullptr);
        if (auto *list = qobject_cast<frmOrderList *>(w))
            list->cboSearch->setCurrentText(QStringLiteral("City"));
        w->cmdOK->click();
        {
            test::DialogScript dialogs;
            w->cmdExcel->click();
            ASSERT_EQ(dialogs.count(), 1);
            ASSERT_TRUE(dialogs.lastText().startsWith(QStringLiteral("The file was saved as ")))
                << dialogs.lastText().toStdString();
        }
        // The path is taken from the window itself, so the sheet read is the one just exported by
        // it.
        const SheetContents sheet = readFirstSheet(w->lastExportPath());
        ASSERT_TRUE(sheet.ok);
        // The window's rows as shown, by its list (or grid) of the exported headings.
        QStringList headings;
        QVector<QStringList> shown;
        // A window may hold more than one paged list. The one exported is recognised by its first
        // heading, which must equal cell A3, and once rows have been collected the remaining lists
        // are passed over.
        for (const widgets::PagedList *list : w->findChildren<widgets::PagedList *>()) {
            if (list->headings().value(0) != sheet.cells.value(QStringLiteral("A3")) ||
                !shown.isEmpty())
                continue;
            headings = list->headings();
            for (int r = 0; r < list->rowCount(); ++r)
                shown << list->rowTexts(r);
        }
        // Windows built on a grid come here, as no paged list has given rows. The ID column is
        // skipped in both the rows and the headings, as in the export, so that index c means the
        // same column in all three.
        if (auto *grid = w->findChild<widgets::Grid *>(); grid && shown.isEmpty()) {
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (grid->columnCaption(c) != QStringLiteral("ID"))
                        row << grid->displayText(r, c);
                shown << row;
            }
            headings.clear();
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->columnCaption(c) != QStringLiteral("ID"))
                    headings << grid->columnCaption(c);
        }
        // A window with no rows would pass without a single comparison, so each one has to bring
        // some.
        ASSERT_FALSE(shown.isEmpty());
        for (int r = 0; r < shown.size(); ++r) {
            for (int c = 0; c < shown[r].size(); ++c) {
                const QString text = shown[r][c];
                // Data starts in row 4, so row 0 and column 2 of the window are cell C4. A single
                // letter is enough for up to 26 columns.
                const QString ref = QString(QChar('A' + c)) + QString::number(r + 4);
                const QString heading = headings.value(c).trimmed();
                SCOPED_TRACE((heading + QStringLiteral(": ") + text).toStdString());
                const QString type = sheet.types.value(ref);
                const QString cell = sheet.cells.value(ref);
                // An empty text must leave no cell at all in the sheet, not a cell with an empty
                // string.
                if (text.isEmpty()) {
                    // Text is tested before the number kinds, so that a code made of digits ends
                    // up here. The cell must be a string equal to what is shown, which also covers
                    // names that begin like a formula.
                    EXPECT_FALSE(sheet.cells.contains(ref));
                } else if (codes.contains(heading) ||
                           !(amount.match(text).hasMatch() || balance.match(text).hasMatch() ||
                             day.match(text).hasMatch())) {
                    EXPECT_EQ(type, QStringLiteral("s"));
                    EXPECT_EQ(cell, text);
                    for (const QString &n : names)
                        if (text == n)
                            namesFound << n;
                } else if (const auto b = balance.match(text); b.hasMatch()) {
                    EXPECT_EQ(type, QStringLiteral("n"));
                    const double value = b.captured(1).remove(QLatin1Char(',')).toDouble();
                    EXPECT_DOUBLE_EQ(cell.toDouble(), b.captured(2) == "Dr" ? value : -value);
                    EXPECT_EQ(sheet.formats.value(ref),
                              QStringLiteral("#,##0.00 \"Dr.\";#,##0.00 \"Cr.\""));
                } else if (day.match(text).hasMatch()) {
                    EXPECT_EQ(type, QStringLiteral("n"));
                    // Turns the day number back into a date from the spreadsheet's day zero, so
                    // 45413 must give the same day as the shown "01-05-2024".
                    EXPECT_EQ(QDate(1899, 12, 30).addDays(cell.toLongLong()),
                              QDate::fromString(text, QStringLiteral("dd-MM-yyyy")));
                    EXPECT_EQ(sheet.formats.value(ref), QStringLiteral("dd-mm-yyyy"));
                } else {
                    EXPECT_EQ(type, QStringLiteral("n"));
                    EXPECT_DOUBLE_EQ(cell.toDouble(), QString(text).remove(',').toDouble());
                }
            }
        }
        // Closed before the next window of the walk is opened.
        w->close();
    }
    // Every name was listed by some window and read back as itself.
    EXPECT_EQ(namesFound.size(), names.size());
}

// The order list shows a customer's ten-digit mobile numbers whole.
TEST_F(ReportWindows, TheOrderListShowsMobileNumbersWhole)
{
    exec(QStringLiteral("UPDATE Account SET Mobile1 = '9876543210', Mobile2 = '9800000001' WHERE "
                        "AccountID = 1"));
    auto *w = openWindow<frmOrderList>(QStringLiteral("frmOrderList"));
    setMay(w);
    w->cboSearch->setCurrentText(QStringLiteral("City"));
    w->cmdOK->click();
    ASSERT_GT(w->lv1->topLevelItemCount(), 0);
    // Columns 6 and 7 hold the two mobile numbers. The first row has to be account 1's, and the
    // length check stops the test if it shows some other or shorter value.
    for (const int mobile : {6, 7}) {
        const QString number = w->lv1->topLevelItem(0)->text(mobile);
        ASSERT_EQ(number.size(), 10);
        // The 8 pixels stand for the space around the text, so the column has to be wider than the
        // bare digits.
        EXPECT_GT(w->lv1->columnWidth(mobile), w->lv1->fontMetrics().horizontalAdvance(number) + 8)
            << number.toStdString();
    }
}

TEST_F(ReportWindows, ReceiptRegisterPagesItsReceiptsWithThePagesTotals)
{
    // Twenty receipts of 10 to 29 join the two already in May, giving 22: one more than a full
    // page of 20, with two left for the second.
    for (int i = 0; i < 20; ++i)
        receipt(asha, may(20), 10 + i, QStringLiteral("part"));
    auto *w = openWindow<frmReceiptRegister>(QStringLiteral("frmReceiptRegister"));
    setMay(w);
    w->cmdOK->click();
    EXPECT_EQ(w->pagedList->resultsLabel()->text(), QStringLiteral("22"));
    EXPECT_EQ(w->pagedList->rowCount(), 20);
    // 200 + 40 + 10 + 11 ... + 27
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("573.00"));
    // Page links count from 0, so this is the second page. It holds the last two receipts, 28 + 29
    // = 57.00, and the total box follows the page instead of the whole search.
    w->pagedList->clickPageLink(1);
    EXPECT_EQ(w->pagedList->showingLabel()->text(), QStringLiteral("21 - 22"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("57.00"));

    test::DialogScript dialogs;
    w->cmdPrint->click();
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    // The print takes the page on view, so two rows are staged and not 22. The second of them is
    // the receipt of 29.
    EXPECT_EQ(stagedRows(), 2);
    EXPECT_EQ(staged(QStringLiteral("T16")),
              QStringLiteral("RECEIPT REG. FROM 01-05-2024 TO 31-05-2024"));
    EXPECT_EQ(staged(QStringLiteral("N2"), 1), QStringLiteral("29"));

    // F9 goes to the second book, which has a single receipt in May, and another F9 comes back.
    // The list is filled again without OK.
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("MY RECEIPT REG."));
    EXPECT_EQ(w->pagedList->rowCount(), 1);
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("RECEIPT REG."));
}

TEST_F(ReportWindows, BalanceWindowsFillOnActivationAndPrint)
{
    auto *w = openWindow<frmOutstandingRecievable>(QStringLiteral("frmOutstandingRecievable"));
    // The day is set before the window becomes active, because activation is what fills the list.
    // No OK is pressed here.
    w->dtpToDate->setDate(QDate(2024, 4, 30));
    showActive(w);
    EXPECT_EQ(w->pagedList->rowCount(), 2);
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("218"));
    // Choosing the credit side refills the list at once. One account remains, its balance is shown
    // as "50.00 Cr." and the total carries the same amount as -50.
    w->optCrBalance->click();
    ASSERT_EQ(w->pagedList->rowCount(), 1);
    EXPECT_EQ(w->lv1->topLevelItem(0)->text(7), QStringLiteral("50.00 Cr."));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("-50"));
    {
        test::DialogScript dialogs;
        w->cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(staged(QStringLiteral("T1")), QStringLiteral("Ravi & Sons 100%"));
    // The staged balance is a bare 50 with neither sign nor side, unlike the list's "50.00 Cr."
    // and the total's -50.
    EXPECT_EQ(staged(QStringLiteral("N2")), QStringLiteral("50")); // no side
    EXPECT_EQ(staged(QStringLiteral("T17")), QStringLiteral("30-04-2024"));

    auto *d = openWindow<frmOutstandingRecievableSummary>(
        QStringLiteral("frmOutstandingRecievableSummary"));
    setMay(d);
    d->cmdOK->click();
    EXPECT_EQ(d->pagedList->rowCount(), 3);
    EXPECT_EQ(d->txtBalance->text(), QStringLiteral("522.00"));
    // All ten columns stand in the list's width, the closing balance last.
    const QHeaderView *columns = d->lv1->header();
    EXPECT_LE(columns->sectionViewportPosition(10) + columns->sectionSize(10),
              d->lv1->viewport()->width());
    {
        // Without its report file the print says so and stages nothing.
        test::DialogScript dialogs;
        d->cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(
            QStringLiteral("Balance Details.rpt File is missing from your Software Folder\n")));
    }
    EXPECT_EQ(stagedRows(true), 0);
    // Once the report file is in the application folder, the same window prints without another
    // search, which shows that the refused print has left its rows in place.
    QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Balance Details.rpt"),
                app.path(QStringLiteral("Balance Details.rpt")));
    {
        test::DialogScript dialogs;
        d->cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(stagedRows(true), 3);
    EXPECT_EQ(staged(QStringLiteral("T8"), 0, true), QStringLiteral("400.00"));
    // The total is staged with the rows and is read here from the last of the three.
    EXPECT_EQ(staged(QStringLiteral("T14"), 2, true), QStringLiteral("522.00"));
    EXPECT_EQ(staged(QStringLiteral("T16"), 0, true),
              QStringLiteral("BALANCE DETAILS FROM  01-05-2024 TO 31-05-2024"));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("Zoë D'Souza 🙂")));
}

TEST_F(ReportWindows, LedgerPicksTheAccountByItsNameAndPrints)
{
    // The heading is turned off for the first print, and turned on further down for the second.
    exec(QStringLiteral("UPDATE Options SET PrintCompanyName = 'N'"));
    auto *w = openWindow<frmLedger>(QStringLiteral("frmLedger"));
    // OK stays disabled until an account has been picked, whatever the dates are.
    EXPECT_FALSE(w->cmdOK->isEnabled());
    setMay(w);
    // Typing opens a list of matching names, and Return in that list picks the account. The pick
    // fills the id and the full name and hides the list again.
    QTest::keyClicks(w->txtAccountName, QStringLiteral("as"));
    ASSERT_EQ(w->lvwTemp->topLevelItemCount(), 1);
    QTest::keyClick(w->lvwTemp, Qt::Key_Return);
    EXPECT_EQ(w->txtAccountID->text(), QString::number(asha));
    EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("Asha Rao"));
    EXPECT_TRUE(w->lvwTemp->isHidden());
    // The id is the picked account's alone: typing over it changes nothing.
    w->txtAccountID->setFocus();
    // Letters and Backspace are both tried at the end of the box, so neither adding to the id nor
    // shortening it may work.
    QTest::keyClick(w->txtAccountID, Qt::Key_End);
    QTest::keyClicks(w->txtAccountID, QStringLiteral(" OR 1=1"));
    QTest::keyClick(w->txtAccountID, Qt::Key_Backspace);
    EXPECT_EQ(w->txtAccountID->text(), QString::number(asha));
    ASSERT_TRUE(w->cmdOK->isEnabled());
    w->cmdOK->click();
    // After a search OK is disabled again. It comes back when a date changes, which is why the
    // later steps set one before pressing it.
    EXPECT_FALSE(w->cmdOK->isEnabled());
    ASSERT_EQ(w->lv1->topLevelItemCount(), 6);
    EXPECT_EQ(w->lv1->topLevelItem(0)->text(6), QStringLiteral("400.00 Dr."));
    // The debit total already includes the opening balance: 100 + 400 = 500.00, and 500.00 less
    // the credits of 200.00 leaves 300.00 Dr.
    EXPECT_EQ(QStringList({w->txtOpBal->text(), w->lblDC->text(), w->txtTotalDr->text(),
                           w->txtTotalCr->text(), w->txtBalance->text()}),
              QStringList({"100", "Dr.", "500.00", "200.00", "300.00 Dr."}));

    test::DialogScript dialogs;
    w->cmdPrint->click();
    EXPECT_EQ(stagedRows(), 6);
    EXPECT_EQ(staged(QStringLiteral("T16")), QStringLiteral("Account of Asha Rao From "));
    EXPECT_EQ(staged(QStringLiteral("T8")), QStringLiteral("Op. Bal. = 100 Dr."));
    EXPECT_EQ(staged(QStringLiteral("T6"), 1), QStringLiteral("        (Bill No. 1)"));
    EXPECT_EQ(staged(QStringLiteral("C1")), QString()); // the options ask for no heading
    // The option is changed while the window stays open, and the next print must follow it. The
    // heading is read from the first staged row, so a print has to replace the rows of the one
    // before it and not add to them.
    exec(QStringLiteral("UPDATE Options SET PrintCompanyName = 'Y'"));
    w->cmdPrint->click();
    EXPECT_EQ(staged(QStringLiteral("C1")), QStringLiteral("Sparkle Dry Cleaners"));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("Op. Bal. = 100 Dr.")));

    // A name typed and not picked changes neither the account listed nor the one printed,
    // and the list brings the listed account's name back into the box.
    w->txtAccountName->setText(QStringLiteral("Ra"));
    // The date is moved by a day to have OK offered again. The six entries stay the same with the
    // period ending on May 30.
    w->dtpToDate->setDate(may(30));
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->topLevelItemCount(), 6);
    EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("Asha Rao"));
    EXPECT_TRUE(w->lvwTemp->isHidden());
    w->cmdPrint->click();
    EXPECT_EQ(staged(QStringLiteral("T16")), QStringLiteral("Account of Asha Rao From "));

    // Enter in an empty name box lists every account outside group 15.
    w->txtAccountName->clear();
    QTest::keyClick(w->txtAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lvwTemp->topLevelItemCount(), 3);
    EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
}

TEST_F(ReportWindows, JobWindowsPrintTheirColumnsUnderOneHeading)
{
    auto *d = openWindow<frmOrderDetails>(QStringLiteral("frmOrderDetails"));
    setMay(d);
    // The order details list fills from the typed search alone, with no OK, while the tax report
    // below waits for its button.
    QTest::keyClicks(d->txtSearch1, QStringLiteral("shi"));
    ASSERT_EQ(d->pagedList->rowCount(), 2);
    EXPECT_EQ(d->txtV3->text(), QStringLiteral("500.00"));
    auto *t = openWindow<frmTaxReport>(QStringLiteral("frmTaxReport"));
    setMay(t);
    t->cmdOK->click();
    ASSERT_EQ(t->pagedList->rowCount(), 3);
    // (As the list on screen shows them.)
    const auto shown = [](const widgets::PagedList *list) { return list->view()->model(); };
    EXPECT_EQ(shown(t->pagedList)->index(0, 5).data().toString(), QStringLiteral("27"));
    EXPECT_EQ(t->txtV6->text(), QStringLiteral("826.00"));
    // Dates and numbers centred, names left, amounts right, in the rows and the headings.
    const auto alignment = [](const QVariant &alignment) {
        return alignment.toInt() & Qt::AlignHorizontal_Mask;
    };
    // Pairs of a list and a column with the alignment expected there. The heading is held to the
    // same value as the cells below it.
    for (const auto &[list, column, expected] : {std::tuple{d->pagedList, 1, Qt::AlignHCenter},
                                                 {d->pagedList, 4, Qt::AlignLeft},
                                                 {d->pagedList, 8, Qt::AlignRight},
                                                 {d->pagedList, 10, Qt::AlignRight},
                                                 {t->pagedList, 2, Qt::AlignHCenter},
                                                 {t->pagedList, 3, Qt::AlignLeft},
                                                 {t->pagedList, 4, Qt::AlignRight},
                                                 {t->pagedList, 9, Qt::AlignRight}}) {
        const QAbstractItemModel *model = shown(list);
        SCOPED_TRACE(model->headerData(column, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(alignment(model->index(0, column).data(Qt::TextAlignmentRole)), int(expected));
        EXPECT_EQ(alignment(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)),
                  int(expected));
    }
    // F9 switches books in the registers, but here it must leave the caption as it is.
    QTest::keyClick(t, Qt::Key_F9); // the tax report has one book
    EXPECT_EQ(t->lblHeader->text(), QStringLiteral("TAX REPORT"));

    test::DialogScript dialogs;
    d->cmdPrint->click();
    EXPECT_EQ(staged(QStringLiteral("T3")), QStringLiteral("1"));
    EXPECT_EQ(staged(QStringLiteral("T4")), QStringLiteral("Asha Rao"));
    EXPECT_EQ(staged(QStringLiteral("T22")), QStringLiteral("500.00"));
    // Both windows stage into the same table, so the checks above have to be made before this
    // print. Afterwards T3 of the first row has gone from the order number to the customer's name.
    t->cmdPrint->click();
    EXPECT_EQ(staged(QStringLiteral("T2")), QStringLiteral("1"));
    EXPECT_EQ(staged(QStringLiteral("T3")), QStringLiteral("Asha Rao"));
    EXPECT_EQ(staged(QStringLiteral("T25")), QStringLiteral("826.00"));
    // Read after the tax report's print: its paper carries the title of the order details
    // register, although the window's caption is TAX REPORT.
    EXPECT_EQ(staged(QStringLiteral("T16")),
              QStringLiteral("ORDER DETAILS REGISTER FROM 01-05-2024 TO 31-05-2024"));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("826.00")));
    EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
}

TEST_F(ReportWindows, DaySummaryPrintsItsItemsWithTheDaysFigures)
{
    // The report file is put in place before printing, and the rows are then looked for in the
    // company list.
    QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Summary.rpt"),
                app.path(QStringLiteral("Summary.rpt")));
    auto *w = openWindow<frmSummary>(QStringLiteral("frmSummary"));
    setMay(w);
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->topLevelItemCount(), 3);
    EXPECT_EQ(w->txtV4->text(), QStringLiteral("5.00"));
    // The second list holds pairs of label and figure. They are joined as "label=figure" so that
    // one comparison covers both the order and the values.
    QStringList figures;
    for (int r = 0; r < w->lv2->topLevelItemCount(); ++r)
        figures << w->lv2->topLevelItem(r)->text(0) + QLatin1Char('=') +
                       w->lv2->topLevelItem(r)->text(1);
    EXPECT_EQ(figures.mid(0, 4),
              QStringList({"No. of Bookings=3", "Total Booking Qty=7",
                           "Advance Recd. @ Booking=72.00", "No. of Cloths Booked=12"}));
    // The 10 given off at delivery is no cash received.
    EXPECT_TRUE(figures.contains(QStringLiteral("Cash Receipts=240.00")));
    EXPECT_TRUE(figures.contains(QStringLiteral("Total Cash Received=462.00")));

    // Changing the choice does not touch the list: three items remain until OK is pressed, and
    // then two.
    w->cboSearch->setCurrentIndex(3); // delivered items only, at the next run
    EXPECT_EQ(w->lv1->topLevelItemCount(), 3);
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->topLevelItemCount(), 2);

    test::DialogScript dialogs;
    // An item row stands for no document.
    w->lv1->setCurrentItem(w->lv1->topLevelItem(0));
    // Return on a row opens the document behind it in other lists. Here it must do nothing, and
    // the dialog count after the print covers this key as well.
    QTest::keyClick(w->lv1, Qt::Key_Return);
    w->cmdPrint->click();
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    EXPECT_EQ(stagedRows(true), 2);
    EXPECT_EQ(staged(QStringLiteral("T16"), 0, true),
              QStringLiteral("SUMMARY REPORT FROM  01-05-2024 To 31-05-2024"));
    // The day's labels are staged as one text with a carriage return between them, and are present
    // on the second row too. The figures go into M2 in the same way.
    EXPECT_TRUE(staged(QStringLiteral("M1"), 1, true)
                    .startsWith(QStringLiteral("No. of Bookings\rTotal Booking Qty\r")));
    EXPECT_TRUE(viewerText().contains(QStringLiteral("Advance Recd. @ Booking")));
}

// Runs a valid search first and an inverted period after it in the same window, so that the
// refusal is also seen to empty what was listed.
TEST_F(ReportWindows, EveryWindowOfAPeriodRefusesAFromAfterItsTo)
{
    registerDeliveryWindows();
    // Counts rows in the visible lists and in the grids. isVisibleTo() asks about the list within
    // its window, so a list hidden on purpose, such as the ledger's name picker, is left out even
    // if the window itself is not shown.
    const auto rowsShown = [](const QWidget *w) {
        int rows = 0;
        for (const QTreeView *list : w->findChildren<QTreeView *>())
            if (list->isVisibleTo(w))
                rows += list->model()->rowCount();
        for (const widgets::Grid *grid : w->findChildren<widgets::Grid *>())
            rows += grid->rowCount();
        return rows;
    };
    // An empty function, which openOnMay() skips, for windows that need no more than the period.
    const std::function<void(QWidget *)> nothing;
    const struct
    {
        const char *name;
        std::function<void(QWidget *)> choose; // what the window needs besides the period
    } windows[] = {
        {"frmOrderRegister", nothing},
        {"frmOrderList",
         [](QWidget *w) {
             qobject_cast<frmOrderList *>(w)->cboSearch->setCurrentText(QStringLiteral("City"));
         }},
        {"frmOrderDetails", nothing},
        {"frmTaxReport", nothing},
        {"frmSummary", nothing},
        {"frmReceiptRegister", nothing},
        {"frmOutstandingRecievableSummary", nothing},
        {"frmCustomerStatement",
         [this](QWidget *w) {
             QComboBox *accounts = qobject_cast<frmCustomerStatement *>(w)->cboAccountName;
             accounts->setCurrentIndex(data::ComboIndexOfId(accounts, asha));
         }},
        {"frmLedger",
         [](QWidget *w) {
             auto *ledger = qobject_cast<frmLedger *>(w);
             QTest::keyClicks(ledger->txtAccountName, QStringLiteral("as"));
             QTest::keyClick(ledger->lvwTemp, Qt::Key_Return);
         }},
        {"frmDeliveryList", nothing},
        {"frmPending", nothing},
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.name);
        auto *w = openOnMay(window.name, window.choose);
        ASSERT_NE(w, nullptr);
        test::DialogScript dialogs;
        w->cmdOK->click();
        // There must be rows before the dates are turned round, or the zero at the end would prove
        // nothing.
        ASSERT_GT(rowsShown(w), 0);
        // From is moved to 31 while To is still 31, so the period turns wrong only with the second
        // call.
        w->dtpFromDate->setDate(may(31));
        w->dtpToDate->setDate(may(1));
        if (!w->cmdOK->isEnabled()) // the ledger asks for OK again after a date changes
            ADD_FAILURE() << "OK is not offered";
        w->cmdOK->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("The From date is after the To date.")});
        // The rows of the last search must not stay on view under a period that was refused.
        EXPECT_EQ(rowsShown(w), 0);
    }
}

// A print and an export carry the title and the period of the search whose rows they hold:
// the period or the customer changed afterwards without OK change nothing on paper.
// Excel on a list a search left empty writes nothing and says so, in every list window with
// the export, the delivery lists with their fast search on and off.
TEST_F(ReportWindows, ExcelOnAnEmptyListSaysThereAreNoRows)
{
    registerDeliveryWindows();
    const struct
    {
        const char *name;
        int fastSearch; // -1: the window has no such box
    } windows[] = {{"frmOrderRegister", -1}, {"frmOrderList", -1},       {"frmOrderDetails", -1},
                   {"frmTaxReport", -1},     {"frmReceiptRegister", -1}, {"frmDeliveryList", 0},
                   {"frmDeliveryList", 1},   {"frmPending", 0},          {"frmPending", 1}};
    for (const auto &window : windows) {
        SCOPED_TRACE(std::string(window.name) + " " + std::to_string(window.fastSearch));
        auto *w = openWindow<widgets::ReportFrame>(QLatin1String(window.name));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->cmdExcel, nullptr);
        // The delivery windows are listed twice above, with 0 and 1, so that the box is set
        // explicitly both ways. Where the value is -1 the box is not looked for.
        if (window.fastSearch >= 0)
            w->findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch"))
                ->setChecked(window.fastSearch == 1);
        if (w->dtpFromDate)
            w->dtpFromDate->setDate(QDate(2024, 7, 1));
        w->dtpToDate->setDate(QDate(2024, 7, 1));
        // The recorder's list runs through the whole loop, so the size is taken before the search
        // and compared after the export.
        const qsizetype before = opened.size();
        test::DialogScript dialogs;
        w->cmdOK->click();
        w->cmdExcel->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});
        EXPECT_EQ(opened.size(), before);
        w->close();
    }
}

TEST_F(ReportWindows, PrintsAndExportsCarryTheSearchOfTheirRows)
{
    registerDeliveryWindows();
    // These windows print through report files, and without them the print would end in a message
    // instead of staged rows.
    for (const char *file : {"Summary.rpt", "Balance Details.rpt", "Delivery Book.rpt"})
        QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(file),
                    app.path(QLatin1String(file)));
    const auto pick = [](QComboBox *box, qint64 account) {
        box->setCurrentIndex(data::ComboIndexOfId(box, account));
    };
    const std::function<void(QWidget *)> nothing;
    const struct
    {
        const char *name;
        std::function<void(QWidget *)> choose; // what the window needs besides the period
        std::function<void(QWidget *)> change; // a control changed after the search
    } windows[] = {
        {"frmOrderRegister", nothing, nothing},
        {"frmOrderList",
         [](QWidget *w) {
             qobject_cast<frmOrderList *>(w)->cboSearch->setCurrentText(QStringLiteral("City"));
         },
         nothing},
        {"frmOrderDetails", nothing, nothing},
        {"frmTaxReport", nothing, nothing},
        {"frmSummary", nothing, nothing},
        {"frmReceiptRegister", nothing, nothing},
        {"frmOutstandingRecievable", nothing, nothing},
        {"frmOutstandingRecievableSummary", nothing, nothing},
        {"frmCustomerStatement",
         [&](QWidget *w) { pick(qobject_cast<frmCustomerStatement *>(w)->cboAccountName, asha); },
         [&](QWidget *w) { pick(qobject_cast<frmCustomerStatement *>(w)->cboAccountName, ravi); }},
        {"frmDeliveryList", nothing, nothing},
        {"frmPending", nothing, nothing},
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.name);
        auto *w = openOnMay(window.name, window.choose);
        ASSERT_NE(w, nullptr);
        // This search fixes the title and period that the paper must carry. Whatever is changed in
        // the boxes after it counts only from the next OK.
        w->cmdOK->click();
        // The clerk moves on to other dates, and another customer, but presses no OK.
        if (w->dtpFromDate)
            w->dtpFromDate->setDate(QDate(2024, 6, 10));
        w->dtpToDate->setDate(QDate(2024, 6, 11));
        if (window.change)
            window.change(w);

        // Both tables are emptied before each print. Rows left by the window before would
        // otherwise mislead the choice of database below.
        test::staged(db()).execute(QStringLiteral("DELETE FROM Printing"));
        data::openCompanyList();
        test::staged(data::CompanyListDb()).execute(QStringLiteral("DELETE FROM Printing"));
        {
            test::DialogScript dialogs;
            w->cmdPrint->click();
            ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
        }
        // The test need not know which windows use a report file: if nothing is in the main
        // database, the rows must be in the company list, and the next line fails if they are not
        // there either.
        const bool onList = stagedRows() == 0;
        ASSERT_GT(stagedRows(onList), 0);
        // Some titles carry the period in T16 and the statement carries it in T17, so both are
        // joined before looking for dates.
        const QString title =
            staged(QStringLiteral("T16"), 0, onList) + staged(QStringLiteral("T17"), 0, onList);
        EXPECT_TRUE(title.contains(QStringLiteral("31-05-2024"))) << title.toStdString();
        // The dates set after the search are in June, so June in either notation shows that the
        // print read the boxes and not the search.
        EXPECT_FALSE(title.contains(QStringLiteral("2024-06")) ||
                     title.contains(QStringLiteral("-06-2024")))
            << title.toStdString();
        if (window.change) {
            EXPECT_EQ(title, QStringLiteral("CUSTOMER STATEMENT of Asha Rao  From : 01-05-2024 To "
                                            "31-05-2024"));
        }

        // A window without an Excel button is done once its print has been checked.
        if (!w->cmdExcel)
            continue;
        test::DialogScript dialogs;
        w->cmdExcel->click();
        ASSERT_EQ(dialogs.count(), 1);
        const SheetContents sheet = readFirstSheet(w->lastExportPath());
        const QString period = sheet.cells.value("C1");
        EXPECT_TRUE(period.endsWith(QStringLiteral("31-05-2024"))) << period.toStdString();
        EXPECT_FALSE(period.contains(QStringLiteral("-06-2024"))) << period.toStdString();
    }
}

// Every button of every registered window on the report frame with a period (OK, Print, Excel,
// Refresh, Close, the options), clicked by the mouse, by the program and by its accelerator
// while a date is being typed into a period box (no Enter, no Tab; each box a test of its own),
// runs as it runs on that date picked: the typing is taken first (a print or an export still
// carries the search whose rows it holds). A date that names no date is refused, naming it, and
// nothing runs: what is listed stays the last search's, the box keeps its date and the focus,
// the button is drawn released. The buttons are found from the windows, so a button added later
// is walked too. Each box's walk is shared among tests of their own.
class ReportWindowButtons : public ReportWindows,
                            public ::testing::WithParamInterface<test::PeriodWalkShare>
{
};

// For one of the two date boxes, finds the registered windows that have it and hands them to the
// shared button walk through a driver of callbacks. The driver says how to open, search, type and
// compare, while the walk itself clicks the buttons.
TEST_P(ReportWindowButtons, EveryButtonRunsOnTheDateBeingTypedOrNothing)
{
    // May 10 to 20 typed over a longer period. A year of two digits may go on: the typing is
    // still under way when the button is clicked.
    const bool intoFrom = GetParam().box == std::string("From");
    // Both cases end at the same period, May 10 to 20. For From the search is 1 to 20 with
    // 10-05-24 typed over it. For To it is 10 to 31 with 20-05-24 typed over it.
    const test::TypedPeriod typed =
        intoFrom ? test::TypedPeriod{QStringLiteral("From"),     may(1),  may(20),
                                     QStringLiteral("10-05-24"), may(10), may(20)}
                 : test::TypedPeriod{QStringLiteral("To"),       may(10), may(31),
                                     QStringLiteral("20-05-24"), may(10), may(20)};
    registerDeliveryWindows();
    for (const char *file : {"Summary.rpt", "Balance Details.rpt", "Delivery Book.rpt"})
        QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(file),
                    app.path(QLatin1String(file)));
    data::openCompanyList();
    // Keyed by window name. A window missing from the map needs nothing besides its period, so a
    // newly registered one can be walked without an entry here.
    const std::map<QString, std::function<void(QWidget *)>> choices = {
        {QStringLiteral("frmOrderList"),
         [](QWidget *w) {
             qobject_cast<frmOrderList *>(w)->cboSearch->setCurrentText(QStringLiteral("City"));
         }},
        {QStringLiteral("frmCustomerStatement"),
         [this](QWidget *w) {
             QComboBox *accounts = qobject_cast<frmCustomerStatement *>(w)->cboAccountName;
             accounts->setCurrentIndex(data::ComboIndexOfId(accounts, asha));
         }},
        {QStringLiteral("frmLedger"),
         [](QWidget *w) {
             auto *ledger = qobject_cast<frmLedger *>(w);
             QTest::keyClicks(ledger->txtAccountName, QStringLiteral("as"));
             QTest::keyClick(ledger->lvwTemp, Qt::Key_Return);
         }},
    };
    test::DialogScript dialogs;
    // Counts the windows that have the box, including those left to another share of the walk, so
    // the check at the end holds in each share by itself.
    int windows = 0;
    for (const QString &name : ui::registeredWindows()) {
        std::unique_ptr<QWidget> probe;
        try {
            probe.reset(ui::createWindow(name)); // what a window says as it opens is not walked
        } catch (const std::exception &) {
            continue; // the preview opens only over what its opener staged
        }
        auto *frame = qobject_cast<widgets::ReportFrame *>(probe.get());
        if (!frame || !frame->dtpToDate || (intoFrom && !frame->dtpFromDate))
            continue; // a window of one day has no From box
        // The probe serves only to see which boxes a window has. It is destroyed before the walk
        // makes its own instances of the same window.
        probe.reset();
        SCOPED_TRACE(name.toStdString());
        // The counter moves on whether or not this share takes the window, so all shares number
        // the windows alike and divide them without gaps.
        if (!GetParam().walks(windows++))
            continue;
        const auto choice = choices.find(name);
        // Marks where the recorder's list stood after the last search, so that only targets opened
        // later count as effects.
        qsizetype openedAt = 0;
        const auto picker = [](QWidget *w, const QString &which) {
            auto *frame = static_cast<widgets::ReportFrame *>(w);
            return which == QLatin1String("From") ? frame->dtpFromDate : frame->dtpToDate;
        };
        test::PeriodWindowDriver driver;
        // Each date is set through another, so that a date set again is a change (the ledger
        // offers OK again after one) and ends what was typed.
        driver.pick = [](QWidget *w, const QDate &from, const QDate &to) {
            auto *frame = static_cast<widgets::ReportFrame *>(w);
            for (const auto &[box, date] :
                 {std::pair{frame->dtpFromDate, from}, {frame->dtpToDate, to}})
                if (box) {
                    box->setDate(date.addDays(1));
                    box->setDate(date);
                }
        };
        // The window is shown and active before anything is chosen or typed, since the walk works
        // with keyboard focus and real clicks.
        driver.create = [&]() -> QWidget * {
            QWidget *w = ui::createWindow(name);
            showActive(w);
            if (choice != choices.end())
                choice->second(w);
            return w;
        };
        // Brings the window to a known start: the period is searched, the dates are set again,
        // both staging tables are emptied and the mark is moved. What effects() then finds was
        // caused by the button that follows.
        driver.list = [&](QWidget *w, const QDate &from, const QDate &to) {
            driver.pick(w, from, to);
            static_cast<widgets::ReportFrame *>(w)->cmdOK->click();
            driver.pick(w, from, to); // the ledger offers OK again
            test::staged(db()).execute(QStringLiteral("DELETE FROM Printing"));
            test::staged(data::CompanyListDb()).execute(QStringLiteral("DELETE FROM Printing"));
            openedAt = opened.size();
        };
        driver.type = [&](QWidget *w, const QString &which, const QString &text) {
            QDateEdit *box = picker(w, which);
            box->setFocus();
            // Typing starts at the day section, so "10-05-24" runs through day, month and year.
            // Neither Enter nor Tab follows, and the date is still being edited when the button is
            // used.
            box->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(box, text);
        };
        driver.boxWidget = picker;
        driver.boxDate = [&](QWidget *w, const QString &which) { return picker(w, which)->date(); };
        // Turns everything a button may have caused into one list of texts: the search in force
        // and the rows listed, the staged rows of both databases and the cells of the workbooks
        // opened. Two runs behaved alike when these lists are equal. A closed or hidden window
        // leaves the single word "closed" in place of its search and rows.
        driver.effects = [&](QWidget *window) {
            QStringList effects;
            auto *w = qobject_cast<widgets::ReportFrame *>(window);
            if (!w || !w->isVisible())
                effects << QStringLiteral("closed");
            else
                effects << w->searched().header << w->searched().from.toString()
                        << w->searched().to.toString() << test::listedTexts(w);
            for (db::Database *d : {&db(), &data::CompanyListDb()}) {
                const db::Recordset printed =
                    test::staged(*d).query(QStringLiteral("SELECT * FROM Printing"));
                for (int r = 0; r < printed.recordCount(); ++r)
                    for (const QVariant &value : printed.row(r))
                        effects << value.toString();
            }
            for (const QString &path : opened.mid(openedAt)) {
                const SheetContents sheet = readFirstSheet(path);
                for (auto cell = sheet.cells.cbegin(); cell != sheet.cells.cend(); ++cell)
                    effects << cell.key() + QLatin1Char('=') + cell.value();
            }
            return effects;
        };
        // Messages about exports contain the file's path, which may differ from one run to the
        // next. Each path is replaced by the same marker, so that the texts of two runs can be
        // compared.
        driver.said = [&] {
            QStringList said = dialogs.texts();
            for (const QString &path : std::as_const(opened))
                said.replaceInStrings(QDir::toNativeSeparators(path), QStringLiteral("<file>"));
            return said;
        };
        // The last argument has the shape of a date but names none, since April has 30 days.
        test::walkPeriodButtons(driver, typed, QStringLiteral("31-04-24"));
    }
    // Guards against a walk that finds nothing to do. The window for a single day has no From box,
    // hence one fewer there, and more windows than this are welcome.
    EXPECT_GE(windows, intoFrom ? 11 : 12);
}

INSTANTIATE_TEST_SUITE_P(PeriodBoxes, ReportWindowButtons,
                         ::testing::ValuesIn(test::periodWalkShares(3)),
                         [](const auto &info) { return test::periodWalkShareName(info.param); });

// A figure printed is the rows' own: a list cell or a total box typed over after the fill
// changes nothing on paper.
class ReportPrintsFromRows : public ReportWindows
{
protected:
    // The staged texts of `columns`, row after row.
    QStringList print(QPushButton *cmdPrint, const QStringList &columns, bool companyList = false)
    {
        // Presses the print button and flattens the staged rows into one list: with columns A and
        // B and two rows it gives A1, B1, A2, B2. A change in a value, in the order or in the
        // number of rows makes two prints differ.
        test::DialogScript dialogs;
        cmdPrint->click();
        EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
        QStringList out;
        for (int r = 0; r < stagedRows(companyList); ++r)
            for (const QString &column : columns)
                out << staged(column, r, companyList);
        return out;
    }
};

TEST_F(ReportPrintsFromRows, LedgerAndBalanceDetails)
{
    exec(QStringLiteral("UPDATE Options SET PrintCompanyName = 'N'"));
    auto *w = openWindow<frmLedger>(QStringLiteral("frmLedger"));
    setMay(w);
    QTest::keyClicks(w->txtAccountName, QStringLiteral("as"));
    QTest::keyClick(w->lvwTemp, Qt::Key_Return);
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->topLevelItemCount(), 6);
    const QStringList ledgerColumns{"N1", "T1", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11"};
    // The first print is kept as the reference. The cells and boxes are then typed over, and the
    // second print must give the same list, which also requires it to replace the rows staged
    // before.
    const QStringList ledger = print(w->cmdPrint, ledgerColumns);
    for (int c = 4; c <= 6; ++c)
        w->lv1->topLevelItem(0)->setText(c, QStringLiteral("9.99"));
    w->lv1->topLevelItem(1)->setText(2, QStringLiteral("77"));
    for (QLineEdit *box : {w->txtOpBal, w->txtTotalDr, w->txtTotalCr, w->txtBalance})
        box->setText(QStringLiteral("1.00"));
    w->lblDC->setText(QStringLiteral("Cr."));
    EXPECT_EQ(print(w->cmdPrint, ledgerColumns), ledger);
    // Comparing two prints would miss a figure that is wrong in both, so some of them are checked
    // against known values as well.
    EXPECT_EQ(staged(QStringLiteral("T7")), QStringLiteral("400.00 Dr."));
    EXPECT_EQ(staged(QStringLiteral("T8")), QStringLiteral("Op. Bal. = 100 Dr."));
    EXPECT_EQ(staged(QStringLiteral("T9")), QStringLiteral("500.00"));
    EXPECT_EQ(staged(QStringLiteral("T11")), QStringLiteral("300.00 Dr."));

    QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Balance Details.rpt"),
                app.path(QStringLiteral("Balance Details.rpt")));
    auto *d = openWindow<frmOutstandingRecievableSummary>(
        QStringLiteral("frmOutstandingRecievableSummary"));
    setMay(d);
    d->cmdOK->click();
    ASSERT_EQ(d->pagedList->rowCount(), 3);
    const QStringList detailColumns{"T1",  "T7",  "T8",  "T9",  "T10",
                                    "T11", "T12", "T13", "T14", "N2"};
    const QStringList details = print(d->cmdPrint, detailColumns, true);
    // Columns 7 to 10 are the four amounts, and the boxes below are their totals.
    for (int c = 7; c <= 10; ++c)
        d->lv1->topLevelItem(0)->setText(c, QStringLiteral("9.99"));
    for (QLineEdit *box : {d->txtOpBal, d->txtDr, d->txtCr, d->txtBalance})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(d->cmdPrint, detailColumns, true), details);
    EXPECT_EQ(staged(QStringLiteral("T8"), 0, true), QStringLiteral("400.00"));
    EXPECT_EQ(staged(QStringLiteral("T14"), 0, true), QStringLiteral("522.00"));
}

TEST_F(ReportPrintsFromRows, OrderRegisterFollowsTheGridsSorting)
{
    auto *w = openWindow<frmOrderRegister>(QStringLiteral("frmOrderRegister"));
    setMay(w);
    w->cmdOK->click();
    ASSERT_EQ(w->Grid->rowCount(), 4);
    // Sorted by the basic amount, largest first: the print keeps the grid's order.
    w->Grid->sortByColumnValues(17, Qt::DescendingOrder);
    QStringList shown;
    // The grid columns 1, 3, 11, 17 and 20 are collected in the same order as the staged fields
    // N1, T3, T11, T35 and T14 below, so the two lists can be compared directly.
    for (int r = 0; r < w->Grid->rowCount(); ++r)
        shown << w->Grid->cellText(r, 1) << w->Grid->cellText(r, 3) << w->Grid->cellText(r, 11)
              << w->Grid->cellText(r, 17) << w->Grid->cellText(r, 20);
    const QStringList columns{"N1", "T3", "T11", "T35", "T14"};
    EXPECT_EQ(print(w->cmdPrint, columns), shown);
    const QStringList totals{"T21", "T22", "T23", "T24", "T25"};
    const QStringList printedTotals = print(w->cmdPrint, totals);

    // The id in column 1 is overwritten too, so the print cannot be finding its orders through the
    // grid's text.
    for (int c : {1, 3, 11, 17, 20})
        w->Grid->setCellText(0, c, QStringLiteral("9"));
    for (QLineEdit *box : {w->txtV1, w->txtV2, w->txtV3, w->txtV4, w->txtV5})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(w->cmdPrint, columns), shown);
    EXPECT_EQ(print(w->cmdPrint, totals), printedTotals);
    EXPECT_EQ(staged(QStringLiteral("T21")), QStringLiteral("7"));
    EXPECT_EQ(staged(QStringLiteral("T24")), QStringLiteral("826.00"));
}

TEST_F(ReportPrintsFromRows, OrderListAndDaySummary)
{
    auto *w = openWindow<frmOrderList>(QStringLiteral("frmOrderList"));
    setMay(w);
    w->cboSearch->setCurrentText(QStringLiteral("City"));
    w->cmdOK->click();
    ASSERT_EQ(w->pagedList->rowCount(), 3);
    const QStringList listColumns{"N1",  "T1",  "T14", "T15", "T9",  "T12",
                                  "T20", "T21", "T23", "T25", "T26", "T27"};
    const QStringList list = print(w->cmdPrint, listColumns);
    // Column 0 holds the id, which is staged as N1. The print has to know the order without
    // reading it from the list.
    w->lv1->topLevelItem(0)->setText(0, QStringLiteral("77"));
    for (int c = 8; c <= 18; ++c)
        w->lv1->topLevelItem(0)->setText(c, QStringLiteral("9.99"));
    for (QLineEdit *box : {w->txtV2, w->txtV3, w->txtV4, w->txtV5, w->txtV6, w->txtV7, w->txtV8})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(w->cmdPrint, listColumns), list);
    EXPECT_EQ(staged(QStringLiteral("T25")), QStringLiteral("754.00"));

    QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Summary.rpt"),
                app.path(QStringLiteral("Summary.rpt")));
    auto *s = openWindow<frmSummary>(QStringLiteral("frmSummary"));
    setMay(s);
    s->cmdOK->click();
    ASSERT_EQ(s->lv1->topLevelItemCount(), 3);
    const QStringList summaryColumns{"N2", "T2",  "T3",  "T4",  "T5",
                                     "M2", "T11", "T12", "T13", "T14"};
    const QStringList summary = print(s->cmdPrint, summaryColumns, true);
    s->lv1->topLevelItem(0)->setText(0, QStringLiteral("77"));
    for (int c = 2; c <= 5; ++c)
        s->lv1->topLevelItem(0)->setText(c, QStringLiteral("99"));
    // This figure is the number of bookings, the first part of M2. The print must go on saying 3,
    // followed by the quantity of 7.
    s->lv2->topLevelItem(0)->setText(1, QStringLiteral("99"));
    for (QLineEdit *box : {s->txtV1, s->txtV2, s->txtV3, s->txtV4})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(s->cmdPrint, summaryColumns, true), summary);
    EXPECT_EQ(staged(QStringLiteral("T14"), 0, true), QStringLiteral("5.00"));
    EXPECT_TRUE(staged(QStringLiteral("M2"), 0, true).startsWith(QStringLiteral("3\r7\r")));
}

TEST_F(ReportPrintsFromRows, StatementAndJobReports)
{
    auto *w = ashasStatementOfMay();
    ASSERT_EQ(w->lv1->topLevelItemCount(), 2);
    ASSERT_EQ(w->LV2->topLevelItemCount(), 4);
    QStringList statementColumns{"T1", "T2", "T15", "T3",  "T4",  "T5", "T6",
                                 "T7", "T8", "T9",  "T11", "T12", "T14"};
    // Adds the totals, T21 to T29, to the fields of the rows, so one comparison covers both.
    for (int t = 21; t <= 29; ++t)
        statementColumns << QStringLiteral("T%1").arg(t);
    const QStringList statement = print(w->cmdPrint, statementColumns);
    for (int c = 1; c <= 10; ++c)
        w->lv1->topLevelItem(0)->setText(c, QStringLiteral("9.99"));
    // The second receipt row is changed here, and its staged amount in T9 must still be 100.00.
    for (int c = 1; c <= 3; ++c)
        w->LV2->topLevelItem(1)->setText(c, QStringLiteral("9.99"));
    for (QLineEdit *box :
         {w->txtV1, w->txtV2, w->txtV3, w->txtV4, w->txtV5, w->txtV6, w->txtV7, w->txtV8, w->txtV9})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(w->cmdPrint, statementColumns), statement);
    EXPECT_EQ(staged(QStringLiteral("T9"), 1), QStringLiteral("100.00"));
    EXPECT_EQ(staged(QStringLiteral("T21")), QStringLiteral("3.00"));
    EXPECT_EQ(staged(QStringLiteral("T28")), QStringLiteral("300.00 Dr."));
    EXPECT_EQ(staged(QStringLiteral("T29")), QStringLiteral("100.00 Dr."));

    auto *d = openWindow<frmOrderDetails>(QStringLiteral("frmOrderDetails"));
    setMay(d);
    QTest::keyClicks(d->txtSearch1, QStringLiteral("shi"));
    ASSERT_EQ(d->pagedList->rowCount(), 2);
    const QStringList detailColumns{"N1", "T1", "T3",  "T4",  "T5",  "T6", "T7",
                                    "T8", "T9", "T10", "T11", "T21", "T22"};
    // (The job reports' lists show the rows read, with no cell of their own to type over.)
    const QStringList details = print(d->cmdPrint, detailColumns);
    // Only the total boxes can be typed over in this window, so they carry the whole check.
    for (QLineEdit *box : {d->txtV2, d->txtV3})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(d->cmdPrint, detailColumns), details);
    EXPECT_EQ(staged(QStringLiteral("T22")), QStringLiteral("500.00"));

    auto *t = openWindow<frmTaxReport>(QStringLiteral("frmTaxReport"));
    setMay(t);
    t->cmdOK->click();
    ASSERT_EQ(t->pagedList->rowCount(), 3);
    QStringList taxColumns{"N1"};
    for (int c = 1; c <= 9; ++c)
        taxColumns << QStringLiteral("T%1").arg(c);
    // The tax report keeps its six totals in T20 to T25, matching the six boxes overwritten below.
    for (int c = 20; c <= 25; ++c)
        taxColumns << QStringLiteral("T%1").arg(c);
    const QStringList tax = print(t->cmdPrint, taxColumns);
    for (QLineEdit *box : {t->txtV1, t->txtV2, t->txtV3, t->txtV4, t->txtV5, t->txtV6})
        box->setText(QStringLiteral("1.00"));
    EXPECT_EQ(print(t->cmdPrint, taxColumns), tax);
    EXPECT_EQ(staged(QStringLiteral("T5")), QStringLiteral("27"));
    EXPECT_EQ(staged(QStringLiteral("T25")), QStringLiteral("826.00"));
}
