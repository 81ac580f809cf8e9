#pragma once

#include "reports/AccountReports.h"
#include "reports/ReportWindow.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

// The ledger of one account over a period: its orders and receipt postings with a running
// balance from the balance before the period, the debit and credit totals and the closing
// balance. The account is picked from a list that follows the typed beginning of its name.
class frmLedger : public ReportWindow
{
    Q_OBJECT
public:
    explicit frmLedger(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdPrint_Click();
    void lv1_DblClick();
    // The pick list following the typed name.
    void FillAccountPickList();
    // Takes the pick list's selected account.
    void chooseAccount();

    QLineEdit *txtAccountName;
    QLineEdit *txtAccountID;
    QTreeWidget *lvwTemp;
    QLineEdit *txtOpBal;
    QLabel *lblDC;
    QTreeWidget *lv1;
    QLineEdit *txtTotalDr;
    QLineEdit *txtTotalCr;
    QLineEdit *txtBalance;

protected:
    void runSearch() override { cmdOK_Click(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void datesChanged();
    // Empties the list; the print follows it.
    void clearList();
    // The list's columns of an entry.
    static QStringList entryCells(const reports::LedgerEntry &entry);
    // The opening balance as its box shows it, and its side.
    static QString openingText(const data::Money &opening);
    static QString openingSide(const data::Money &opening);
    // The closing balance as the "Balance" box shows it.
    static QString closingText(const reports::Ledger &ledger);

    // What the list and the boxes show: the print is made from it.
    reports::Ledger m_ledger;
    QString m_accountName; // of the account picked, which the print names
};
