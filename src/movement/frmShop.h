#pragma once

#include "movement/frmStore.h"

// The bring-to-shop window: the send-to-store window's twin for pieces coming back from the
// store.
class frmShop : public frmStore
{
    Q_OBJECT
public:
    explicit frmShop(QWidget *parent = nullptr);

    void MoveLinesToShop() { moveTickedLines(); }
};
