#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class Recordset;
}
namespace ui {
class EntryForm;
}

// The jobs (washing, pressing, dry cleaning ...) with their GST rates and HSN/SAC code.
class frmJob : public QWidget
{
    Q_OBJECT
public:
    explicit frmJob(QWidget *parent = nullptr);
    ~frmJob() override;

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void lv1_DblClick();

    QFrame *fraInformation;
    QLineEdit *txtJobName;
    QLineEdit *txtJobShortName;
    QLineEdit *txtHSNCode;
    QLineEdit *txtSGSTPercentage;
    QLineEdit *txtCGSTPercentage;
    QLineEdit *txtIGSTPercentage;
    QLineEdit *txtAdditionalTaxPercentage;
    QCheckBox *chkPrintJobName;
    QLineEdit *txtJobID;
    QTreeWidget *lv1;
    QPushButton *cmdAdd;
    QPushButton *cmdUpdate;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;

private:
    void FillJobList();
    void LoadJobFields(const db::Recordset &row);
    void ClearTextBoxes();
    void ResetFieldColours();

    ui::EntryForm *m_form;
};
