/*
 * Runs the window of one GSTR-2 table around what the derived class supplies: columns, total
 * captions and query. Opening shows blank rows and empty totals. OK lays the grid out, stores the
 * query's result in m_result and then shows it; the order matters because the filling reads only
 * that stored result.
 */
#include "gstreturns/Gstr2ReportForm.h"

#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/widgets/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

Gstr2ReportForm::Gstr2ReportForm(const QString &title, const QString &subtitleText,
                                 const char *subtitleName, const QString &exportName,
                                 QWidget *parent)
    : PeriodReportForm(parent)
{
    lblHeader->setText(title);
    lblHeader->adjustSize();
    subtitle = addSubtitle(subtitleText, QString::fromLatin1(subtitleName));
    fitLabelLeftOf(lblHeader, px(4200));
    fitLabelLeftOf(subtitle, px(3390));
    exportGridAs(exportName);
    // The type boxes take the place up to the buttons.
    cmdOK->setGeometry(px(12720), px(165), px(615), px(495));
    cmdExcel->setGeometry(px(13380), px(165), px(855), px(495));
}

void Gstr2ReportForm::open()
{
    setGrid();
    padGrid();
    showEmptyTotals(totalCaptions());
}

void Gstr2ReportForm::setGrid()
{
    layOutColumns(columns(), false);
}

void Gstr2ReportForm::DoSearch()
{
    m_result = query();
}

void Gstr2ReportForm::fill()
{
    // Clearing first keeps a repeated fill() from listing the same rows twice.
    Grid->clearRows();
    addRows(m_result.grid.rows);
    // The totals are still set below, so an empty period replaces the previous period's figures
    // too.
    if (Grid->rowCount() == 0)
        padGrid();
    setTotals(m_result.totals);
}

void Gstr2ReportForm::padGrid()
{
    Grid->setRedraw(false);
    for (int i = 0; i < 26; ++i)
        Grid->addItem(QString(), 0);
    Grid->fitColumns();
    Grid->setRedraw(true);
}

void Gstr2ReportForm::okClicked()
{
    Grid->setGeometry(Grid->x(), Grid->y(), Grid->width(), px(8055));
    setGrid();
    DoSearch();
    fill();
}

} // namespace gstreturns
