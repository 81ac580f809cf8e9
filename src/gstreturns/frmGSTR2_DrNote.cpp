/*
 * Lists debit notes, credit notes and purchase returns, filtered by three check boxes in the
 * header. A search reads the boxes at that moment, so a changed tick takes effect with the next
 * query.
 */
#include "gstreturns/frmGSTR2_DrNote.h"

#include "data/Databases.h"
#include "gstreturns/ReturnsWindowsSupport.h"

#include <QCheckBox>
#include <QLabel>

namespace gstreturns {

frmGSTR2_DrNote::frmGSTR2_DrNote(QWidget *parent)
    : Gstr2ReportForm(QStringLiteral("GSTR-2 (6)"),
                      QStringLiteral("Details of Dr. Notes/Cr. Notes/ Returns"), "Label1",
                      QStringLiteral("gstr2"), parent)
{
    auto *header = lblHeader->parentWidget();
    auto box = [header](const char *name, const char *caption) {
        return headerBox(header, name, caption);
    };
    chkDrNote = box("chkDrNote", "Dr. Notes");
    chkCrNote = box("chkCrNote", "Cr. Notes");
    chkPurchaseReturn = box("chkPurchaseReturn", "Purchase Ret.");
    // Each inner list is one column, so the purchase return box stands alone in the second.
    layOutBoxColumns({{chkDrNote, chkCrNote}, {chkPurchaseReturn}}, px(7800));
    open();
}

PurchaseNoteTypes frmGSTR2_DrNote::noteTypes() const
{
    // Matched by position with the fields of PurchaseNoteTypes.
    return {chkDrNote->isChecked(), chkCrNote->isChecked(), chkPurchaseReturn->isChecked()};
}

SectionResult frmGSTR2_DrNote::query()
{
    return gstr2Notes(data::CompanyDb(), period(), noteTypes());
}

} // namespace gstreturns
