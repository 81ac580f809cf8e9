/*
 * Lists the credit and debit notes to registered parties for the chosen period and note types, and
 * supplies the cdnr templates from that list. The template rows and the notes on numbers are
 * worked out from the grid's rows, so the grid has to be filled first.
 */
#include "gstreturns/frmGSTCDNR.h"

#include "data/Databases.h"
#include "gstreturns/Gstr1MoreSections.h"

#include <QLabel>

namespace gstreturns {

frmGSTCDNR::frmGSTCDNR(QWidget *parent) : NotesReportForm(parent)
{
    lblHeader->setText(QStringLiteral("List of Cr./Dr. Notes"));
    lblHeader->adjustSize();
    lblHeader1->setText(QStringLiteral("With Registered Parties"));
    lblHeader1->adjustSize();
}

void frmGSTCDNR::SetGrid_GSTRegister()
{
    showSection(notesToRegistered(data::CompanyDb(), period(), noteTypes()), true);
}

QString frmGSTCDNR::templateName(TemplateKind kind) const
{
    return kind == TemplateKind::Csv ? QStringLiteral("cdnr.csv") : QStringLiteral("cdnr.xlsx");
}

QVector<QStringList> frmGSTCDNR::templateCells(TemplateKind) const
{
    return notesToRegisteredCells(data::CompanyDb(), gridRows());
}

QString frmGSTCDNR::repeatedNumbersNote() const
{
    QStringList notes{repeatedNoteNumbersNote(repeatedNoteNumbers(gridRows(), 3)),
                      refusedGstinsNote(rowGstins(gridRows()))};
    // Either text may be empty; dropping those keeps a single note from gaining a blank gap before
    // or after it.
    notes.removeAll(QString());
    return notes.join(QStringLiteral("\n\n"));
}

} // namespace gstreturns
