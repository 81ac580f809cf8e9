#pragma once

#include "data/OrderSearch.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryBillTable.h"
#include "delivery/DeliveryStore.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class EntryForm;
}
namespace widgets {
class PagedList;
}

// The delivery window: pending orders of its book, the deliverable lines of the chosen
// order with the pieces handed over now, the delivery details frame, and the delivery bill
// with its save, undo and documents. Every opening is a new window.
class frmDeliveryGST : public QWidget
{
    Q_OBJECT
public:
    explicit frmDeliveryGST(QWidget *parent = nullptr);
    ~frmDeliveryGST() override;

    // Opens an order or a delivery bill in the window (the voucher dispatcher and the order
    // forms' "Delivery" button). False when it would open a new delivery the signed-in user may
    // not make, or his user or position is gone: it said why, nothing is shown and the window is
    // not to be shown either.
    Q_INVOKABLE bool ModifyFields(qint64 voucherId);

    void Form_Load();
    void FillOrderPickList(int page);
    // Shows a page of the pending orders read last.
    void showPendingPage(int page);
    // After a delivery: the order leaves the list unless it is still pending.
    void dropDeliveredOrder(qint64 orderId);
    // After a delivery the search box is emptied and the whole list shows as last read, less
    // the orders delivered since, without reading it again.
    void emptySearchAfterDelivery();
    void FillOrderLinesList(qint64 orderId);
    void ShowSearchPrompt();
    void cmdUpdate_Click();
    void closeDeliveryFrame();
    void cmdClose_Click();
    void cmdDone_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void ShowDeliveryPhoto(const QString &path);
    // Asks for the pieces to hand over of the selected line.
    void LV2_DblClick();
    void switchBook();

    QString CurrentOrderType() const;
    QString CurrentReceiptType() const;

    // Controls, named as the shop's staff and the other windows know them.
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
    QLabel *lblOrderBal;
    QLabel *lblBillAmt;
    QLabel *lblBillNo;
    QCheckBox *chkSendSMS;
    QLabel *imgPhoto;
    QLabel *lblPhotoPath;
    QLabel *lblName;
    QLabel *lblGSTNo;
    QLabel *lblStateCode;
    QLabel *lblPartyType;
    QTreeWidget *LV4;
    QPushButton *cmdDone;
    QPushButton *cmdDelete;
    QPushButton *cmdPrint;
    QPushButton *cmdPreview;
    QPushButton *cmdEmail;
    QPushButton *cmdWhatsapp;
    QLineEdit *txtVoucherID;
    QLineEdit *txtVoucherID1;

    // Columns of the line list.
    enum LineColumn {
        ColItem,
        ColVoucherID,
        ColTransactionID,
        ColQty,
        ColRemarks,
        ColColour,
        ColJob,
        ColBasic,
        ColDiscountRate,
        ColDiscountAmt,
        ColNet,
        ColDelivered,
        ColBalance,
        ColToBe
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeDeliveryFrame();
    void addLine(const delivery::OrderLine &line, bool ticked, bool withToBe);
    void showTaxRows(const QVector<delivery::TaxRow> &rows);
    void showFrameBalances(const delivery::Balances &balances);
    // The bill's number, party and tax lines as saved.
    void showSavedBill(const delivery::SavedBill &bill);
    QVector<delivery::LineDelivery> tickedLines() const;
    bool secondBook() const;
    void resetForNextDelivery();
    // Empties what a bill shown before filled in the frame, for a new delivery dated today.
    void startNewDelivery();
    // A new bill's date is not before its order's: the frame opens on the order's date when
    // that is later than the date it holds.
    void notBeforeOrder(delivery::DeliveryStore &store, qint64 orderId);
    // The GST bill number a new delivery gets by the date in the frame.
    void showNextBillNo(const data::ShopOptions &options);
    // "Bill Amt.": what a new bill of the ticked lines asks for, as the save works it out.
    void showNewBillAmount(delivery::DeliveryStore &store, qint64 orderId);
    void setDocumentButtonsVisible(bool visible);
    // Stages the bill in the window and hands back the rows staged; nothing, after its
    // message, when it could not be.
    std::optional<db::Recordset> stageBill();
    // The bill's staged rows through "Delivery.rpt": to the printer with a copy count, or into
    // the preview. The rows are those this window staged, whatever Printing2 holds by now.
    void runBillReport(const db::Recordset &bill, bool toPrinter, int copies);

    ui::EntryForm *m_form;
    // `count` keys of the whole list from the `first` on, read as the pages shown need them and
    // kept: the keys read so far are the list's first ones, and a page further on is read after
    // the last of them, never by its position (another counter's writes ahead of it would move
    // it). The list's length follows what was read: the keys read and the orders after them.
    QVector<qint64> wholeListKeys(int first, int count);

    QVector<qint64> m_pendingIds; // the orders a search found
    // The book's whole list (no search) as last read, less the orders delivered since: its
    // length, its keys read so far from the first on (and every key read, delivered since or
    // not), where the last of them stood in the list when it was read, and its book (1 the
    // standard, 2 the second; 0 before the first reading). Whether the list shows it rather
    // than a search.
    int m_wholeListCount = 0;
    QVector<qint64> m_wholeListIds;
    QSet<qint64> m_wholeListRead;
    std::optional<data::OrderPlace> m_wholeListPlace;
    int m_wholeListBook = 0;
    bool m_showsWholeList = false;
    bool m_listShowsPending = false; // LV1 shows m_pendingIds, not one opened bill's order
    qint64 m_frameOrderId = 0;       // the order whose balances the delivery frame shows
    // The order listed and the bill shown, as they were opened, which Done must still find.
    data::OpenedDocument m_openedOrder;
    data::OpenedDocument m_openedBill;
    data::Money m_frameOrderBalance; // what the frame shows is left to pay on its order
    // The "Bill Amt." the frame shows for a new bill, when it could be worked out.
    std::optional<data::Money> m_frameBillAmount;
    QVector<delivery::LineDelivery> m_billAmountLines; // the lines it was worked out for
    // The frame's details are a bill's, opened or saved: a new delivery starts without them.
    bool m_frameShowsBill = false;
};
