#pragma once

#include <QStringList>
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
    QStringList positionsOffered();
    bool FillPositionList();
    // The position of that name chosen in the list, letter case aside; none when not listed.
    void choosePosition(const QString &position);
    // The list read again, keeping the position chosen while it is still there.
    void readPositionsAgain();
    // False, having asked the clerk to choose one, when no position is chosen.
    bool positionChosen();
    void afterRefusal();
    void toIdle();
    bool allowed(const QString &action);

    int m_newEntry = 0;    // 1 while a new user is entered
    qint64 m_openedId = 0; // the user Search opened
    QString m_openedName;  // that user's name when opened
};
