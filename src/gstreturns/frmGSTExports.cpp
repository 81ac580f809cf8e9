/*
 * Lists export invoices for a period and supplies them to the export templates. The search fills
 * the grid from the company database, and the template cells are later made from the grid's rows,
 * so an export follows what was listed.
 */
#include "gstreturns/frmGSTExports.h"

#include "data/Databases.h"

#include <QLabel>

namespace gstreturns {

frmGSTExports::frmGSTExports(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("LIST OF EXPORT INVOICES"));
    lblHeader->adjustSize();
    lblHeader1->hide();
    keepPeriodBoxesClearOf(lblHeader);
}

void frmGSTExports::SetGrid_GSTRegister()
{
    showSection(exportInvoices(data::CompanyDb(), period()), true);
}

QString frmGSTExports::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("exp.csv") : QStringLiteral("export.xlsx");
}

QVector<QStringList> frmGSTExports::templateCells(TemplateKind) const
{
    return exportInvoiceCells(gridRows());
}

} // namespace gstreturns
