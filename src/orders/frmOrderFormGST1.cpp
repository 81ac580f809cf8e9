/*
 * Opens the shared order window with discount before tax.
 */
#include "orders/frmOrderFormGST1.h"

frmOrderFormGST1::frmOrderFormGST1(QWidget *parent)
    : OrderFormWindow(orders::discountBeforeTaxPolicy(), QStringLiteral("frmOrderFormGST1"), parent)
{}
