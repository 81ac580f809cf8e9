/*
 * Queries the sale bills to registered buyers and turns the listed rows into template cells, whose
 * form may differ between CSV and xlsx because the kind is passed on.
 */
#include "gstreturns/frmGSTR1.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1MoreSections.h"

namespace gstreturns {

frmGSTR1::frmGSTR1(QWidget *parent)
    : InvoiceReportForm(QStringLiteral("B2B  Sale Invoices to Taxable Person"), parent)
{
    // Called in this body because virtual calls made from a base constructor would not reach this
    // class's overrides.
    open();
}

SectionResult frmGSTR1::query() const
{
    return b2bInvoices(data::CompanyDb(), period());
}

QString frmGSTR1::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("b2b.csv") : QStringLiteral("b2b.xlsx");
}

QVector<QStringList> frmGSTR1::templateCells(TemplateKind kind) const
{
    return b2bCells(data::CompanyDb(), gridRows(), kind);
}

QString frmGSTR1::repeatedNumbersNote() const
{
    QStringList notes{InvoiceReportForm::repeatedNumbersNote(),
                      refusedGstinsNote(rowGstins(gridRows()))};
    // With one note left the join returns it alone; with none, an empty string.
    notes.removeAll(QString());
    return notes.join(QStringLiteral("\n\n"));
}

} // namespace gstreturns
