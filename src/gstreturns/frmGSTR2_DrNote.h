#pragma once

#include "gstreturns/Gstr2ReportForm.h"

class QCheckBox;

namespace gstreturns {

// GSTR-2 debit notes, credit notes and purchase returns, with the invoice each corrects.
class frmGSTR2_DrNote : public Gstr2ReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR2_DrNote(QWidget *parent = nullptr);

    PurchaseNoteTypes noteTypes() const;

    QCheckBox *chkDrNote = nullptr;
    QCheckBox *chkCrNote = nullptr;
    QCheckBox *chkPurchaseReturn = nullptr;

protected:
    QVector<GridColumn> columns() const override { return gstr2NoteColumns(); }
    QStringList totalCaptions() const override { return gstr2InvoiceTotalCaptions(); }
    SectionResult query() override;
};

} // namespace gstreturns
