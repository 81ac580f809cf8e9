#pragma once

#include "platform/db/Recordset.h"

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

// The company's settings: every control shows one column of the settings row and Update
// stores them all back into it.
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
    enum class Kind {
        YesNoCheck,    // "Y" / "N"
        OneZeroCheck,  // 1 / 0
        InvertedCheck, // ticked 0, unticked 1
        PositionList,  // the chosen item's position
        TextList,      // the chosen item's text; no match leaves none chosen
        FirstTextList, // the chosen item's text; no match chooses the first
        MappedList,    // the chosen item's position as text; none chosen writes nothing
        NumberBox,     // the leading number of the text
        TextBox,       // the text as typed
    };
    struct Binding
    {
        QString column;
        Kind kind;
        QWidget *control;
    };

    void buildWindow();
    void bindColumns();
    void Form_Load();
    void LoadOptions(const db::Recordset &row);
    QList<QPair<QString, QVariant>> SaveOptions() const;
    void loadControl(const Binding &b, const QVariant &value);
    bool storeControl(const Binding &b, QVariant &value) const;

    QList<Binding> m_bindings; // in the order the load reads them
};
