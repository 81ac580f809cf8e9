#pragma once

#include "data/Lookups.h"
#include "data/Money.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QWidget>

#include <optional>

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
namespace widgets {
class PagedList;
}

// The whole-line delivery window: the orders of the book with due lines, the due lines of the
// chosen order, and the delivery panel that hands ticked lines over whole, with the money
// taken as the order's delivery receipt. Every opening is a new window.
class frmDelivery : public QWidget
{
    Q_OBJECT
public:
    explicit frmDelivery(QWidget *parent = nullptr);
    ~frmDelivery() override;

    // Loads an order, every line of it, to deliver it again. False when nothing of it was
    // handed over yet and the signed-in user may not deliver, or his user or position is gone:
    // it said why and shows nothing.
    Q_INVOKABLE bool ModifyFields(qint64 voucherId);

    void Form_Load();
    void FillOrderPickList(int page);
    void FillOrderLinesList(qint64 orderId);
    void ShowSearchCaption();
    QString CurrentOrderType() const;
    QString CurrentReceiptType() const;
    void cmdUpdate_Click();
    void cmdClose_Click();
    void lblClose_Click();
    void DeliverOrderLines();
    void cmdDelete_Click();
    void cmdPrint_Click();
    // Stages the receipt for "Tran.rpt" and hands back the rows staged; nothing when nothing
    // could be staged.
    std::optional<db::Recordset> FillDeliveryReceiptPrint(qint64 receiptId);
    void ShowDeliveryPhoto(const QString &path);
    void imgPhoto_DblClick();
    void switchBook();

    QLabel *lblHeader;
    QComboBox *cboSearch;
    QLabel *lblSearch;
    QLineEdit *txtSearch;
    widgets::PagedList *LV1;
    QTreeWidget *LV2;
    QCheckBox *chkSelectAll;
    QPushButton *cmdUpdate;
    QPushButton *cmdClose;
    QFrame *fraDelivery;
    QLabel *lblClose;
    QDateEdit *dtpDate;
    QLineEdit *txtDeliveredTo;
    QLineEdit *txtMobile;
    QLineEdit *txtRemarks;
    QLineEdit *txtAmountReceived;
    QLineEdit *txtDiscount;
    QLabel *lblLedgerBal;
    QCheckBox *chkSendSMS;
    QLabel *imgPhoto;
    QLabel *lblPhotoPath;
    QPushButton *cmdDone;
    QPushButton *cmdPrint;
    QPushButton *cmdDelete;
    QLineEdit *txtVoucherID;
    QLineEdit *txtVoucherID1;

    // Columns of the lines list.
    enum LineColumn {
        ColItem,
        ColVoucherID,
        ColTransactionID,
        ColQty,
        ColRemarks,
        ColColour,
        ColBasic,
        ColDiscountRate,
        ColDiscountAmt,
        ColNet,
        ColNoOfTags,
        ColTransactionID2
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool secondBook() const;
    qint64 orderOnScreen() const;
    void clearDeliveryFields();
    // Shows a date the window chose (an order's own, a reopened delivery's), which the next
    // order does not keep.
    void showChosenDate(const QDate &date);
    // Shows the customer's balance and keeps what is left to pay on the order's bill, as the
    // panel opens on the order.
    data::Money showBalance(qint64 orderId);
    // The receipt's rows as its staging read them back, printed or previewed.
    void runReceiptReport(const db::Recordset &receipt, bool toPrinter);

    ui::EntryForm *m_form;
    qint64 m_panelOrderId = 0;            // the order the panel was opened on
    data::OpenedDocument m_openedOrder;   // the order listed, as it was opened
    data::OpenedDocument m_openedReceipt; // the receipt in txtVoucherID1, as it was read
    QByteArray m_openedDelivery;    // the order's delivery as ModifyFields read it (its digest)
    data::Money m_panelBillBalance; // what was left to pay on its bill then
    // The delivery date the clerk left in the box (today when the window opens), which the
    // next order keeps; a date the window chose stands for its own order only.
    QDate m_keptDate = QDate::currentDate();
    bool m_choosingDate = false;
};
