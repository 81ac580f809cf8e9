#include "orders/frmOrderForm.h"

#include "orders/VariantDocuments.h"

frmOrderForm::frmOrderForm(QWidget *parent)
    : OrderFormWindow(orders::withoutGstPolicy(),
                      orders::variantDocuments(orders::VariantForm::WithoutGst),
                      QStringLiteral("frmOrderForm"), parent)
{}
