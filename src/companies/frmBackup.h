#pragma once

#include "companies/HuffmanCoder.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Copies one company database into a folder the user picks, named after the company with
// the date and time.
class frmBackup : public QWidget
{
    Q_OBJECT

public:
    explicit frmBackup(QWidget *parent = nullptr);

    // What the start screen hands over: the company's name, its data folder and number.
    void setCompany(const QString &name, const QString &folder, const QString &companyId);

    void cmdBrowse_Click();
    void cmdCreateBackup_Click();

    QLineEdit *txtCompanyName;
    QLineEdit *txtCompany;
    QLineEdit *txtCompanyID;
    QLineEdit *txtPath;
    QPushButton *cmdBrowse;
    QPushButton *cmdCreateBackup;
    QPushButton *Command1;
    QProgressBar *ProgressBar1;
    QLabel *Label3;
    companies::clsHuffman Huffman;

private:
    void Huffman_Progress(int Procent);
};
