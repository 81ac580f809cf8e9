#pragma once

#include "reports/OrderReports.h"
#include "reports/ReportWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace widgets {
class PagedList;
}

// The orders of a period, one row each with the customer's area, city and mobiles, the
// quantities, the bill, the payment split, the amount received and the balance, twenty a
// page or all at once, with the totals of the rows shown.
class frmOrderList : public ReportWindow
{
    Q_OBJECT
public:
    explicit frmOrderList(QWidget *parent = nullptr);

    void Form_Load();
    void SearchOrders();
    void ShowOrderPage(int page);
    void ShowAllOrders();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void lv1_DblClick();

    QCheckBox *chkEnableFastSearch;
    QComboBox *cboSearch1;
    QLineEdit *txtSearch1;
    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QLineEdit *txtSearch2;
    QLineEdit *txtSearch4;
    widgets::PagedList *pagedList;
    // The list of items; a whole list read with its search (fast search off) is shown by
    // pagedList->view() instead.
    QTreeWidget *lv1;
    QLineEdit *txtV7;
    QLineEdit *txtV8;
    QLineEdit *txtV2;
    QLineEdit *txtV3;
    QLineEdit *txtV4;
    QLineEdit *txtV5;
    QLineEdit *txtV6;

protected:
    void runSearch() override { SearchOrders(); }

private:
    // Runs the search, and with `whole` fills the list with all its orders; false when it failed
    // (the list and totals are then cleared) or was cancelled (they stay as they were).
    bool search(bool whole = false);
    void fill(bool paged, int page);
    void showTotals();

    QVector<qint64> m_ids;
    reports::OrderListRows m_shown;
    bool m_totalsShown = true;
};
