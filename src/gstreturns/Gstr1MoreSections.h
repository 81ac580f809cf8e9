#pragma once

#include "gstreturns/SectionGrid.h"
#include "gstreturns/Sections.h"

#include <QStringList>

namespace db {
class Database;
}

// The GSTR-1 sections beyond the invoices and notes: the HSN summary, the documents issued,
// the note details and the advances of the notes-and-advances window, and the nil-rated
// supplies the complete workbook lists. Every value reaches SQL as a bound parameter.
namespace gstreturns {

// The unit quantity code of a unit name, compared exactly ("Kgs." gives "KGS-KILOGRAMS",
// "kgs." and any unknown name "UNT-UNITS").
QString GetUQC(const QString &unitName);

// One row per HSN code of the period's GST sale lines (sheet hsn): description, unit code,
// the number of lines summed, total value and the taxable and tax sums.
SectionGrid hsnSummary(db::Database &company, const Period &period);
// The same from sale lines grouped already; the descriptions are read from `company`.
SectionGrid hsnSummary(db::Database &company, const SaleLineGroups &groups);
// Template cells: every row whose total value is not 0, columns as listed.
QVector<QStringList> hsnCells(const QVector<GridRow> &rows);

// One row per kind of document issued in the period (sheet docs): nature, first and last
// number, count and cancelled.
SectionGrid documentsIssued(db::Database &company, const Period &period);
QVector<QStringList> documentsIssuedCells(const QVector<GridRow> &rows);

// Every tax line of the period's debit or credit notes, with the seven footer totals
// ("Total Bills Amount" counts a note once per run of its adjacent lines).
enum class NoteSection { Debit, Credit };
SectionResult noteDetails(db::Database &company, const Period &period, NoteSection section);

// The advance sections. Detail shapes list a row per tax line; state-wise shapes a row per
// place of supply and rate. Totals, in order:
//  advanceReceipts: advance received, IGST, CGST, SGST, additional tax, total tax;
//  advanceTaxPaid: IGST, CGST, SGST, additional tax, total tax;
//  advanceReceiptsByState: advance received, cess.
SectionResult advanceReceipts(db::Database &company, const Period &period);
SectionResult advanceTaxPaid(db::Database &company, const Period &period);
SectionResult advanceReceiptsByState(db::Database &company, const Period &period);
SectionGrid advanceTaxPaidByState(db::Database &company, const Period &period);
// Template cells of a state-wise grid: columns 0 to 3 of every row, or, with `skipZero`, of
// every row whose amount (column 2) is not 0.
QVector<QStringList> advanceCells(const QVector<GridRow> &rows, bool skipZero);

} // namespace gstreturns
