#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The HSN summary of outward supplies (templates hsn.csv and hsn.xlsx). The grid stays
// without columns until the first OK; its totals line shows the sums.
class frmGSTHSNReport : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTHSNReport(QWidget *parent = nullptr);
    Q_INVOKABLE void DoSearch() override { SetGrid_GSTRegister(); }
    // Lays the grid out and fills it for the pickers' period.
    Q_INVOKABLE void SetGrid_GSTRegister();
    Q_INVOKABLE QString GetUQC(const QString &unitName) const;

protected:
    bool preparesReturn() const override { return true; }
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
    QString exportNote() const override;
    QStringList ratedLineTypes() const override { return {QStringLiteral("Sale")}; }

private:
    mutable qint64 m_withoutCode = 0; // the lines without an HSN code of the last cells made
    mutable qint64 m_otherLength = 0; // those whose code is not 4, 6 or 8 digits
};

} // namespace gstreturns
