#pragma once

#include "orders/OrderLines.h"
#include "orders/OrderLookups.h"
#include "orders/OrderRecord.h"
#include "orders/OrderStore.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;

namespace ui {
class EntryForm;
}
namespace widgets {
class Grid;
class PagedList;
} // namespace widgets

// The GST order form that takes the discount before the tax: a customer's garments booked
// line by line, each line priced by its jobs, with the bill discount, the amount received
// and its split, and photos. Saving, numbering and printing plug in through the save
// handler, which receives the order as an OrderRecord.
class frmOrderFormGST1 : public QWidget
{
    Q_OBJECT
public:
    explicit frmOrderFormGST1(QWidget *parent = nullptr);
    ~frmOrderFormGST1() override;

    void Form_Load();

    // What "&Save" / "&Update" hands over once the entry has passed its checks; returns
    // whether the order was stored (the form then goes back to idle).
    using SaveHandler = std::function<bool(const orders::OrderRecord &)>;
    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    orders::OrderRecord currentOrder() const;
    const orders::OrderLines &lines() const { return m_lines; }

    // Reopening a saved order (defined with the saving side, frmOrderFormGST1Saving.cpp).
    Q_INVOKABLE void ModifyFields(qint64 voucherId);
    void ShowOrder(const orders::LoadedOrder &order);
    // The paging buttons: another saved order of the book in the header, or "No More Records".
    void cmdFirst_Click() { pageTo(orders::PageMove::First); }
    void cmdPrev_Click() { pageTo(orders::PageMove::Previous); }
    void cmdNext_Click() { pageTo(orders::PageMove::Next); }
    void cmdLast_Click() { pageTo(orders::PageMove::Last); }
    // Opens a new delivery window on the order shown.
    void cmdEditDelivery_Click();

    // The procedures the saving side calls.
    void ClearOrderForm();
    void ClearItemEntry();
    void LockOrderEntry();
    void UnlockOrderEntry();
    // The series and delivery-mode lists, read afresh.
    void FillSeriesAndDeliveryModes();
    void HideSearchList();
    void ResetFieldColours() {}
    void OrderTotals();
    void JobGridTotals();
    QString CurrentTransactionType() const;

    // Printing the order's documents (frmOrderFormGST1Printing.cpp).
    void cmdPrint_Click();
    void cmdPrintBill_Click();
    void cmdPrintSlip_Click();
    void cmdPrintTags_Click();
    void cmdBarcode_Click();
    void cmdSticker_Click();
    void lblClose_Click();
    void RequestDirectPrint(const QString &reportFile);
    void ShowReportFile(const QString &reportFile, const QString &table);
    void PrintReportFileDirect();
    // After a save: "Do you want to Print ...?", then the print setting of the options.
    void AskPrintAfterSave();
    // Gives each direct print its printer; without one they go to the default printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setDirectPrinter(PrinterFactory factory) { m_directPrinter = std::move(factory); }
    bool DirectPrintBySave = false;
    QStringList PendingDirectPrints;

    // Controls, by their names.
    QFrame *fraItem, *fraLV, *fraPayment, *fraMobile, *fraPhoto, *fraJob, *fraHidden;
    QDateEdit *dtpDate, *dtpDeliveryDate, *dtpChequeDate;
    QComboBox *cboSeriesName, *cboDeliveryModeName, *cboColour, *cboRemarks, *cboSearch;
    QLineEdit *txtVchNo, *txtAccountName, *txtMobile, *txtQty, *txtItemName, *txtBasicAmount;
    QLineEdit *txtTotalQty, *txtTotalTags, *txtTotal1, *txtTotalDiscountPercentage, *txtDiscount;
    QLineEdit *txtNetAmount, *txtAdvance, *txtTotalAmount, *txtRefNo, *txtLongNarration;
    QLineEdit *txtCashAmt, *txtCardAmt, *txtCardTransactionNo, *txtWalletAmt,
        *txtWalletTransactionNo, *txtChequeAmt, *txtChequeNo;
    QLineEdit *txtPhotoTitle, *txtPath;
    // working fields, never shown
    QLineEdit *txtAccountID, *txtItemID, *txtVoucherID, *txtTransactionID, *txtCategoryName,
        *txtNoOfTags, *txtDiscountRate, *txtDiscountAmt, *txtSubtotal, *txtServiceTaxAmt,
        *txtTotalDiscount, *txtTotalBasicAmount;
    QLabel *lblHeader, *lblDay, *lblOPBal, *lblRemarks, *lblMobile, *lblInfo, *lblAmount,
        *imgDocument;
    QTreeWidget *LV1, *LV3, *LV5, *LV6;
    widgets::Grid *LynxGrid1;
    widgets::PagedList *LV4;
    QPushButton *cmdNew, *cmdPrint, *cmdEditDelivery, *cmdPhoto, *cmdDelete, *cmdClose;
    QPushButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast;
    QPushButton *cmdAddItem, *cmdPaymentOptions, *cmdOK, *cmdBrowse, *cmdAddPhoto;
    QPushButton *cmdContinue, *cmdBack1;
    QCheckBox *chkSendSMS;
    QFrame *fraPrint;
    QPushButton *cmdPrintBill, *cmdPrintSlip, *cmdPrintTags, *cmdBarcode, *cmdSticker;
    QLabel *lblClose;
    QRadioButton *optPrint, *optPreview, *optEmail, *optWhatsapp;
    QTimer *Timer1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void buildPrintPanel();
    void wirePrintPanel();
    void billOrSlip(const QString &reportFile);
    void wire();
    QLineEdit *hiddenBox(const QString &name);

    // entry
    void cmdNew_Click();
    void startEntry();
    void saveEntry();
    void cmdClose_Click();
    void switchBook();
    void pageTo(orders::PageMove move);

    // customer (search list, Enter, quick creation)
    void customerSearch();
    void itemSearch();
    void fillSearch(int kind, const QVector<qint64> &ids);
    void pickFromList(const QString &key);
    bool customerEnter();
    void showCustomer(const orders::Customer &c, bool fromList);
    void mobileEnter();
    bool itemEnter();

    // lines
    void cmdAddItem_Click();
    // Add Item; false when the line was refused (its message shown) and stays in the entry.
    bool addItem();
    void refreshLists();
    void takeBack(const orders::TakenLine &line);
    void lineListKey(QTreeWidget *list, int key);

    // amounts
    // An amount box a clerk types into, with the caption a refusal names it by.
    struct AmountBox
    {
        QLineEdit *box;
        QString caption;
        bool mayBeNegative; // discounts may not be
    };
    QList<AmountBox> footAmounts() const;
    void discountPercentChanged();
    void advanceChanged();
    void PaymentTotal();
    void openPayment();
    bool focusTotalIfLines();

    // job frame
    void openJobFrame();
    void cmdContinue_Click();
    void layOutJobGrid();
    void setJobRows(const QList<orders::JobRow> &rows);
    QList<orders::JobRow> jobRows() const;
    void putJobRow(int row, const orders::JobRow &cells);
    void showJobGridFocus();
    void FillJobPickList();
    void jobPickFromList();
    void jobGridKeyDown(int key, bool *suppress);
    void jobGridKeyUp();

    // photos
    void cmdBrowse_Click();
    void cmdAddPhoto_Click();
    void ShowPhoto(const QString &path);
    void takeBackPhoto();

    void setText(QLineEdit *box, const QString &text);
    orders::TaxMode taxMode() const;

    ui::EntryForm *m_form = nullptr;
    orders::OrderLines m_lines;
    orders::OrderOptions m_options;
    SaveHandler m_save;
    int SearchKind = 0;
    int JobPickRow = 0;
    bool EditingLine = false;
    bool FormKeysActive = true;
    int PendingRefresh = 0;
    bool m_busy = false; // a change handler is writing the foot
    PrinterFactory m_directPrinter;
};
