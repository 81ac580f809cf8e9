#pragma once

#include "orders/OrderFormWindow.h"

// The order form without GST, with one service tax on the bill.
class frmOrderForm : public OrderFormWindow
{
    Q_OBJECT
public:
    explicit frmOrderForm(QWidget *parent = nullptr);
};
