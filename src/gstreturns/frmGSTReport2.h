#pragma once

#include "gstreturns/ReturnPanel.h"

namespace gstreturns {

// The GSTR-2 panel of the purchase returns.
class frmGSTReport2 : public ReturnPanel
{
    Q_OBJECT
public:
    explicit frmGSTReport2(QWidget *parent = nullptr);
};

} // namespace gstreturns
