#pragma once

#include "gstreturns/GstSummary.h"
#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The GST summary: input GST less purchase returns and output GST less sale returns, by
// region and rate, and the footer that sets the output tax against the input tax.
class frmGSTSummary : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTSummary(QWidget *parent = nullptr);

    // OK: the summary of the pickers' period.
    Q_INVOKABLE void BuildGSTSummary();
    // The summary of local supplies alone (no control runs it).
    Q_INVOKABLE void BuildLocalGSTSummary();

protected:
    void okClicked() override { BuildGSTSummary(); }
    QString templateName(TemplateKind) const override { return {}; }
    QVector<QStringList> templateCells(TemplateKind) const override { return {}; }

private:
    void SetGrid_GSTSummary();
    void showSummary(const GstSummary &summary);
};

} // namespace gstreturns
