#pragma once

#include "reports/AccountReports.h"
#include "reports/ReportWindow.h"

class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace widgets {
class PagedList;
}

// What the balance report and the balance details share: the accounts whose name begins
// with the typed text ("&Refresh" empties it), the side of the balances kept, the list of
// accounts with their area, city and phones, and a fresh run whenever the window becomes
// active. The header's caption chooses the book: "MY BALANCE REPORT" the second,
// "FULL BALANCE REPORT" both, any other the standard book.
class BalanceWindow : public ReportWindow
{
    Q_OBJECT
public:
    void cmdOK_Click();
    void cmdRefresh_Click();
    void cmdExcel_Click();
    void lv1_DblClick();

    QLineEdit *txtSearch;
    QPushButton *cmdRefresh;
    QRadioButton *optDrBalance;
    QRadioButton *optCrBalance;
    widgets::PagedList *pagedList;
    QTreeWidget *lv1;

protected:
    // The contact columns, then the window's own figures `extraColumns`, `extraKinds` what
    // each holds.
    BalanceWindow(const Design &design, const QStringList &extraColumns,
                  const QList<int> &extraWidths, const QList<xlsx::ColumnKind> &extraKinds,
                  QWidget *parent);

    reports::Side side() const;
    // The window's fill of the list and its totals; a failure empties both.
    virtual void fillList() = 0;
    void runSearch() override { cmdOK_Click(); }

    // The list's columns 0 to 6 of an account.
    static QStringList accountCells(const reports::AccountRow &account);
    // Shows a search's rows, noted as the search the print and the export carry.
    void setRows(const QVector<QStringList> &rows);
};
