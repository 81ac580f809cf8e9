#pragma once

#include "shell/WebForms.h"

#include <QList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace shell {

// The day's rolling backup of the company just signed in to, in the application's "Backup"
// folder (see companies::takeDailyBackup), taken beside the work: the sign-in goes on at once.
// The status line tells how it went; a failure shows the shared error box, and a company
// file found damaged a box that names the last sound copy, each at the next moment the clerk
// is not typing.
void takeLoginBackup(const QString &companyName, const QString &dataFolder);

// The login window: signs a user in to the company the start screen has just opened,
// records the sign-in, writes the main window's caption and builds its ribbon. Beside the
// sign-in it carries an information area with tutorial tabs and two web forms, which sits
// in a container that is never shown; its preparation still runs at every opening.
class frmLogin : public QWidget
{
    Q_OBJECT

public:
    explicit frmLogin(QWidget *parent = nullptr);

    void cmdLogin_Click();
    void cmdCancel_Click();
    // The information area.
    void GetLabel();
    void selectTab(int index);
    int selectedTab() const { return m_selectedTab; }
    void cmdPostFree_Click();
    void cmdFriends_Click();
    void openWebsite();
    // The web forms.
    void PostJobRequirement();
    void PostLeads();

    // Sign-in.
    QLineEdit *txtUserName, *txtPassword;
    QPushButton *cmdLogin, *cmdCancel;
    QLabel *Label1, *Image1, *lblH1, *lblH2;
    // Information area.
    QFrame *fraInformation; // the container nothing shows
    QFrame *fraOur, *fraSocial, *fraJob, *fraFriends;
    QList<QToolButton *> cmdFree; // tabs 0 to 7
    QList<QFrame *> galleries;    // fraGST ... fraAdvanced, by tab index
    QList<QLabel *> pictures;     // 0 to 99
    QToolButton *cmdPostFree, *cmdFriends;
    QLabel *lblOperator, *lblCustomers, *lblClose, *lblClose1, *lblWebsite, *lblLearn;
    // Job requirement panel.
    QComboBox *cboJobProfile, *cboQualification;
    QRadioButton *optFullTime, *optPartTime, *optMale, *optFemale, *optAnyOne;
    QLineEdit *txtSpecificQualification;
    QPlainTextEdit *txtJobDescription;
    QToolButton *cmdSubmit;
    // Leads panel.
    QLineEdit *txtBusinessName, *txtAddress, *txtCity, *txtState, *txtContactPerson, *txtContactNo,
        *txtEmail, *txtNatureofBusiness;
    QToolButton *cmdSubmit1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSignIn();
    QFrame *buildInformationArea();
    QFrame *buildJobPanel(QWidget *parent);
    QFrame *buildLeadsPanel(QWidget *parent);
    void prepareInformationArea();
    void showHelpline();
    // Sends a web form with the installation's fields; tells the user how it went.
    bool sendForm(const std::function<FormFields(const FormFields &)> &fields,
                  const QString &success, const QString &failure);

    int m_selectedTab = -1;
    QButtonGroup *m_timings, *m_gender;
};

} // namespace shell
