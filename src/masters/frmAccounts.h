#pragma once

#include "masters/AccountStore.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace platform {
class Refusal;
}

namespace ui {
class EntryForm;
}

// The customer master: creates a customer, shows a chosen one for change, updates it and
// deletes one that no document uses. Reads the hand-over (ModifyMode, ModifyAccountID) while
// it loads.
class frmAccounts : public QWidget
{
    Q_OBJECT
public:
    explicit frmAccounts(QWidget *parent = nullptr);
    ~frmAccounts() override;

    // The New/Save button; the address book calls it to open the window on a new customer.
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    // Coming back to the window after F3 reloads the list that F3 was pressed in.
    void Form_Activate();

    QFrame *fraCreateAccount;
    QLineEdit *txtAccountName;
    QLineEdit *txtOPBal;
    QComboBox *cboDC;
    QComboBox *cboAddress;
    QComboBox *cboAddress2;
    QComboBox *cboArea;
    QComboBox *cboCity;
    QComboBox *cboState;
    QLineEdit *txtStateCode;
    QLineEdit *txtPhone;
    QLineEdit *txtMobile1;
    QLineEdit *txtMobile2;
    QLineEdit *txtGSTNo;
    QLineEdit *txtAdharCardNo;
    QLineEdit *txtPANNo;
    QLineEdit *txtEmail;
    QLineEdit *txtRemarks;
    QComboBox *cboPartyType;
    QLineEdit *txtDOB;
    QLineEdit *txtDOA;
    QComboBox *cboCategoryName;
    QComboBox *cboOccupation;
    QComboBox *cboReference;
    QComboBox *cboDeliveryModeName;
    QLineEdit *txtAccountID;
    QLineEdit *txtAccountsGroupID;
    QLineEdit *txtTag;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;

    // 3 after F3 in the category list, 4 after F3 in the delivery-mode list; never reset.
    int PendingRefresh = 0;

private:
    void buildWindow();
    void wireWindow();
    void Form_Load();
    bool LoadAccountFields(const masters::AccountRecord &account);
    masters::AccountRecord SaveAccountFields() const;
    void ClearTextBoxes();
    void LockAccountEntry();
    void UnlockAccountEntry();
    void fillCategoryList();
    void fillDeliveryModeList();
    void fillSuggestionLists(bool withState);
    bool dateBoxEnter(QLineEdit *box);
    bool allowed(const char *action) const;
    // The right, with the error box when it cannot be read.
    bool mayDo(const char *action) const;
    // A name (and a side) before the customer is stored; says what is missing.
    bool readyToStore();
    // Shows the store's refusal of the GSTIN typed, the GST No. box taking the focus.
    void showStoreRefusal(const platform::Refusal &refusal);

    ui::EntryForm *m_form;
    bool m_focusAfterF3 = false;
};
