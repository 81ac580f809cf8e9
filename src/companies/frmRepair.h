#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// Lists the logs an opening set aside beside a company's file (the company last opened, or
// the one chosen on the start screen) with when each was set aside, and brings the chosen one
// back into the company.
class frmRepair : public QWidget
{
    Q_OBJECT

public:
    enum Column { ColKeptLog, ColSetAside, ColSize, ColFile };

    explicit frmRepair(QWidget *parent = nullptr);

    // What the start screen hands over: the company's name and its data folder.
    void setCompany(const QString &name, const QString &folder);

    void cmdRepair_Click();

    QLineEdit *txtCompanyName;
    QLineEdit *txtCompany;
    QTreeWidget *LV1;
    QPushButton *cmdRepair;
    QPushButton *Command1;

private:
    void Form_Load();
    QString companyFile() const;
};
