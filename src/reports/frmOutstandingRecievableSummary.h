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
    // The list's columns 7 to 10 of an account.
    static QStringList figureCells(const reports::BalanceDetailRow &row);

    // What the list and the total boxes show: the print is made from these.
    reports::BalanceDetails m_details;
};
