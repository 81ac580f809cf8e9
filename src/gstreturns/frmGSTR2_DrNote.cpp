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
    auto box = [&](const char *name, const char *caption, int x, int y) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), header);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y), px(1250), px(315));
        b->setChecked(true);
        b->setStyleSheet(QStringLiteral("color: white; font: bold 9.75pt 'Calibri';"));
        return b;
    };
    chkDrNote = box("chkDrNote", "Dr. Notes", 7920, 120);
    chkCrNote = box("chkCrNote", "Cr. Notes", 7920, 480);
    chkPurchaseReturn = box("chkPurchaseReturn", "Purchase Ret.", 9180, 120);
    open();
}

PurchaseNoteTypes frmGSTR2_DrNote::noteTypes() const
{
    return {chkDrNote->isChecked(), chkCrNote->isChecked(), chkPurchaseReturn->isChecked()};
}

SectionResult frmGSTR2_DrNote::query()
{
    return gstr2Notes(data::CompanyDb(), period(), noteTypes());
}

} // namespace gstreturns
