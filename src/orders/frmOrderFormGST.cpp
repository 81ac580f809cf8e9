#include "orders/frmOrderFormGST.h"

#include "orders/VariantDocuments.h"

frmOrderFormGST::frmOrderFormGST(QWidget *parent)
    : OrderFormWindow(orders::taxOnGrossPolicy(),
                      orders::variantDocuments(orders::VariantForm::TaxOnGross),
                      QStringLiteral("frmOrderFormGST"), parent)
{}
