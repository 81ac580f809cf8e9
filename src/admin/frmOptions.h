#pragma once

#include "data/ShopOptions.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The company's settings: every control shows one of the shop's options and Update stores
// them all back.
class frmOptions : public QWidget
{
    Q_OBJECT

public:
    explicit frmOptions(QWidget *parent = nullptr);

    // Left group.
    QLineEdit *txtON1;
    QComboBox *cboDefaultSearch;
    QLineEdit *txtBillFooter2;
    QLineEdit *txtServiceTaxPercentage;
    QComboBox *cboBillFooter3;
    QCheckBox *chkPrint;
    QCheckBox *chkShowJobs;
    QCheckBox *chkManually;
    QCheckBox *chkSundayOff;
    QComboBox *cboCreateCustomer;
    QComboBox *cboJobNamePrint;
    QComboBox *cboPrintSettings;
    QCheckBox *chkPersonalAccounts;
    QComboBox *cboReceipt;
    QCheckBox *chkQuickDelivery;
    QCheckBox *chkGSTEnabled;
    QCheckBox *chkDiscountBeforeTax;
    QCheckBox *chkInclusive;
    QCheckBox *chkReset;
    QDateEdit *dtpDate;

    // Right column.
    QPushButton *cmdUpdate;
    QPushButton *cmdClose;
    QLabel *lblHowToConfigure;
    QPlainTextEdit *txtSMSAPI;
    QPlainTextEdit *txtPart2;
    QPlainTextEdit *txtPart3;
    QCheckBox *chkSendOwner;
    QPlainTextEdit *txtOwnerMobileNo;
    QComboBox *cboSearch;
    QCheckBox *chkJobDetails;
    QCheckBox *chkSkip;

    // The hidden group: never shown, it carries its columns through Update.
    QGroupBox *fraHidden;
    QLineEdit *txtAllowRestrictedEntries;
    QLineEdit *txtMaintainBillingDetails;
    QLineEdit *txtAskForBillPrinting;
    QLineEdit *txtPrintCompanyName;
    QLineEdit *txtPartyLastPrice;
    QComboBox *cboItemValuationPrice;
    QComboBox *cboClosingStockValuation;
    QComboBox *cboPrintWhat;
    QLineEdit *txtBillFooter4;
    QLineEdit *txtOT6, *txtOT7, *txtOT8, *txtOT9;
    QCheckBox *chkOT11, *chkOT12, *chkOT13, *chkOT14;

    // The SMS help panel.
    QFrame *fraSMS;
    QLabel *lblGotIt;
    QLabel *lblCloseHelp;

    void cmdUpdate_Click();
    void cmdClose_Click();

private:
    void buildWindow();
    void Form_Load();
    void LoadOptions(const data::ShopOptions &options);
    data::ShopOptions SaveOptions() const;
    static void showMultiLine(QPlainTextEdit *box, const QString &text);
    static QString multiLineText(const QPlainTextEdit *box);

    data::ShopOptions m_options; // as read; Update writes it back with the controls' values
};
