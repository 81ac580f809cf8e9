#pragma once

#include "reports/BalanceWindow.h"

// The balance report: the accounts that owe the shop (or that it owes) on the report date,
// with their balances and the running total.
class frmOutstandingRecievable : public BalanceWindow
{
    Q_OBJECT
public:
    explicit frmOutstandingRecievable(QWidget *parent = nullptr);

    void Form_Load();
    void cmdPrint_Click();

    QLineEdit *txtBalance;

protected:
    void fillList() override;

private:
    // The listed balances, without their side, for the print.
    QVector<data::Money> m_amounts;
};
