#pragma once

#include "gstreturns/InvoiceReportForm.h"

namespace gstreturns {

// Every other sale to consumers, by place of supply and rates (templates b2cs).
class frmGSTR1b : public InvoiceReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR1b(QWidget *parent = nullptr);

protected:
    QVector<GridColumn> columns() const override { return b2cSmallColumns(); }
    QStringList totalCaptions() const override { return b2cSmallTotalCaptions(); }
    SectionResult query() const override;
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
};

} // namespace gstreturns
