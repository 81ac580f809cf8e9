#pragma once

#include "reports/AccountReports.h"
#include "reports/ReportWindow.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace widgets {
class PagedList;
}

// The receipts of a book in a period, narrowed to the customers whose name begins with the
// typed text, twenty a page or all at once, with the amount received and the discount of
// the rows shown.
class frmReceiptRegister : public ReportWindow
{
    Q_OBJECT
public:
    explicit frmReceiptRegister(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void FillReceiptPage(int page);
    void FillReceiptList();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void lv1_DblClick();

    QCheckBox *chkEnableFastSearch;
    QLineEdit *txtSearch;
    QPushButton *cmdRefresh;
    widgets::PagedList *pagedList;
    QTreeWidget *lv1;
    QLineEdit *txtBalance;
    QLineEdit *txtBalance1;

protected:
    void runSearch() override { cmdOK_Click(); }

private:
    bool search();
    void fill(bool paged, int page);
    void showTotals();

    QVector<qint64> m_ids;
    QVector<reports::ReceiptRow> m_shown;
};
