/*
 * Adapts the shared period window to export invoices. A search goes straight to the grid builder,
 * while the overrides tell the base form which template, cells, number check and line type belong
 * to this section.
 */
#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// Export invoices (templates exp.csv and export.xlsx).
class frmGSTExports : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTExports(QWidget *parent = nullptr);
    Q_INVOKABLE void DoSearch() override { SetGrid_GSTRegister(); }
    Q_INVOKABLE void SetGrid_GSTRegister();

protected:
    bool preparesReturn() const override { return true; }
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
    bool checksInvoiceNumbers() const override { return true; }
    QStringList ratedLineTypes() const override { return {QStringLiteral("Sale")}; }
};

} // namespace gstreturns
