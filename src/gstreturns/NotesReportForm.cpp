/*
 * Adds the four note-type boxes to the frame's header and reads their ticks back as one value for
 * the searches and the rate check.
 */
#include "gstreturns/NotesReportForm.h"

#include "gstreturns/ReturnsWindowsSupport.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

namespace gstreturns {

NotesReportForm::NotesReportForm(QWidget *parent) : PeriodReportForm(parent)
{
    // The base constructor has already built the header, so its frame is reached through
    // lblHeader's parent.
    auto *header = lblHeader->parentWidget();
    auto box = [&](const char *name, const char *caption, int x, int y, bool ticked) {
        auto *b = new QCheckBox(QString::fromLatin1(caption), header);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y), px(1095), px(315));
        b->setChecked(ticked);
        b->setStyleSheet(QStringLiteral("color: white; font: bold 9.75pt 'Calibri';"));
        return b;
    };
    chkDrNote = box("chkDrNote", "Dr. Note", 7920, 120, true);
    chkCrNote = box("chkCrNote", "Cr. Note", 7920, 480, true);
    chkSaleRet = box("chkSaleRet", "Sale Ret.", 9240, 120, true);
    chkPrchRet = box("chkPrchRet", "Prch. Ret.", 9240, 480, false);
}

NoteTypes NotesReportForm::noteTypes() const
{
    // The values are passed by position: debit note, credit note, sale return, purchase return. A
    // new order here would swap the types silently.
    return {chkDrNote->isChecked(), chkCrNote->isChecked(), chkSaleRet->isChecked(),
            chkPrchRet->isChecked()};
}

} // namespace gstreturns
