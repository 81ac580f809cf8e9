#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The list of documents issued in a period (templates docs.csv and doc_issue.xlsx).
class frmGSTDocIssued : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTDocIssued(QWidget *parent = nullptr);
    Q_INVOKABLE void DoSearch() override { SetGrid_GSTRegister(); }
    // Lays the grid out and fills it for the pickers' period.
    Q_INVOKABLE void SetGrid_GSTRegister();

protected:
    bool preparesReturn() const override { return true; }
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
    bool checksInvoiceNumbers() const override { return true; }
};

} // namespace gstreturns
