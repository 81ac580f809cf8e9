#pragma once

#include "reports/JobReportWindow.h"

// The register of the jobs of the orders of a period: one row per job, the order's date,
// number and customer on its first job only, with the total quantity and amount.
class frmOrderDetails : public JobReportWindow
{
    Q_OBJECT
public:
    explicit frmOrderDetails(QWidget *parent = nullptr);

    QLineEdit *txtV2; // total quantity
    QLineEdit *txtV3; // total amount

protected:
    Listing readListing(db::Database &database, const reports::JobSearch &search) const override;
    QList<QLineEdit *> totalBoxes() const override;
    QStringList stagedColumns() const override;
    QStringList stagedTotalColumns() const override;
    int reportNumber() const override { return 608; }
};
