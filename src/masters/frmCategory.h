#pragma once

#include "masters/LookupMasterWindow.h"

// Customer categories with the discount the order forms propose for their customers.
class frmCategory : public masters::LookupMasterWindow
{
    Q_OBJECT
public:
    explicit frmCategory(QWidget *parent = nullptr);

    QLineEdit *txtCategoryName;
    QLineEdit *txtDiscountRate;
    QLineEdit *txtCategoryID;
};
