#pragma once

#include "gstreturns/Sections.h"

// The GSTR-2 tables: purchase invoices, debit and credit notes with purchase returns, and
// imports. Each lists grouped or single tax lines of a period with the footer's totals.
// Every value reaches SQL as a bound parameter.
namespace gstreturns {

// The four class boxes of the purchase invoices; none ticked selects what all four do.
struct PurchaseInvoiceClasses
{
    bool b2bLocal = true;
    bool b2bInterstate = true;
    bool rcmItc = true;
    bool rcmNonItc = true;
    QStringList classes() const; // the OT12 classes selected
};

// The three type boxes of the notes; none ticked selects what all three do.
struct PurchaseNoteTypes
{
    bool debitNote = true;
    bool creditNote = true;
    bool purchaseReturn = true;
    QStringList transactionTypes() const;
};

QVector<GridColumn> gstr2InvoiceColumns();
QVector<GridColumn> gstr2NoteColumns();
QVector<GridColumn> gstr2ImportColumns();
QStringList gstr2InvoiceTotalCaptions(); // also the notes'
QStringList gstr2ImportTotalCaptions();

// Purchase invoices: a row per bill and group of lines with the same date, input tax
// credit, state, tax category and IGST %; the bill's value on its first row only. Reads the
// classes the last classification left.
SectionResult gstr2Invoices(db::Database &company, const Period &period,
                            const PurchaseInvoiceClasses &classes);
// Notes and purchase returns under GST, grouped the same way, led by the corrected
// invoice's number and date.
SectionResult gstr2Notes(db::Database &company, const Period &period,
                         const PurchaseNoteTypes &types);
// Import purchases: a row per tax line of a purchase of an import type.
SectionResult gstr2Imports(db::Database &company, const Period &period);

} // namespace gstreturns
