#pragma once

#include "gstreturns/RegisterReportForm.h"

namespace gstreturns {

// The self-audit list of GST sales: a row per voucher, with the cells that contradict
// each other coloured.
class frmGSTSelfAuditSale : public RegisterReportForm
{
    Q_OBJECT
public:
    explicit frmGSTSelfAuditSale(QWidget *parent = nullptr);

protected:
    SectionGrid build() const override;
    void afterFill() override { MarkMismatches(); }

private:
    void MarkMismatches();
};

} // namespace gstreturns
