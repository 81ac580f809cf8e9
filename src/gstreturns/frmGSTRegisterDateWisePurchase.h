#pragma once

#include "gstreturns/RegisterReportForm.h"

namespace gstreturns {

// The day-wise purchase register: a row per day of GST purchase bills of the ticked classes.
class frmGSTRegisterDateWisePurchase : public RegisterReportForm
{
    Q_OBJECT
public:
    explicit frmGSTRegisterDateWisePurchase(QWidget *parent = nullptr);

protected:
    SectionGrid build() const override;
};

} // namespace gstreturns
