#pragma once

#include "companies/CompanyCreation.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Refusal;
}

// Creates a company ("&Create Company"), or, after ModifyFields, edits the open company's
// own details ("&Save Company Info").
class frmCreateCompany : public QWidget
{
    Q_OBJECT

public:
    explicit frmCreateCompany(QWidget *parent = nullptr);

    // Turns the loaded window into the edit of the open company's details. Throws DbError,
    // or AlreadyReported when the company database cannot be opened. "My Info" calls it by
    // name.
    Q_INVOKABLE void ModifyFields();
    // The fields as the company row and financial year take them.
    companies::CompanyFields fields() const;

    void cmdAdd_Click();
    void cmdClose_Click();

    QLabel *lblHeader;
    QLabel *lblPath;
    QLineEdit *txtCompanyName;
    QLineEdit *txtAddress;
    QLineEdit *txtAddress2;
    QLineEdit *txtCity;
    QLineEdit *txtPinCode;
    QComboBox *cboCountry;
    QComboBox *cboState;
    QLineEdit *txtSubName;
    QComboBox *cboDistt;
    QLineEdit *txtMobile;
    QLineEdit *txtPhone;
    QLineEdit *txtEmail;
    QLineEdit *txtWebsite;
    QLineEdit *txtTechnicianName;
    QLineEdit *txtGSTNo;
    QLineEdit *txtITPAN;
    QDateEdit *dtpStartDate;
    QDateEdit *dtpEndDate;
    QLineEdit *txtInstalledBy;
    QLineEdit *txtInstalledByMobile;
    QGroupBox *fraSuperUser;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLabel *lblTip;
    QPushButton *cmdAdd;
    QPushButton *cmdClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void wireWindow();
    void Form_Load();
    void create();
    void saveDetails();
    // Shows the save's refusal of the GSTIN typed, its box taking the focus.
    void refuseGstin(const platform::Refusal &refusal);
    void startDateChanged();
    void showCharacterCount(QLineEdit *field);
    bool isDetailsMode() const;

    QString m_dataPath; // the stored data path
    int m_companyNumber = 0;
    QString m_area; // kept from the stored row in details mode
    QString m_defaultUser;
    QString m_defaultPassword;
    bool m_passwordMasked = false;
};
