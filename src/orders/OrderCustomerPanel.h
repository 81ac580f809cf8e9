#pragma once

#include "orders/OrderLookups.h"

#include <QObject>

class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class OrderFormWindow;
class OrderSearchList;
namespace db {
class Database;
}

// The order's header: date, series, number, the customer (searched, chosen by Enter or from
// the list, or created with his mobile number), the delivery date and mode, and what the
// form tells about the customer (balance, remarks, mobile, earlier orders).
class OrderCustomerPanel : public QObject
{
    Q_OBJECT
public:
    OrderCustomerPanel(OrderFormWindow *form, QWidget *parent, OrderSearchList *search);

    // Lays the header out in rows 0 to 2 of the grid.
    void layOut(QGridLayout *grid);
    void wire();

    // The customer chosen (0 while a name is only typed) and his category.
    qint64 accountId() const { return m_accountId; }
    void setAccount(qint64 id, const QString &name);
    // A stored order shown again: the mobile number of its customer as the master holds it.
    void showStoredCustomer(db::Database &db);
    // An order a document stands on keeps its customer and number: their boxes take no typing
    // and the customer list is not offered.
    void keepCustomerAndNumber(bool keep);
    const QString &categoryName() const { return m_categoryName; }
    void clear();

    void customerSearch();
    void pick(const QString &key);

    QDateEdit *dtpDate, *dtpDeliveryDate;
    QComboBox *cboSeriesName, *cboDeliveryModeName;
    QLineEdit *txtVchNo, *txtAccountName, *txtMobile;
    QLabel *lblDay, *lblOPBal, *lblRemarks, *lblMobile, *lblInfo;
    QFrame *fraMobile;

signals:
    // The chosen customer's category discount, for the bill.
    void categoryDiscount(const data::Money &rate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool customerEnter();
    // The customer taken is let go once the clerk changes the name in the box.
    void letCustomerGo();
    void showCustomer(const orders::Customer &c, bool fromList);
    void mobileEnter();

    OrderFormWindow *f;
    OrderSearchList *m_search;
    qint64 m_accountId = 0;
    QString m_categoryName;
};
