#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The numbering scheme of each voucher kind; changing it renumbers the saved documents.
class frmVoucherNumbering : public QWidget
{
    Q_OBJECT

public:
    explicit frmVoucherNumbering(QWidget *parent = nullptr);

    QListWidget *lstVoucherType;
    QLineEdit *txtVoucherNumbering;
    QComboBox *cboVoucherNumbering;
    QPushButton *cmdChange;
    QPushButton *cmdOK;
    QPushButton *cmdClose;

    void lstVoucherType_Click();
    void cmdChange_Click();
    void cmdOK_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();

    QString m_kind; // the kind chosen in the list, empty until one is chosen
    bool m_pressOnChosen = false; // the last press in the list was on the chosen kind
};
