#pragma once

#include "gstreturns/RegisterReportForm.h"

namespace gstreturns {

// The bill-wise purchase register: a row per purchase bill of the ticked classes.
class frmGSTRegisterPurchase : public RegisterReportForm
{
    Q_OBJECT
public:
    explicit frmGSTRegisterPurchase(QWidget *parent = nullptr);

protected:
    SectionGrid build() const override;
};

} // namespace gstreturns
