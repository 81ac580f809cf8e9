#pragma once

#include "reports/OrderReports.h"
#include "reports/ReportWindow.h"

class QComboBox;
class QLineEdit;

namespace widgets {
class PagedList;
}

// What the order details register and the tax report of orders share: the period, two
// prefix searches over the job rows' columns with "&Refresh", one list whose rows open
// their order, and a print of the rows as listed under the order details' heading.
class JobReportWindow : public ReportWindow
{
    Q_OBJECT
public:
    void cmdOK_Click();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void lv1_DblClick();

    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QComboBox *cboSearch1;
    QLineEdit *txtSearch1;
    QPushButton *cmdRefresh;
    // Its rows are shown by pagedList->view().
    widgets::PagedList *pagedList;

protected:
    JobReportWindow(const Design &design, const QStringList &columns, const QList<int> &widths,
                    QWidget *parent);
    // The common opening steps and the searches' first choices ("JobName", "ItemName").
    void Form_Load();

    reports::JobSearch jobSearch() const;
    // What the window's query returned, as the list and the boxes show it: each row's order,
    // its cells (the order's id first) made when asked for from what the query read, with each
    // cell's length told cheaply, and the totals' texts in the order of totalBoxes().
    struct Listing
    {
        QVector<qint64> ids;
        std::function<QString(qsizetype row, int column)> cell;
        std::function<qsizetype(qsizetype row, int column)> length;
        QStringList totals;
        qsizetype size() const { return ids.size(); }
    };
    // The window's query of `search` on `database`, apart from the window (no control is read
    // there); throws db::DbError.
    virtual Listing readListing(db::Database &database, const reports::JobSearch &search) const = 0;
    virtual QList<QLineEdit *> totalBoxes() const = 0;
    // The print: the staging columns of list columns 1 on and of the totals (left empty
    // when they are hidden from the user), and the design.
    virtual QStringList stagedColumns() const = 0;
    virtual QStringList stagedTotalColumns() const = 0;
    virtual int reportNumber() const = 0;
    void runSearch() override { cmdOK_Click(); }

    bool m_totalsShown = true;

private:
    // Lists the rows and fills the boxes; a failure leaves an empty list and zero totals.
    void fillList();
    // Shows a search's rows, noted as the search the print and the export carry.
    void setRows(const Listing &listing);

    Listing m_listing; // what the list and the boxes show
};
