#pragma once

#include "reports/AccountReports.h"
#include "reports/ReportWindow.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QTreeWidget;

namespace widgets {
class PagedList;
}

// One customer's statement: the orders of the period beside its receipt postings, with
// the balance before the period, the orders' and receipts' totals and the balance at its
// end; printed through design 610.
class frmCustomerStatement : public ReportWindow
{
    Q_OBJECT
public:
    explicit frmCustomerStatement(QWidget *parent = nullptr);

    void Form_Load();
    void ShowStatement();
    void cmdPrint_Click();

    QComboBox *cboAccountName;
    widgets::PagedList *orderList;
    widgets::PagedList *receiptList;
    QTreeWidget *lv1;
    QTreeWidget *LV2;
    QLineEdit *txtV9; // opening balance
    QLineEdit *txtV1;
    QLineEdit *txtV2;
    QLineEdit *txtV3;
    QLineEdit *txtV4;
    QLineEdit *txtV5;
    QLineEdit *txtV6;
    QLineEdit *txtV7;
    QLineEdit *txtV8; // closing balance

protected:
    void runSearch() override { ShowStatement(); }

private:
    // Shows a statement of `accountName`, noted as the search the print carries.
    void show(const reports::Statement &s, const QString &accountName = QString());
    // A row's cells as the lists show them (the id first), and the nine boxes' texts in
    // the order txtV1 to txtV9.
    static QStringList orderCells(const reports::StatementOrder &o);
    static QStringList receiptCells(const reports::StatementReceipt &r);
    static QStringList totalTexts(const reports::Statement &s);

    reports::Statement m_statement; // the statement the lists show
    QString m_accountName;          // the customer it is of
    bool m_totalsShown = true;
};
