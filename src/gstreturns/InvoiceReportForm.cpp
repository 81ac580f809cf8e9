/*
 * Runs a section in three steps: the columns are laid out, the query's result is kept in m_result,
 * and rows and totals are shown from that copy. loadLV1 never queries, so DoSearch has to run
 * before it.
 */
#include "gstreturns/InvoiceReportForm.h"

#include "platform/widgets/Grid.h"

#include <QLabel>
#include <QLineEdit>

namespace gstreturns {

InvoiceReportForm::InvoiceReportForm(const QString &title, QWidget *parent)
    : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("GSTR-1"));
    lblHeader->adjustSize();
    Label1 = addSubtitle(title, QStringLiteral("Label1"));
}

void InvoiceReportForm::open()
{
    SetGrid();
    PadGrid();
    showEmptyTotals(totalCaptions());
}

void InvoiceReportForm::SetGrid()
{
    layOutColumns(columns(), false);
}

void InvoiceReportForm::DoSearch()
{
    m_result = query();
}

void InvoiceReportForm::loadLV1()
{
    Grid->clearRows();
    addRows(m_result.grid.rows);
    PadGrid();
    setTotals(m_result.totals);
}

void InvoiceReportForm::okClicked()
{
    SetGrid();
    DoSearch();
    loadLV1();
}

} // namespace gstreturns
