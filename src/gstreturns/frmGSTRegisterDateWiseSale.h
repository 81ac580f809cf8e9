#pragma once

#include "gstreturns/RegisterReportForm.h"

namespace gstreturns {

// The day-wise sale register: a row per day of GST sale bills of the ticked classes.
class frmGSTRegisterDateWiseSale : public RegisterReportForm
{
    Q_OBJECT
public:
    explicit frmGSTRegisterDateWiseSale(QWidget *parent = nullptr);

protected:
    SectionGrid build() const override;
};

} // namespace gstreturns
