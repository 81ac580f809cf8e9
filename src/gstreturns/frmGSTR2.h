#pragma once

#include "gstreturns/Gstr2ReportForm.h"

class QCheckBox;

namespace gstreturns {

// GSTR-2 purchase invoices from registered suppliers and of the reverse-charge kinds.
class frmGSTR2 : public Gstr2ReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR2(QWidget *parent = nullptr);

    PurchaseInvoiceClasses invoiceClasses() const;

    QCheckBox *chkB2BLocal = nullptr;
    QCheckBox *chkB2BCentral = nullptr;
    QCheckBox *chkRCMITC = nullptr;
    QCheckBox *chkRCMNonITC = nullptr;

protected:
    QVector<GridColumn> columns() const override { return gstr2InvoiceColumns(); }
    QStringList totalCaptions() const override { return gstr2InvoiceTotalCaptions(); }
    // Stamps the return classes first: the boxes select by them.
    SectionResult query() override;
};

} // namespace gstreturns
