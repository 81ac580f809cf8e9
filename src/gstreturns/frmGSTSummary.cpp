/*
 * Lays out the summary window and shows a computed summary in its grid and total boxes. Both
 * builders read the company database for the chosen period and pass the result to showSummary,
 * which replaces what was there; OK runs the full one.
 */
#include "gstreturns/frmGSTSummary.h"

#include "data/Databases.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/widgets/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

frmGSTSummary::frmGSTSummary(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("GST SUMMARY"));
    lblHeader->adjustSize();
    lblHeader1->hide();
    // "Online Format" would do nothing: it is not shown.
    exportGridAs(QStringLiteral("gstsummary"));
    cmdOK->setGeometry(px(10320), px(165), px(855), px(495));
    cmdExcel->setGeometry(px(11280), px(165), px(975), px(495));
    SetGrid_GSTSummary();
    // Blank rows fill the grid until the first summary; showSummary clears them.
    for (int i = 0; i < 26; ++i)
        Grid->addItem();
    showEmptyTotals(gstSummaryFooterCaptions());
}

void frmGSTSummary::SetGrid_GSTSummary()
{
    layOutColumns(gstSummaryColumns(), false);
}

void frmGSTSummary::BuildGSTSummary()
{
    showSummary(buildGstSummary(data::CompanyDb(), period()));
}

void frmGSTSummary::BuildLocalGSTSummary()
{
    showSummary(buildLocalGstSummary(data::CompanyDb(), period()));
}

void frmGSTSummary::showSummary(const GstSummary &summary)
{
    // Every box is emptied first: of the last two only the one that applies is written.
    for (QLineEdit *box : totalBoxes())
        box->clear();
    // Redrawing stays off while the rows are replaced, so the half-filled grid is not painted.
    Grid->setRedraw(false);
    Grid->clearRows();
    for (const QStringList &row : summary.rows)
        Grid->addItem(row.join(QLatin1Char('\t')));
    Grid->fitColumns();
    Grid->setRedraw(true);
    Grid->widenToValues();
    const QVector<QLineEdit *> boxes = totalBoxes();
    // Stops at the shorter of the two lists; boxes beyond the footer's end stay empty from the
    // clearing above.
    for (int i = 0; i < boxes.size() && i < int(summary.footer.size()); ++i)
        boxes[i]->setText(summary.footer[i]);
}

} // namespace gstreturns
