/*
 * Opens the shared order window under the policy without GST.
 */
#include "orders/frmOrderForm.h"

frmOrderForm::frmOrderForm(QWidget *parent)
    : OrderFormWindow(orders::withoutGstPolicy(), QStringLiteral("frmOrderForm"), parent)
{}
