#pragma once

#include "movement/OrderTransfer.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ui {
class EntryForm;
}

// The order transfer window: booked orders of a date range, searched by a customer field, an
// order field and the order number, ticked and marked as sent to the store. frmSendToShop, its
// twin, marks orders in the store as brought back to the shop. Every opening is a new window.
class frmSendToStore : public QWidget
{
    Q_OBJECT
public:
    explicit frmSendToStore(QWidget *parent = nullptr);
    ~frmSendToStore() override;

    void Form_Load();
    void SearchTransferOrders();
    void cmdPrint_Click();
    // Opens the selected order in its order form.
    void LV1_DblClick();
    void cmdSearch_Click();
    void cmdSearch1_Click();
    void lblClose_Click();
    void cmdClose_Click();
    void switchBook();

    movement::OrderMove move() const { return m_move; }
    // The list's tick boxes, VoucherIDs in list order.
    QVector<qint64> tickedOrders() const;

    QLabel *lblHeader;
    QDateEdit *dtpFromDate;
    QDateEdit *dtpToDate;
    QPushButton *cmdOK;
    QPushButton *cmdPrint;
    QPushButton *cmdClose;
    QTreeWidget *LV1;
    QCheckBox *chkSelectAll;
    QPushButton *cmdSearch;
    QLineEdit *txtV1;
    QLineEdit *txtV6;
    QFrame *fraSearch;
    QLabel *lblClose;
    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QComboBox *cboSearch1;
    QLineEdit *txtSearch1;
    QLineEdit *txtSearch2;
    QPushButton *cmdSearch1;

protected:
    frmSendToStore(movement::OrderMove move, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool secondBook() const;
    void showOrders(const QVector<movement::TransferOrder> &orders);

    movement::OrderMove m_move;
    ui::EntryForm *m_form;
};
