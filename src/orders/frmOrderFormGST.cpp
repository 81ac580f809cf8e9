/*
 * Opens the shared order window with tax on gross value.
 */
#include "orders/frmOrderFormGST.h"

frmOrderFormGST::frmOrderFormGST(QWidget *parent)
    : OrderFormWindow(orders::taxOnGrossPolicy(), QStringLiteral("frmOrderFormGST"), parent)
{}
