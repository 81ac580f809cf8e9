#pragma once

#include "movement/frmSendToStore.h"

// The order transfer window for orders coming back from the store to the shop.
class frmSendToShop : public frmSendToStore
{
    Q_OBJECT
public:
    explicit frmSendToShop(QWidget *parent = nullptr);
};
