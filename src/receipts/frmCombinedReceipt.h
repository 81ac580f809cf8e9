#pragma once

#include "receipts/CombinedReceiptStore.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace ui {
class EntryForm;
}

// The combined receipt: what several customers paid, entered as the lines of one voucher,
// each line with its own receipt number. The window keeps the voucher on show itself
// (`voucherId`), so a document opened elsewhere meanwhile never turns its update into a
// second voucher; its buttons step through combined receipts of its book only.
class frmCombinedReceipt : public QWidget
{
    Q_OBJECT
public:
    explicit frmCombinedReceipt(QWidget *parent = nullptr);
    ~frmCombinedReceipt() override;

    void Form_Load();
    QString CurrentReceiptType() const;
    receipts::Book book() const;

    // Lines. AddReceiptLine returns whether the line went into the list.
    bool AddReceiptLine();
    void ReceiptLinesTotal();
    void NextCombinedReceiptNo();
    void LVDr_DblClick();
    bool checkReceiptNoOnEnter();
    // A typed number that names no receipt: says so, focus back in the box.
    bool refuseNonNumber(QLineEdit *box, const QString &caption);
    void keepRefusedNumber(QLineEdit *box, const QString &typed);

    void FillAccountList();
    void FillShortNarrationList();
    void FillLongNarrationList();
    void ClearEntryFields();
    void DisableNavigation();
    void EnableNavigation();
    void ShowBalance();

    // The whole voucher.
    void ShowReceiptVoucher(qint64 id);
    void cmdSave_Click();
    void cmdDelete_Click();
    void Navigate(receipts::CombinedStep step);
    void cmdClose_Click();

    QDateEdit *dtpDate;
    QLabel *lblHeader;
    QLineEdit *txtVchNo;
    QLineEdit *txtReceiptNo;
    QComboBox *cboAccountName;
    QLineEdit *txtReceiptAmount;
    QComboBox *cboShortNarration;
    QPushButton *cmdAddItemDr;
    QLabel *lblBalance;
    QTreeWidget *LVDr;
    QComboBox *cboLongNarration;
    QLineEdit *txtTotalReceiptAmt;
    QPushButton *cmdSave;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QPushButton *cmdFirst;
    QPushButton *cmdPrev;
    QPushButton *cmdNext;
    QPushButton *cmdLast;

    // The stored voucher on show, 0 for a new one.
    qint64 voucherId = 0;
    data::OpenedDocument m_opened; // the stored voucher shown, as it was opened
    // The numbers the window proposed for the entry on show, and the stored voucher's lines'.
    QString m_proposedVchNo;
    QStringList m_proposedReceiptNos;
    QStringList m_storedReceiptNos;
    // The number last proposed into the line's box: the box holding it is the clerk's untouched.
    QString m_lineProposal;
    // The line a double click took out of the list into the boxes, and the row it held; a stored
    // line's item keeps the number it is stored under (StoredNoRole).
    QTreeWidgetItem *m_lifted = nullptr;
    int m_liftedAt = -1;
    // The receipt number proposed for the next line; 0: read it from the stored receipts.
    qint64 NextReceiptCounter = 0;
    // Enter was pressed in a field: closing asks before dropping the entry.
    bool EntryDirty = false;
    // 1 once F3 opened the customer master: each activation refills the account list.
    int PendingRefresh = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A line in the boxes, lifted from the list or typed, not added: asks whether to add it
    // back, leave it out or go back to it (Kept: nothing was in the boxes).
    enum class PendingLine { Kept, Added, LeftOut, Cancelled };
    PendingLine settlePendingLine();
    bool hasPendingLine() const;
    void dropPendingLine();
    // Whether the lifted line is a stored one whose box still holds its stored number.
    bool liftedKeepsStoredNo(const QString &typed) const;
    void switchBook();
    bool receiptNoInList(const QString &number) const;
    bool refuseTakenLineNo(const QString &number);
    // A typed Vch No. another voucher of the book holds (but the proposal, or a stored voucher's
    // own, which are the save's): told.
    bool refuseTakenVchNo();
    void numberingOnDate();
    void emptyEntry();
    ui::EntryForm *m_form;
    // The changes of the remarks as the list shown was read (-1: never), and its book.
    qint64 m_remarksRead = -1;
    receipts::Book m_remarksBook = receipts::Book::Standard;
    // Those of the long narrations.
    qint64 m_narrationsRead = -1;
    receipts::Book m_narrationsBook = receipts::Book::Standard;
};
