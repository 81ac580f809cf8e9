/*
 * Summarises the remaining consumer sales of a period. Unlike windows that export their grid rows,
 * this one builds its cells from the database again, for listedPeriod() rather than period().
 */
#include "gstreturns/frmGSTR1b.h"

#include "data/Databases.h"

namespace gstreturns {

frmGSTR1b::frmGSTR1b(QWidget *parent)
    : InvoiceReportForm(QStringLiteral("B2B Small Invoices (Others)"), parent)
{
    open();
}

SectionResult frmGSTR1b::query() const
{
    return b2cSmallSupplies(data::CompanyDb(), period());
}

QString frmGSTR1b::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("b2cs.csv") : QStringLiteral("b2cs.xlsx");
}

QVector<QStringList> frmGSTR1b::templateCells(TemplateKind kind) const
{
    Q_UNUSED(kind);
    return b2cSmallCells(data::CompanyDb(), listedPeriod());
}

} // namespace gstreturns
