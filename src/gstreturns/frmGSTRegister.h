#pragma once

#include "gstreturns/RegisterReportForm.h"

namespace gstreturns {

// The bill-wise sale register: a row per GST sale bill of the ticked classes.
class frmGSTRegister : public RegisterReportForm
{
    Q_OBJECT
public:
    explicit frmGSTRegister(QWidget *parent = nullptr);

protected:
    SectionGrid build() const override;
};

} // namespace gstreturns
