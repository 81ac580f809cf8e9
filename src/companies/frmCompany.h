#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A small edit of the open company's row (name, address lines, city, GST number) with
// two repairs: recounting the tags of the orders and dropping orphaned job rows. No
// command opens it; it is registered by name like every window.
class frmCompany : public QWidget
{
    Q_OBJECT

public:
    explicit frmCompany(QWidget *parent = nullptr);

    void cmdUpdate_Click();
    void cmdTags_Click();
    void Command1_Click();

    QLineEdit *txtCompanyName;
    QLineEdit *txtAddress;
    QLineEdit *txtAddress2;
    QLineEdit *txtCity;
    QLineEdit *txtGSTNo;
    QPushButton *cmdUpdate;
    QPushButton *cmdClose;
    QPushButton *cmdTags;
    QPushButton *Command1;

private:
    void buildWindow();
    void wireWindow();
    void Form_Load();
    void LoadCompanyFields();
    void ClearCompanyFields();
};
