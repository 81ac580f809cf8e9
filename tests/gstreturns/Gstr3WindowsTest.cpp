/*
 * Drives the GSTR-3 and GSTR-3B windows through their panels, buttons and date boxes, and checks
 * what lands in the grids, the exported files, the staged print rows and the dialogs. SetUp writes
 * one small set of June 2024 documents, so the expected figures below can be worked out from those
 * four entries. A test opens a window, sets its period, presses OK to build the grids, and only
 * then exports or prints. The fixture's lists of shown windows, opened files and dialogs build up
 * during a test, so later counts include earlier steps unless the list is cleared.
 */
#include "ReturnsWindowsFixture.h"

#include "../masters/XlsxReader.h"

#include "data/Globals.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmCRViewer.h"
#include "gstreturns/frmGSTR3.h"
#include "gstreturns/frmGSTR3B.h"
#include "gstreturns/frmGSTReport1.h"
#include "gstreturns/frmGSTReport3.h"
#include "platform/report/ViewerWidget.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace gstreturns;

// The GSTR-3 and GSTR-3B windows on a company with June sales and a purchase.
class Gstr3Windows : public ReturnsWindowsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements after it write to the company
        // database.
        ReturnsWindowsFixture::SetUp();
        exec("UPDATE Account SET PartyType = 'Out of State Consumer' WHERE AccountID = 2");
        // Worked amounts: 1000 at 18 % within the state gives 90 + 90 tax, hence the total of
        // 1180.
        Doc local{101, "Sale", "G/1", QDate(2024, 6, 1), 1, {}, {}, 1180, {intra(1000, 18)}};
        local.lineExtra = {{"TaxCategory", QStringLiteral("Services")}};
        document(local);
        // The same 1000 at 18 %, but interstate, so the whole 180 is one tax instead of two
        // halves.
        Doc central{102, "Sale", "G/2", QDate(2024, 6, 20), 2, {}, {}, 1180, {inter(1000, 18)}};
        central.lineExtra = {{"TaxCategory", QStringLiteral("Services")}};
        document(central);
        // Rate 0 makes the total equal the taxable 500. With the two sales above, the June sales
        // come to 1180 + 1180 + 500 = 2860, which the turnover export expects.
        Doc zero{103, "Sale", "G/3", QDate(2024, 6, 21), 2, {}, {}, 500, {intra(500, 0)}};
        zero.lineExtra = {{"ZeroTaxType", QStringLiteral("Exempt")},
                          {"TaxCategory", QStringLiteral("Services")}};
        document(zero);
        // 1000 at 5 % gives 25 + 25, so 1050. One of those halves is the 25 looked for in Grid4 of
        // the GSTR-3B window.
        Doc purchase{201, "Purchase", "P/1", QDate(2024, 6, 5), 1, {}, {}, 1050, {intra(1000, 5)}};
        purchase.lineExtra = {{"TaxCategory", QStringLiteral("Goods")}};
        document(purchase);
    }
    void TearDown() override
    {
        // Shown windows are owned too; one shown twice (the one preview) is deleted once.
        owned << shown;
        ReturnsWindowsFixture::TearDown();
    }
    // Gives the cells' stored text, not what the grid paints: a cell stored as "25" may display as
    // "25.00", and displayText is the call for that.
    static QStringList rowOf(const widgets::Grid *g, int row)
    {
        QStringList out;
        for (int c = 0; c < g->columnCount(); ++c)
            out << g->cellText(row, c);
        return out;
    }
    // Reads one column of the rows staged for printing, in n1 order so that a test can compare by
    // position. The column name is pasted into the SQL because an identifier cannot be bound as a
    // parameter, so pass only fixed names.
    QStringList stagedColumn(const char *column)
    {
        QStringList out;
        const db::Recordset rs = test::staged(data::CompanyListDb())
                                     .query(QStringLiteral("SELECT %1 FROM Printing ORDER BY n1")
                                                .arg(QLatin1String(column)));
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.at(i, QLatin1String(column)).toString();
        return out;
    }
};

TEST_F(Gstr3Windows, PanelsOpenTheSectionsAndOkBuildsThem)
{
    auto *panel = open<frmGSTReport3>("frmGSTReport3");
    ASSERT_TRUE(panel);
    for (int index = 0; index <= 20; ++index)
        EXPECT_TRUE(panel->button(index)->isEnabled()) << index;
    auto *capital = qobject_cast<frmGSTR3 *>(panel->cmdGST_Click(12));
    auto *inputs = qobject_cast<frmGSTR3 *>(panel->cmdGST_Click(11));
    auto *regd = qobject_cast<frmGSTR3 *>(panel->cmdGST_Click(5));
    // The casts give null if a button opens another kind of window, so the test has to stop here
    // before the pointers are used.
    ASSERT_TRUE(capital && inputs && regd);
    EXPECT_EQ(capital->lblHeader1->text(), QStringLiteral("Central Capital/Goods Recd."));
    // Nothing is built before OK.
    EXPECT_EQ(regd->Grid->columnCount(), 0);
    EXPECT_EQ(regd->Grid->rowCount(), 0);

    june(regd);
    QTest::mouseClick(regd->cmdOK, Qt::LeftButton);
    // This row is sale G/1 alone: 1000 taxable with 90 and 90.
    EXPECT_EQ(rowOf(regd->Grid, 0), (QStringList{"9  +  9 %", "1000", "90", "90"}));
    // One row more than the 26 that July, a month without documents, leaves further down.
    EXPECT_EQ(regd->Grid->rowCount(), 27);
    EXPECT_FALSE(regd->Grid->isTotalsLineShown());
    QTest::mouseClick(regd->cmdOK, Qt::LeftButton); // again: the same grid, not doubled
    EXPECT_EQ(regd->Grid->rowCount(), 27);
    // Moving to an empty month shows that OK clears the June row instead of keeping it.
    regd->dtpFromDate->setDate(QDate(2024, 7, 1));
    regd->dtpToDate->setDate(QDate(2024, 7, 31));
    QTest::mouseClick(regd->cmdOK, Qt::LeftButton);
    EXPECT_EQ(regd->Grid->rowCount(), 26);
    EXPECT_EQ(regd->lblHeader->text(), QStringLiteral("GSTR-3"));

    // Capital goods show the inputs' rows.
    june(capital);
    june(inputs);
    capital->DoSearch();
    inputs->DoSearch();
    // The loop reads both grids by the same row number, so unequal counts must end the test first.
    ASSERT_EQ(capital->Grid->rowCount(), inputs->Grid->rowCount());
    for (int r = 0; r < capital->Grid->rowCount(); ++r)
        EXPECT_EQ(rowOf(capital->Grid, r), rowOf(inputs->Grid, r)) << r;

    // The nil-rated section from the GSTR-1 panel: its title turns to GSTR-1 on OK.
    auto *gstr1 = open<frmGSTReport1>("frmGSTReport1");
    EXPECT_TRUE(gstr1->button(8)->isEnabled());
    EXPECT_TRUE(gstr1->button(13)->isEnabled());
    auto *nil = qobject_cast<frmGSTR3 *>(gstr1->cmdGST_Click(8));
    ASSERT_TRUE(nil);
    EXPECT_EQ(nil->lblHeader->text(), QStringLiteral("GSTR-3"));
    june(nil);
    QTest::mouseClick(nil->cmdOK, Qt::LeftButton);
    EXPECT_EQ(nil->lblHeader->text(), QStringLiteral("GSTR-1"));
    // The 500 is the exempt sale G/3; the taxed sales do not appear in this row.
    EXPECT_EQ(rowOf(nil->Grid, 3),
              (QStringList{"Intrastate Supplies to Consumers", "", "500", ""}));
    EXPECT_EQ(nil->Grid->rowCount(), 29);
    EXPECT_TRUE(qobject_cast<frmGSTR3B *>(gstr1->cmdGST_Click(13)));

    // A caption no section has: OK leaves the grid.
    nil->lblHeader1->setText(QStringLiteral("Import of Goods/Capital Goods"));
    QTest::mouseClick(nil->cmdOK, Qt::LeftButton);
    EXPECT_EQ(nil->Grid->rowCount(), 29);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(Gstr3Windows, NilRatedExportsWriteNewCopiesAndOtherSectionsExportTheGrid)
{
    auto *w = open<frmGSTR3>("frmGSTR3");
    // The caption in lblHeader1 is what selects the section to build, so a window opened without
    // its panel needs it set by hand.
    w->lblHeader1->setText(QLatin1String(gstr3::NilRated));
    // Before any search the grid holds no rows: nothing is written, the export says so, and
    // the title is GSTR-1.
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("GSTR-1"));
    // Emptied so that the dialogs counted later pair up by index with the opened files.
    dialogs.shown.clear();

    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    // A second export straight after the first, to bring about two copies within one second.
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    // Copies carry the year and, within the same second, a counter: none is overwritten.
    const QRegularExpression name(QStringLiteral("^nill\\d{4}(\\d{4})\\d{6}(-\\d+)?\\.csv$"));
    for (const QString &path : opened) {
        const auto m = name.match(QFileInfo(path).fileName());
        ASSERT_TRUE(m.hasMatch()) << path.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), QDate::currentDate().year());
    }
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_TRUE(QFileInfo::exists(opened[0]) && QFileInfo::exists(opened[1]));
    const QStringList lines = readCsvLines(opened[0]);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Description,Nil Rated Supplies")));
    EXPECT_EQ(lines[1], QStringLiteral("Inter-State supplies to registered persons,0,0,0"));
    // G/3, entered with ZeroTaxType "Exempt", falls in the second of the three figures.
    EXPECT_EQ(lines[4], QStringLiteral("Intra-State supplies to unregistered persons,0,500,0"));

    // "xlsx Format" runs the workbook template: rows from row 5.
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[2].endsWith(QStringLiteral(".xlsx")));
    const SheetContents sheet = readFirstSheet(opened[2]);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.cells.value("A5"),
              QStringLiteral("Inter-State supplies to registered persons"));
    EXPECT_EQ(sheet.cells.value("A8"),
              QStringLiteral("Intra-State supplies to unregistered persons"));
    EXPECT_EQ(sheet.cells.value("C8"), QStringLiteral("500"));
    // Each finished export said where its copy went.
    ASSERT_EQ(dialogs.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialogs.shown[i].text, QStringLiteral("The file was saved as ") +
                                             QDir::toNativeSeparators(opened[i]) +
                                             QLatin1Char('.'));

    // A missing template: the message, nothing written.
    QFile::remove(app.path(QStringLiteral("gst returns/nill.xlsx")));
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 4);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("nill.xlsx File does not exist")));
    EXPECT_EQ(opened.size(), 3);

    // Any other section: the grid goes to the desktop as "gstr3.csv".
    QTemporaryDir home;
    // On Linux, Qt finds the desktop from the user-dirs file in the configuration folder, or else
    // under HOME. Both variables are redirected so that the export cannot reach the real desktop.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // The folder has to exist beforehand, as the export does not create a missing desktop.
    QDir(home.path()).mkpath(QStringLiteral("Desktop"));
    auto *turnover = open<frmGSTR3>("frmGSTR3");
    turnover->lblHeader1->setText(QStringLiteral("Turnover Details"));
    june(turnover);
    QTest::mouseClick(turnover->cmdOK, Qt::LeftButton);
    // The answer is queued before the click because the export asks its question while the click
    // is still being handled.
    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(turnover->cmdExcel, Qt::LeftButton);
    // The environment is restored before the next assertion, since a failing ASSERT returns at
    // once and would leave later tests on the temporary folder.
    qputenv("HOME", oldHome);
    // qgetenv gives an empty value for an unset variable, so it is unset again rather than set to
    // nothing.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    const QStringList grid = readCsvLines(home.filePath(QStringLiteral("Desktop/gstr3.csv")));
    ASSERT_GE(grid.size(), 7);
    // 2860 is the three sales with their tax, 1180 + 1180 + 500; the purchase is left out.
    EXPECT_TRUE(grid[1].startsWith(QStringLiteral("1.,Gross Turnover,2860,")));
    EXPECT_EQ(turnover->lblHeader->text(), QStringLiteral("GSTR-3"));
}

TEST_F(Gstr3Windows, Gstr3BFillsItsGridsAndItsPrintFollowsTheLastSearch)
{
    // QFile::copy does not create folders. The lambda makes Reports while the arguments are
    // evaluated, so the folder is there before the copy starts.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Reports/GSTR3B.rpt"), [&] {
        QDir().mkpath(app.path(QStringLiteral("Reports")));
        return app.path(QStringLiteral("Reports/GSTR3B.rpt"));
    }()));
    // Leaves exactly one company row, whose name is expected on the staged rows.
    exec("DELETE FROM Company");
    exec("INSERT INTO Company (CompanyName, GSTNo) VALUES ('Laundry', '27LAUND0000L1ZQ')");
    auto *w = open<frmGSTR3B>("frmGSTR3B");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("GSTR-3B"));
    // isVisibleTo tells whether the button would show along with its window, so the check does not
    // depend on the window being on screen.
    EXPECT_FALSE(w->cmdExcel->isVisibleTo(w));
    EXPECT_EQ(w->Grid4->columnCount(), 0);

    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    // mid(1) drops the description. The 2000 is G/1 plus G/2, the 180 comes from G/2 and the two
    // 90s from G/1.
    EXPECT_EQ(rowOf(w->Grid, 0).mid(1),
              (QStringList{"2000.00", "180.00", "90.00", "90.00", "0.00"}));
    EXPECT_EQ(w->Grid->displayText(0, 1), QStringLiteral("2000.00"));
    EXPECT_TRUE(w->Grid->isTotalsLineShown());
    // The place as its two digits: "7" and "07" are one place.
    EXPECT_EQ(rowOf(w->Grid2, 0),
              (QStringList{"Supplies made to Unregistered persons", "07", "1000.00", "180.00"}));
    EXPECT_EQ(w->Grid4->rowCount(), 13);
    EXPECT_EQ(w->Grid4->cellText(5, 2), QStringLiteral("25"));
    EXPECT_EQ(w->Grid4->displayText(5, 2), QStringLiteral("25.00"));
    EXPECT_EQ(w->Grid5->rowCount(), 1);
    // Searching again must replace the rows, not add to them.
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 5);
    EXPECT_EQ(w->Grid2->rowCount(), 3);

    QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    // The exempt sale is a nil-rated supply, row (c); no export, so (b) is empty.
    EXPECT_EQ(stagedColumn("T2"), (QStringList{"2000.00", "", "500.00", "", "0.00"}));
    EXPECT_EQ(stagedColumn("c1"), QStringList(5, QStringLiteral("Laundry")));
    auto *viewer = qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    ASSERT_TRUE(viewer);
    QString text = viewer->CRViewer1->document().text();
    EXPECT_TRUE(text.contains(QStringLiteral("FORM GSTR-3B")));
    EXPECT_TRUE(text.contains(QStringLiteral("2000.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Supplies made to UIN Holders")));
    // Print and Close sit beside the report, not over its page.
    viewer->resize(1000, 600);
    // Applies the new size to the child widgets at once; otherwise the positions read next could
    // still be the old ones.
    viewer->layout()->activate();
    // The preview is nested inside the viewer widget, so its origin is mapped to the window's
    // coordinates before it is compared with the buttons.
    const QRect page(viewer->CRViewer1->preview()->mapTo(viewer, QPoint()),
                     viewer->CRViewer1->preview()->size());
    EXPECT_FALSE(viewer->cmdPrint->geometry().intersects(page));
    EXPECT_FALSE(viewer->cmdClose->geometry().intersects(page));

    // Another period, printed while the preview is open: the same preview shows the new
    // figures.
    w->dtpFromDate->setDate(QDate(2024, 6, 1));
    // The period now ends before G/2 on the 20th and G/3 on the 21st, which leaves only G/1's
    // 1000.
    w->dtpToDate->setDate(QDate(2024, 6, 10));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
    EXPECT_EQ(stagedColumn("T2").value(0), QStringLiteral("1000.00"));
    EXPECT_EQ(ui::openSingleWindow(QStringLiteral("frmCRViewer")), viewer);
    text = viewer->CRViewer1->document().text();
    EXPECT_TRUE(text.contains(QStringLiteral("1000.00")));
    // The old total must be gone, which shows that the document was replaced and not extended.
    EXPECT_FALSE(text.contains(QStringLiteral("2000.00")));
    EXPECT_EQ(dialogs.count(), 0);
}

// The totals line of table 3.1 adds the outward supplies only: 2,000 and the zero-rated 500,
// not the 500 bought from an unregistered supplier, which the shop pays by reverse charge.
TEST_F(Gstr3Windows, Gstr3BOutwardTotalsLeaveOutTheInwardRow)
{
    // The purchase below refers to this type by its number 9, which marks its supplier as
    // unregistered.
    exec("INSERT INTO PurchaseType (PurchaseTypeID, TaxationType) VALUES (9, "
         "'Unregistered Dealer')");
    // 500 at 18 % gives 45 + 45, so 590.
    Doc urd{202, "Purchase", "P/2", QDate(2024, 6, 6), 0, {}, "27", 590, {intra(500, 18)}};
    urd.lineExtra = {{"PurchaseTypeID", 9}};
    document(urd);
    auto *w = open<frmGSTR3B>("frmGSTR3B");
    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rowOf(w->Grid, 3).mid(1), (QStringList{"500.00", "0.00", "45.00", "45.00", "0.00"}));
    EXPECT_FALSE(w->Grid->isRowInTotals(3));
    // Counting the inward row would give 3000 here, and 135 instead of 90 in column 3.
    EXPECT_EQ(w->Grid->totalDisplayText(1), QStringLiteral("2500.00"));
    EXPECT_EQ(w->Grid->totalDisplayText(3), QStringLiteral("90.00"));
    // A sort carries the row's place in the totals with it.
    w->Grid->sortByColumnValues(1, Qt::DescendingOrder);
    // Were the exclusion tied to position 3, the sort would put an empty or zero row there and the
    // total would rise to 3000.
    EXPECT_EQ(w->Grid->totalDisplayText(1), QStringLiteral("2500.00"));
}
