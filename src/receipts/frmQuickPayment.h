#pragma once

#include "platform/db/Recordset.h"
#include "receipts/QuickReceiptStore.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace ui {
class EntryForm;
}
namespace widgets {
class Grid;
}

// The quick receipt: one customer's payment at the counter, spread bill by bill over the
// open bills, with the day's receipts below. F9 switches the book before a number is drawn.
class frmQuickPayment : public QWidget
{
    Q_OBJECT
public:
    explicit frmQuickPayment(QWidget *parent = nullptr);
    ~frmQuickPayment() override;

    void Form_Load();
    Q_INVOKABLE void ModifyFields(qint64 voucherId);
    QString CurrentReceiptType() const;
    receipts::Book book() const;
    void FillAccountList();
    void FillShortNarrationList();
    void ClearEntryFields();
    void EnableSave();
    void keepRefusedNumber(const QString &typed);
    void NextReceiptNo();
    void ShowBalance();

    // The adjustment grid.
    void LoadOutstandingBills();
    void ShowRows();
    bool cmdContinue_Click();

    // The day list.
    void FillDayList();
    void Navigate(receipts::Step step);
    void LVDr_DoubleClick();
    void cmdDelete_Click();
    void LVDr_KeyDown();
    // A row ticked takes the digest of its receipt's rows, which the delete of the ticked
    // receipts compares; one unticked lets it go.
    void LVDr_ItemChanged(QTreeWidgetItem *item, int column);

    void cmdSave_Click();
    void cmdPrint_Click();
    void PrintTicked(bool toPrinter);
    // The receipts' rows as their staging read them back, printed or previewed.
    void runReceiptReport(const db::Recordset &receipts, bool toPrinter, int copies);
    void cmdClose_Click();
    void printAfterSave(const db::Recordset &receipt);

    QLabel *lblHeader;
    QDateEdit *dtpDate;
    QLabel *lblDay;
    QCheckBox *chkSendSMS;
    QLineEdit *txtVchNo;
    QComboBox *cboAccountName;
    QLineEdit *txtPaymentAmount;
    QLineEdit *txtDiscountAmount;
    QComboBox *cboShortNarration;
    QLineEdit *txtOrderNo;
    QLabel *lblBalance;
    QTreeWidget *LVDr;
    QLineEdit *txtTotalPaymentAmt;
    QLineEdit *txtTotalDiscountAmt;
    QPushButton *cmdSave;
    QPushButton *cmdPrint;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QPushButton *cmdFirst;
    QPushButton *cmdPrev;
    QPushButton *cmdNext;
    QPushButton *cmdLast;
    QFrame *fraRef;
    widgets::Grid *GridRef;
    QLabel *lblRefTotal[3]; // total, adjusted and balance of the bills
    QFrame *fraPrint;
    QPushButton *cmdPrint1;
    QPushButton *cmdPreview;
    QPushButton *cmdContinue;
    QPushButton *cmdRefClose;
    qint64 voucherId = 0;
    data::OpenedDocument m_opened; // the stored receipt shown, as it was opened
    // The day list's rows by voucher id, as the list was read, each with its digest once
    // ticked.
    QHash<qint64, receipts::DayRow> m_dayRows;
    QString m_proposed; // the receipt number the window proposed last, if any
    // Which list the next activation refills: 1 the accounts (after F1/F3 in the account
    // box opened the customer master), 4 the remarks (after F3 in the remarks box).
    int PendingRefresh = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The three sums under the bills: their balances, what is set against them, what is left.
    void ShowRefTotals();
    void readGrid();
    void GridRef_KeyDown(bool *suppress);
    void Form_Activate();
    ui::EntryForm *m_form;
    QVector<receipts::BillRow> m_rows;
    // The changes of the customers and of the remarks as the lists shown were read (-1: never),
    // and the book whose remarks they are.
    qint64 m_accountsRead = -1;
    qint64 m_remarksRead = -1;
    receipts::Book m_remarksBook = receipts::Book::Standard;
};
