/*
 * Fills four grids with the tables of the summary return and prints what they show. One query
 * yields all four tables, so they belong to the same period. Printing reads the grids back, stages
 * their rows in a table of the company list database, and hands the staged rows to a preview
 * window, which is reused when already open.
 */
#include "gstreturns/frmGSTR3B.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "gstreturns/frmCRViewer.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "printing/StagingTables.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace gstreturns {

namespace {

// Rebuilds a section from a grid's cells, row by row, so the print follows what is on screen. Tags
// and cell texts are copied; columns are not, so the result serves for its rows alone.
SectionGrid shown(const widgets::Grid *grid)
{
    SectionGrid g;
    for (int r = 0; r < grid->rowCount(); ++r) {
        GridRow row;
        row.tag = grid->rowTag(r);
        for (int c = 0; c < grid->columnCount(); ++c)
            row.cells << grid->cellText(r, c);
        g.rows << row;
    }
    return g;
}

} // namespace

frmGSTR3B::frmGSTR3B(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("GSTR-3B"));
    lblHeader->adjustSize();
    lblHeader1->hide();
    cmdExcel->hide();
    cmdExport->hide();
    placePeriodBoxes(4710, 7440);
    cmdOK->setGeometry(px(11520), px(165), px(615), px(495));
    cmdPrint1 = new QPushButton(QStringLiteral("&Print"), cmdOK->parentWidget());
    cmdPrint1->setObjectName(QStringLiteral("cmdPrint1"));
    cmdPrint1->setToolTip(QStringLiteral("Print"));
    cmdPrint1->setFont(cmdOK->font());
    cmdPrint1->setStyleSheet(cmdOK->styleSheet());
    cmdPrint1->setGeometry(px(12360), px(165), px(855), px(495));
    // Goes through onClick() with a lambda, which keeps the handler callable by name as well.
    onClick(cmdPrint1, [this] { cmdPrint1_Click(); });

    // Four grids stacked under the bar, one per table of the return.
    Grid->setGeometry(0, px(840), px(15135), px(2655));
    // Gives the extra grids the same number formatting and style as the base form's Grid. The form
    // is their parent and so deletes them.
    auto addGrid = [this](const char *name, int top, int height) {
        auto *g = new widgets::Grid(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setGeometry(0, px(top), px(15135), px(height));
        g->setFormatter(
            [](const QString &text, const QString &format) { return FormatValue(text, format); });
        g->setAllowEdit(false);
        g->setStyleSheet(Grid->styleSheet());
        g->setAlternatingRowColors(true);
        return g;
    };
    // The grids are 105 units apart: the first ends at 840 + 2655 = 3495 and this one starts at
    // 3600; it ends at 5655 and the next starts at 5760.
    Grid2 = addGrid("Grid2", 3600, 2055);
    Grid4 = addGrid("Grid4", 5760, 2175);
    Grid5 = addGrid("Grid5", 8040, 1215);
    footer->setGeometry(0, px(9300), width(), px(315));

    // Each call puts its second widget right after its first, so the calls form a chain and their
    // order matters.
    setTabOrder(Grid, txtFromDate);
    setTabOrder(txtFromDate, txtDate);
    setTabOrder(txtDate, cmdOK);
    setTabOrder(cmdOK, dtpFromDate);
    setTabOrder(dtpFromDate, dtpToDate);
    setTabOrder(dtpToDate, cmdClose);
    setTabOrder(cmdClose, Grid2);
    setTabOrder(Grid2, Grid4);
    setTabOrder(Grid4, cmdPrint1);
    setTabOrder(cmdPrint1, Grid5);
}

void frmGSTR3B::DoSearch()
{
    const Gstr3BReturn r = gstr3b(data::CompanyDb(), period());
    showSection(Grid, r.outward, true);
    showSection(Grid2, r.interState, true);
    showSection(Grid4, r.eligibleItc, false);
    showSection(Grid5, r.exemptInward, false);
}

Gstr3BReturn frmGSTR3B::shownReturn() const
{
    // The order must match the fields of Gstr3BReturn: outward, interstate, eligible credit,
    // exempt inward, as DoSearch() fills them.
    return {shown(Grid), shown(Grid2), shown(Grid4), shown(Grid5)};
}

void frmGSTR3B::cmdPrint1_Click()
{
    // The return printed is the period the boxes show, searched first when it is not listed.
    if (!periodShownListed())
        return;
    runTrapped([this] {
        // Without the company list database there is nowhere to stage the rows, so printing ends
        // here with no preview.
        if (!data::OpenCompanyListDatabase())
            return;
        // The preview shows the rows read back as they were staged, whatever Lorvane or
        // another program stages in the table meanwhile.
        const db::Recordset rows =
            printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing"),
                                       gstr3bStagingRows(data::CompanyDb(), shownReturn()));
        // Report and table names travel through globals, set before a viewer is created or loaded.
        data::ReportFileName = QStringLiteral("Reports\\GSTR3B.rpt");
        data::ReportTableName = QStringLiteral("Printing");
        const QString viewer = QStringLiteral("frmCRViewer");
        auto *open = qobject_cast<frmCRViewer *>(ui::openSingleWindow(viewer));
        // The preview shows what was printed last, not what it loaded first.
        std::unique_ptr<QWidget> made;
        // The cast gives null when no viewer is open. The new one is held by made, so it is
        // destroyed if loading throws.
        if (!open) {
            made.reset(ui::createWindow(viewer));
            open = qobject_cast<frmCRViewer *>(made.get());
        }
        // Runs for a reused viewer too, so it gets the rows just staged.
        open->ViewReportFile(rows);
        // Ownership is given up once loading has succeeded; for a reused viewer made is empty and
        // this does nothing.
        made.release();
        ui::showWindow(open);
    });
}

} // namespace gstreturns
