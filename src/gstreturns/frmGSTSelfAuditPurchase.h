#pragma once

#include "gstreturns/RegisterReportForm.h"

namespace gstreturns {

// The self-audit list of GST purchases: a row per voucher, with the cells that contradict
// each other coloured.
class frmGSTSelfAuditPurchase : public RegisterReportForm
{
    Q_OBJECT
public:
    explicit frmGSTSelfAuditPurchase(QWidget *parent = nullptr);

protected:
    SectionGrid build() const override;
    void afterFill() override { MarkMismatches(); }

private:
    void MarkMismatches();
};

} // namespace gstreturns
