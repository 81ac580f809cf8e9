#pragma once

#include "gstreturns/InvoiceReportForm.h"

namespace gstreturns {

// Sale bills to registered buyers, a row per bill and rate set (templates b2b).
class frmGSTR1 : public InvoiceReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR1(QWidget *parent = nullptr);

protected:
    QVector<GridColumn> columns() const override { return b2bColumns(); }
    QStringList totalCaptions() const override { return b2bTotalCaptions(); }
    SectionResult query() const override;
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
    bool checksInvoiceNumbers() const override { return true; }
    // The repeated invoice numbers, and the GSTINs of the rows the tool refuses.
    QString repeatedNumbersNote() const override;
};

} // namespace gstreturns
