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
    lblHeader1->hide();
    Label1 = new QLabel(title, lblHeader->parentWidget());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(lblHeader1->font());
    Label1->setStyleSheet(lblHeader1->styleSheet());
    Label1->move(lblHeader1->pos());
    Label1->adjustSize();
}

void InvoiceReportForm::open()
{
    SetGrid();
    PadGrid();
    QVector<TotalBox> empty;
    for (const QString &caption : totalCaptions())
        empty.append({caption, 0});
    setTotals(empty);
    for (QLineEdit *box : totalBoxes())
        box->clear();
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
