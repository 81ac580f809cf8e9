#pragma once

#include "gstreturns/Gstr3B.h"
#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The GSTR-3B window: the summary return's tables 3.1, 3.2, 4 and 5 in four grids, filled
// together by OK, and their print.
class frmGSTR3B : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR3B(QWidget *parent = nullptr);

    // Rebuilds the four tables for the pickers' period.
    Q_INVOKABLE void DoSearch() override;
    // Stages what the grids show with the company's heading and shows the report "GSTR3B"
    // in the preview; a preview already open is loaded again with the new figures.
    Q_INVOKABLE void cmdPrint1_Click();

    // What the four grids hold, rows in the order shown.
    Gstr3BReturn shownReturn() const;

    widgets::Grid *Grid2 = nullptr; // 3.2
    widgets::Grid *Grid4 = nullptr; // 4
    widgets::Grid *Grid5 = nullptr; // 5
    QPushButton *cmdPrint1 = nullptr;

protected:
    bool preparesReturn() const override { return true; }
    QString templateName(TemplateKind) const override { return {}; }
    QVector<QStringList> templateCells(TemplateKind) const override { return {}; }
};

} // namespace gstreturns
