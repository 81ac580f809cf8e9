#pragma once

#include "gstreturns/PeriodReportForm.h"

class QCheckBox;

namespace gstreturns {

// The frame of the two note sections: four note-type boxes in the header ("Dr. Note",
// "Cr. Note" and "Sale Ret." ticked, "Prch. Ret." not) and the one-step grid builder.
class NotesReportForm : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit NotesReportForm(QWidget *parent = nullptr);

    NoteTypes noteTypes() const;
    Q_INVOKABLE void DoSearch() override { SetGrid_GSTRegister(); }
    // Lays the grid out and fills it for the pickers' period and the ticked note types.
    Q_INVOKABLE virtual void SetGrid_GSTRegister() = 0;

    QCheckBox *chkDrNote = nullptr;
    QCheckBox *chkCrNote = nullptr;
    QCheckBox *chkSaleRet = nullptr;
    QCheckBox *chkPrchRet = nullptr;

protected:
    bool preparesReturn() const override { return true; }
    QStringList ratedLineTypes() const override { return noteTypes().transactionTypes(); }
};

} // namespace gstreturns
