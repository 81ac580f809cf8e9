#pragma once

#include "data/Money.h"
#include "platform/widgets/PagedList.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class EntryForm;
}

// What the delivery book and the pending report share: the header, the period, the OK,
// Print, Excel and Close buttons, the list shown a page at a time or whole, and the total
// boxes under it, which sum the rows shown.
class DeliveryListWindow : public QWidget
{
    Q_OBJECT
public:
    ~DeliveryListWindow() override;

    QLabel *lblHeader;
    QDateEdit *dtpFromDate;
    QDateEdit *dtpToDate;
    QPushButton *cmdOK;
    QPushButton *cmdPrint;
    QPushButton *cmdExcel;
    QPushButton *cmdClose;
    widgets::PagedList *LV1;
    QCheckBox *chkEnableFastSearch;
    QWidget *fraTotals; // the total boxes

    // The texts of the rows shown, from column 1 on, and the headings of those columns.
    QVector<QStringList> shownRows() const;
    QStringList shownHeadings() const;

protected:
    DeliveryListWindow(const QString &objectName, const QString &header, QWidget *parent);

    // A total box under the list.
    QLineEdit *addTotal(const QString &caption);
    // The sum of a list column over the rows shown.
    data::Money columnSum(int column) const;
    // Shows the rows in the list: the first page when paged, else all of them.
    void showResult(int count, widgets::PagedList::RowFetcher fetch, bool paged);
    virtual void updateTotals() = 0;
    // Opens the selected row's voucher in its own window.
    void openSelected();
    // The period chosen, as the prints and workbooks title it: `from` the first day, `to`
    // the last, each "dd-MM-yyyy".
    QString periodText(const QString &from, const QString &to) const;

    QHBoxLayout *searchRow;
    QHBoxLayout *totalsRow;
    ui::EntryForm *m_form;
};
