#pragma once

#include "reports/JobReportWindow.h"

// The standard book's orders of a period, one row each with the sums of its jobs' values,
// SGST, CGST, IGST, additional tax and net amounts, and the six totals.
class frmTaxReport : public JobReportWindow
{
    Q_OBJECT
public:
    explicit frmTaxReport(QWidget *parent = nullptr);

    QLineEdit *txtV1;
    QLineEdit *txtV2;
    QLineEdit *txtV3;
    QLineEdit *txtV4;
    QLineEdit *txtV5;
    QLineEdit *txtV6;

protected:
    Listing readListing(db::Database &database, const reports::JobSearch &search) const override;
    QList<QLineEdit *> totalBoxes() const override;
    QStringList stagedColumns() const override;
    QStringList stagedTotalColumns() const override;
    int reportNumber() const override { return 611; }
};
