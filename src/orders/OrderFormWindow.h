#pragma once

#include "orders/OrderDocuments.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLines.h"
#include "orders/OrderLookups.h"
#include "orders/OrderRecord.h"
#include "orders/OrderStore.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class OrderCustomerPanel;
class OrderFootPanel;
class OrderJobFrame;
class OrderLinesPanel;
class OrderPhotoPanel;
class OrderPrintPanel;
class OrderSearchList;

namespace ui {
class EntryForm;
}
namespace widgets {
class Grid;
class PagedList;
} // namespace widgets

// The order form every order window is: a customer's garments booked line by line, each line
// priced by its jobs, with the bill discount, the amount received and its split, and photos;
// saved, reopened, paged, deleted and printed. It is composed of panels (header and customer,
// garment lines, job frame, foot and payment, photos, print) and follows its form's policy
// wherever the forms differ. A form's own window only names its policy.
class OrderFormWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint64 voucherId READ voucherId)
    Q_PROPERTY(qint64 accountId READ accountId)
public:
    OrderFormWindow(const orders::OrderFormPolicy &policy, const QString &name,
                    QWidget *parent = nullptr);
    ~OrderFormWindow() override;

    void Form_Load();
    const orders::OrderFormPolicy &policy() const { return m_policy; }
    const orders::OrderDocumentSet &documents() const { return m_documents; }

    // What "&Save" / "&Update" hands over once the entry has passed its checks; returns
    // whether the order was stored (the form then goes back to idle). The form's own save
    // is the default.
    using SaveHandler = std::function<bool(const orders::OrderRecord &)>;
    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    // The order the form holds, as the save takes it.
    orders::OrderRecord currentOrder() const;
    const orders::OrderLines &lines() const;

    // The saved order on screen (0 for a new entry) and the customer chosen (0 for none).
    qint64 voucherId() const { return m_voucherId; }
    qint64 accountId() const;

    // Reopening a saved order.
    Q_INVOKABLE void ModifyFields(qint64 voucherId);
    void ShowOrder(const orders::LoadedOrder &order);
    // The paging buttons: another saved order of the book in the header, or "No More Records".
    void cmdFirst_Click() { pageTo(orders::PageMove::First); }
    void cmdPrev_Click() { pageTo(orders::PageMove::Previous); }
    void cmdNext_Click() { pageTo(orders::PageMove::Next); }
    void cmdLast_Click() { pageTo(orders::PageMove::Last); }
    // Opens a new delivery window on the order shown.
    void cmdEditDelivery_Click();

    void ClearOrderForm();
    void LockOrderEntry();
    void UnlockOrderEntry();
    void FillSeriesAndDeliveryModes();
    void HideSearchList();
    void OrderTotals();
    QString CurrentTransactionType() const;
    bool isSecondBook() const;
    bool isIdle() const;
    orders::TaxMode taxMode() const;

    // What the panels ask of the form.
    ui::EntryForm *entryForm() const { return m_form; }
    OrderLinesPanel *linesPanel() const { return m_linesPanel; }
    OrderPrintPanel *printPanel() const { return m_printPanel; }
    QList<orders::JobRow> jobRows() const;
    // Add pressed with the job frame open: the frame continued first (its cell's edit
    // committed and worked out, its total the line's amount); false when the cell refused.
    bool continueJobFrame();
    void setJobRows(const QList<orders::JobRow> &rows);
    void clearJobFrame();
    bool focusTotalIfLines();
    void focusBillDiscount();
    // The keyboard on "&New" (or the next button that takes it): the next key starts the next
    // order.
    void focusNew();
    bool FormKeysActive = true;
    int PendingRefresh = 0;

    // The controls, by their names (they belong to the panels).
    QFrame *fraItem, *fraLV, *fraPayment, *fraMobile, *fraPhoto, *fraJob, *fraPrint;
    QDateEdit *dtpDate, *dtpDeliveryDate, *dtpChequeDate;
    QComboBox *cboSeriesName, *cboDeliveryModeName, *cboColour, *cboRemarks, *cboSearch;
    QLineEdit *txtVchNo, *txtAccountName, *txtMobile, *txtQty, *txtItemName, *txtBasicAmount;
    QLineEdit *txtDiscountRate, *txtDiscountAmt, *txtSubtotal, *txtServiceTaxAmt;
    QLineEdit *txtTotalQty, *txtTotalTags, *txtTotal1, *txtTotalDiscountPercentage, *txtDiscount;
    QLineEdit *txtNetAmount, *txtAdvance, *txtTotalAmount, *txtRefNo, *txtLongNarration;
    QLineEdit *txtCashAmt, *txtCardAmt, *txtCardTransactionNo, *txtWalletAmt,
        *txtWalletTransactionNo, *txtChequeAmt, *txtChequeNo;
    QLineEdit *txtPhotoTitle, *txtPath;
    QLabel *lblHeader, *lblDay, *lblOPBal, *lblRemarks, *lblMobile, *lblInfo, *lblAmount,
        *imgDocument, *lblClose;
    QTreeWidget *LV1, *LV3, *LV5, *LV6;
    widgets::Grid *LynxGrid1;
    widgets::PagedList *LV4;
    QPushButton *cmdNew, *cmdPrint, *cmdEditDelivery, *cmdPhoto, *cmdDelete, *cmdClose;
    QPushButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast;
    QPushButton *cmdAddItem, *cmdPaymentOptions, *cmdOK, *cmdBrowse, *cmdAddPhoto;
    QPushButton *cmdContinue, *cmdBack1;
    QPushButton *cmdPrintBill, *cmdPrintSlip, *cmdPrintTags, *cmdBarcode, *cmdSticker;
    QRadioButton *optPrint, *optPreview, *optEmail, *optWhatsapp;
    QCheckBox *chkSendSMS, *chkPrintDirectly;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Prints asked for and still waiting go before the form does.
    void closeEvent(QCloseEvent *event) override;

private:
    // The count of the lists' changes when the colour and remarks lists were last read, -1
    // before the first read (see orders::lineTextsChanges).
    qint64 m_lineTextsRead = -1;

    void buildWindow();
    void nameControls();
    void wire();
    void wireSaving();
    void openDispatchedOrder();

    void cmdNew_Click();
    // The New button shown unless the signed-in position may not add orders.
    void showNewByRight();
    // The idle state after a save, a cancel or a delete: "&New" and "Clos&e", the entry
    // locked, delete and print disabled.
    void backToIdle();
    void startEntry();
    // The date a new order takes: the working day (data::DefaultToDate), the date shown kept
    // when there is none.
    void showWorkingDay();
    void saveEntry();
    void cmdClose_Click();
    void switchBook();
    void pageTo(orders::PageMove move);
    void openJobFrame(bool withOwnJobs);
    void jobsContinued(const data::Money &amount);

    // the saving side (OrderFormSaving.cpp)
    bool save(const orders::OrderRecord &entered);
    void deleteShown();
    void NextOrderNo();
    void checkDuplicateNumber();

    const orders::OrderFormPolicy &m_policy;
    orders::OrderDocumentSet m_documents;
    ui::EntryForm *m_form = nullptr;
    OrderSearchList *m_search = nullptr;
    OrderCustomerPanel *m_customer = nullptr;
    OrderLinesPanel *m_linesPanel = nullptr;
    OrderJobFrame *m_jobs = nullptr;
    OrderFootPanel *m_foot = nullptr;
    OrderPhotoPanel *m_photos = nullptr;
    OrderPrintPanel *m_printPanel = nullptr;
    SaveHandler m_save;
    qint64 m_voucherId = 0;
    data::OpenedDocument m_opened; // the stored order shown, as it was opened
    // The series and delivery mode the stored order shown names, with the names it was stored
    // with: kept while the boxes name the same ones.
    std::pair<qint64, QString> m_storedSeries, m_storedMode;
    QString m_proposedNo; // the number last proposed, taken afresh at the save when kept
    QString m_process = QStringLiteral("Order"); // where the order shown is (Voucher.OT1)
};
