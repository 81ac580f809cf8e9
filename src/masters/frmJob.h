#pragma once

#include "masters/JobStore.h"
#include "masters/MasterEntryWindow.h"

#include <utility>
#include <vector>

class QCheckBox;

// The jobs (washing, pressing, dry cleaning ...) with their GST rates and HSN/SAC code.
class frmJob : public masters::MasterEntryWindow
{
    Q_OBJECT
public:
    explicit frmJob(QWidget *parent = nullptr);

    void lv1_DblClick() { openListRow(); }

    // The four tax percentage boxes with the job's rate each one fills, and a box's caption.
    std::vector<std::pair<QLineEdit *, double masters::JobRecord::*>> rateBoxes() const;
    QString captionOf(const QLineEdit *box) const;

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
    bool fieldsAccepted() override;
    qint64 addRow() override;
    void updateRow() override;
    QString useMessage(qint64 key) override;
    void deleteRow(qint64 key) override;
};
