/*
 * Queries the large interstate consumer bills of a period and makes the export cells from the rows
 * in the grid. CSV and xlsx get the same cells; just the template name depends on the kind.
 */
#include "gstreturns/frmGSTR1A.h"

#include "data/Databases.h"

#include <QPushButton>

namespace gstreturns {

frmGSTR1A::frmGSTR1A(QWidget *parent)
    : InvoiceReportForm(QStringLiteral("B2C Large Invoices > 2.5 Lac (Interstate)"), parent)
{
    cmdExport->setText(QStringLiteral("xlsx format"));
    open();
}

SectionResult frmGSTR1A::query() const
{
    return b2cLargeInvoices(data::CompanyDb(), period());
}

QString frmGSTR1A::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("b2cl.csv") : QStringLiteral("b2cl.xlsx");
}

QVector<QStringList> frmGSTR1A::templateCells(TemplateKind kind) const
{
    Q_UNUSED(kind);
    return b2cLargeCells(data::CompanyDb(), gridRows());
}

} // namespace gstreturns
