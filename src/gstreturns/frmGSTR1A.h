/*
 * Specialises the invoice window for large consumer bills. Columns and footer captions come from
 * shared section functions, while the query and the template cells are tied together through the
 * rows the grid holds.
 */
#pragma once

#include "gstreturns/InvoiceReportForm.h"

namespace gstreturns {

// Interstate sale bills over 250000 to consumers (templates b2cl).
class frmGSTR1A : public InvoiceReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR1A(QWidget *parent = nullptr);

protected:
    QVector<GridColumn> columns() const override { return b2cLargeColumns(); }
    QStringList totalCaptions() const override { return b2cLargeTotalCaptions(); }
    SectionResult query() const override;
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
    bool checksInvoiceNumbers() const override { return true; }
};

} // namespace gstreturns
