#pragma once

#include "companies/HuffmanCoder.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Turns a backup file into a new company under the data path.
class frmRestore : public QWidget
{
    Q_OBJECT

public:
    explicit frmRestore(QWidget *parent = nullptr);

    void cmdAdd_Click();
    void cmdRestore_Click();

    QPushButton *cmdAdd;
    QLabel *Label1_1; // the chosen backup file
    QPushButton *cmdRestore;
    QPushButton *cmdExit;
    QProgressBar *ProgressBar1;
    QLabel *Label3;
    QLineEdit *txtPath;      // the data path root, hidden
    QLineEdit *txtCompanyID; // the number of the company being restored, hidden
    companies::clsHuffman Huffman;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Huffman_Progress(int Procent);
    bool m_busy = false;
};
