#pragma once

#include "delivery/DeliveryListWindow.h"

class QComboBox;

// The pending report: the orders of a book booked in a period that still have pieces to
// hand over, with their booking totals; printed through the built-in design 612 and
// exported to a workbook. F9 switches the book.
class frmPending : public DeliveryListWindow
{
    Q_OBJECT
public:
    explicit frmPending(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void FillPending(bool paged);
    void cmdPrint_Click();
    void cmdExcel_Click();
    QString CurrentTransactionType() const;

    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QLineEdit *txtD1;
    QLineEdit *txtD2;
    QLineEdit *txtD3;
    QLineEdit *txtD4;
    QLineEdit *txtD5;

protected:
    void runSearch() override { cmdOK_Click(); }
    bool bookSwitchAllowed() override;
    void updateTotals() override;
};
