#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Shows and changes the data path, the root of the company folders.
class frmChangeDatabasePath : public QWidget
{
    Q_OBJECT

public:
    explicit frmChangeDatabasePath(QWidget *parent = nullptr);

    void cmdChange_Click();
    void cmdSave_Click();

    QLabel *Label11;
    QLineEdit *txtPath;
    QPushButton *cmdChange;
    QPushButton *cmdSave;
    QPushButton *cmdClose;
};
