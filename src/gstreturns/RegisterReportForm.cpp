/*
 * Builds the shared window of the registers and self-audit lists and refills its grid on a search.
 * The constructor reshapes the base form's header for one side, sale or purchase, and creates that
 * side's six tick boxes. classBoxes() later turns their state into the filter value a derived
 * window can use in build(), whose result DoSearch() puts into the grid. The side is fixed at
 * construction, and both the boxes created and the order they are read in depend on it.
 */
#include "gstreturns/RegisterReportForm.h"

#include "data/Databases.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/widgets/Grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace gstreturns {

RegisterReportForm::RegisterReportForm(ReturnSide side, const QString &title,
                                       const QString &subtitle, const QString &exportName,
                                       QWidget *parent)
    : PeriodReportForm(parent), m_side(side)
{
    lblHeader->setText(title);
    lblHeader->adjustSize();
    lblHeader1->setText(subtitle);
    lblHeader1->setVisible(!subtitle.isEmpty());
    lblHeader1->adjustSize();
    exportGridAs(exportName);
    // The registers have no footer: the grid's totals line sums the amounts.
    footer->hide();
    Grid->setGeometry(0, px(840), width(), px(8535));

    auto *header = lblHeader->parentWidget();
    auto box = [header](const char *name, const char *caption) {
        return headerBox(header, name, caption);
    };
    QVector<QVector<QAbstractButton *>> columns;
    if (side == ReturnSide::Sale) {
        chkB2b = box("chkB2b", "B2B Local");
        chkB2BC = box("chkB2BC", "B2B Interstate");
        chkB2CL = box("chkB2CL", "B2C (L)");
        chkB2CS = box("chkB2CS", "B2C (S) Local");
        chkB2CSC = box("chkB2CSC", "B2C (S) Interstate");
        chkAdvance = box("chkAdvance", "Adv. Paid");
        columns = {{chkB2b, chkB2CS}, {chkB2BC, chkB2CSC}, {chkB2CL, chkAdvance}};
    } else {
        chkB2b = box("chkB2b", "B2B Local");
        chkB2BC = box("chkB2BC", "B2B Interstate");
        chkB2CS = box("chkB2CS", "B2C Local");
        chkB2CSC = box("chkB2CSC", "B2C Interstate");
        chkAdvance = box("chkAdvance", "URD Local");
        chkURDC = box("chkURDC", "URD Interstate");
        columns = {{chkB2b, chkB2CS}, {chkB2BC, chkB2CSC}, {chkAdvance, chkURDC}};
    }
    // The buttons sit at the right; the tick boxes follow the dates. A title longer than the
    // room before the dates moves them, and the tick boxes with them, right as far as the
    // buttons leave room; only what still reaches the dates is set smaller.
    cmdOK->setGeometry(px(12720), px(165), px(615), px(495));
    cmdExcel->setGeometry(px(13380), px(165), px(855), px(495));
    const int boxesAfterDates = px(45);
    // This first layout, at 0, is run for the width it returns; the boxes get their real place
    // once the dates have settled.
    const int boxesWidth = layOutBoxColumns(columns, 0);
    // The furthest right the To box may end. If the boxes took 4000 twips, that would be 12720 -
    // 120 - 4000 - 45 = 8555 twips, before pixel rounding. It reads the OK button's position, so
    // that button must be placed first.
    const int datesEndBefore = cmdOK->x() - px(120) - boxesWidth - boxesAfterDates;
    keepPeriodBoxesClearOf(lblHeader, datesEndBefore);
    keepPeriodBoxesClearOf(lblHeader1, datesEndBefore);
    // Either title may have moved the dates, so their final edge is read here; QRect's right() is
    // the last pixel inside, hence the + 1.
    layOutBoxColumns(columns, dtpToDate->geometry().right() + 1 + boxesAfterDates);
    fitLabelLeftOf(lblHeader, txtFromDate->x() - px(120));
    fitLabelLeftOf(lblHeader1, txtFromDate->x() - px(120));
}

// The position in `ticked` is what classFilter() looks up its class lists by, so this order must
// match them: index 2 is B2C (L) on a sale but B2C Local on a purchase. Choosing by side also
// keeps the box that side never creates, still null, from being dereferenced.
ClassBoxes RegisterReportForm::classBoxes() const
{
    ClassBoxes b;
    b.side = m_side;
    const QCheckBox *order[6] = {chkB2b,
                                 chkB2BC,
                                 m_side == ReturnSide::Sale ? chkB2CL : chkB2CS,
                                 m_side == ReturnSide::Sale ? chkB2CS : chkB2CSC,
                                 m_side == ReturnSide::Sale ? chkB2CSC : chkAdvance,
                                 m_side == ReturnSide::Sale ? chkAdvance : chkURDC};
    for (int i = 0; i < 6; ++i)
        b.ticked[i] = order[i]->isChecked();
    return b;
}

void RegisterReportForm::DoSearch()
{
    db::Database &company = data::CompanyDb();
    // Stamping comes before build(), because classFilter() matches the ticks against the classes
    // stored on the tax lines; built first, the grid would follow the old stamps.
    classifyBeforeSearch(company);
    const SectionGrid grid = build();
    layOutColumns(grid.columns, true, false);
    addRows(grid.rows);
    // Runs last, as colouring cells needs the rows in place.
    afterFill();
}

} // namespace gstreturns
