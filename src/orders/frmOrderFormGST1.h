#pragma once

#include "orders/OrderFormWindow.h"

// The GST order form that takes the discount before the tax.
class frmOrderFormGST1 : public OrderFormWindow
{
    Q_OBJECT
public:
    explicit frmOrderFormGST1(QWidget *parent = nullptr);
};
