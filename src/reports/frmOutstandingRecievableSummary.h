#pragma once

#include "reports/BalanceWindow.h"

// The balance details: the balance report over a period, with each account's balance
// before it, its orders and receipts, its balance at the end and the four totals; printed
// through "Balance Details.rpt".
class frmOutstandingRecievableSummary : public BalanceWindow
{
    Q_OBJECT
public:
    explicit frmOutstandingRecievableSummary(QWidget *parent = nullptr);

    void Form_Load();
    void cmdPrint_Click();

    QLineEdit *txtOpBal;
    QLineEdit *txtDr;
    QLineEdit *txtCr;
    QLineEdit *txtBalance;

protected:
    void fillList() override;

private:
    // The listed opening balances, without their side, for the print.
    QVector<data::Money> m_openings;
};
