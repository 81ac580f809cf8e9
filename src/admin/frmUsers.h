#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// The users who may sign in: created, opened by name, changed and deleted here.
class frmUsers : public QWidget
{
    Q_OBJECT

public:
    explicit frmUsers(QWidget *parent = nullptr);

    QFrame *fraUser;
    QLineEdit *txtUserName;
    QComboBox *cboPosition;
    QLineEdit *txtPassword;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QLineEdit *txtUserID;

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void escapePressed();

private:
    void buildWindow();
    void Form_Load();
    void ClearUserFields();
    bool FillPositionList();
    void toIdle();
    bool allowed(const QString &action);

    int m_newEntry = 0;    // 1 while a new user is entered
    qint64 m_openedId = 0; // the user Search opened
    QString m_openedName;  // that user's name when opened
};
