#pragma once

#include "masters/MasterEntryWindow.h"

class QCheckBox;

// The jobs (washing, pressing, dry cleaning ...) with their GST rates and HSN/SAC code.
class frmJob : public masters::MasterEntryWindow
{
    Q_OBJECT
public:
    explicit frmJob(QWidget *parent = nullptr);

    void lv1_DblClick() { openListRow(); }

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

private:
    void FillJobList();
    void LoadJobFields(const db::Recordset &row);
    void ClearTextBoxes() override;

    void FillList() override { FillJobList(); }
    db::Recordset readRow(qint64 key) override;
    void LoadFields(const db::Recordset &row) override { LoadJobFields(row); }
    QString rowName(const db::Recordset &row) const override;
    qint64 addRow() override;
    void updateRow() override;
    QString useMessage(qint64 key) override;
    void deleteRow(qint64 key) override;
};
