#pragma once

#include "gstreturns/ReturnPanel.h"

namespace gstreturns {

// The GSTR-1 panel, shown at start-up; closing it ends the program.
class frmGSTReport1 : public ReturnPanel
{
    Q_OBJECT
public:
    explicit frmGSTReport1(QWidget *parent = nullptr);
};

} // namespace gstreturns
