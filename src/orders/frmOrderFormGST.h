#pragma once

#include "orders/OrderFormWindow.h"

// The GST order form that taxes each job's gross value.
class frmOrderFormGST : public OrderFormWindow
{
    Q_OBJECT
public:
    explicit frmOrderFormGST(QWidget *parent = nullptr);
};
