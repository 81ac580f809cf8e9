#pragma once

#include "masters/LookupMasterWindow.h"

// The delivery modes that customers prefer and orders record.
class frmDeliveryMode : public masters::LookupMasterWindow
{
    Q_OBJECT
public:
    explicit frmDeliveryMode(QWidget *parent = nullptr);

    QLineEdit *txtDeliveryModeName;
    QLineEdit *txtDeliveryModeID;
};
