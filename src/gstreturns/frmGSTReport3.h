#pragma once

#include "gstreturns/ReturnPanel.h"

class QLabel;

namespace gstreturns {

// The GSTR-3 panel: every button opens the GSTR-3 window on its section.
class frmGSTReport3 : public ReturnPanel
{
    Q_OBJECT
public:
    explicit frmGSTReport3(QWidget *parent = nullptr);
};

} // namespace gstreturns
