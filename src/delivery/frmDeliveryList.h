#pragma once

#include "delivery/DeliveryBook.h"
#include "delivery/DeliveryListWindow.h"

class QComboBox;

// The delivery book: the delivery bills of a period, searched by two columns and the order
// number, with the money received and the discount given; printed through
// "Delivery Book.rpt" and exported to a workbook.
class frmDeliveryList : public DeliveryListWindow
{
    Q_OBJECT
public:
    explicit frmDeliveryList(QWidget *parent = nullptr);

    void Form_Load();
    // Runs the search; `paged` as the fast search box says, or always paged after typing.
    void SearchDeliveryBook(bool paged);
    void cmdPrint_Click();
    void cmdExcel_Click();

    QComboBox *cboSearch1;
    QLineEdit *txtSearch1;
    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QLineEdit *txtSearch2;
    QLineEdit *txtTotalReceived;
    QLineEdit *txtTotalDiscount;

protected:
    void runSearch() override;
    void updateTotals() override;

private:
    // The money received and the discount of the bills the list shows, summed from the bills
    // read.
    struct ShownTotals
    {
        data::Money received;
        data::Money discount;
    };
    ShownTotals shownTotals() const;

    QVector<delivery::DeliveryBookRow> m_rows;
    bool m_totalsShown = true; // the "Order Totals" view right
};
