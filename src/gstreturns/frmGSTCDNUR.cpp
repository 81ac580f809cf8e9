/*
 * Lists the credit and debit notes to unregistered parties for the chosen period and note types,
 * and supplies the cdnur templates from the rows in the grid.
 */
#include "gstreturns/frmGSTCDNUR.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1MoreSections.h"

#include <QLabel>

namespace gstreturns {

frmGSTCDNUR::frmGSTCDNUR(QWidget *parent) : NotesReportForm(parent)
{
    lblHeader->setText(QStringLiteral("List of Cr./Dr. Notes"));
    lblHeader->adjustSize();
    lblHeader1->setText(QStringLiteral("With Unregistered Parties"));
    lblHeader1->adjustSize();
}

void frmGSTCDNUR::SetGrid_GSTRegister()
{
    showSection(notesToUnregistered(data::CompanyDb(), period(), noteTypes()), true);
}

QString frmGSTCDNUR::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("cdnur.csv") : QStringLiteral("cdnur.xlsx");
}

QVector<QStringList> frmGSTCDNUR::templateCells(TemplateKind) const
{
    // The kind is ignored: the CSV and the workbook get the same cells, and only templateName
    // tells them apart.
    return notesToUnregisteredCells(data::CompanyDb(), gridRows());
}

QString frmGSTCDNUR::repeatedNumbersNote() const
{
    return repeatedNoteNumbersNote(repeatedNoteNumbers(gridRows(), 1));
}

} // namespace gstreturns
