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
// The rows of the hsn files: one per HSN, unit code and rate (periods from May 2021) or per
// HSN, description and unit code (periods before), with the HSN's digits, one description
// per HSN in the tool's characters, and the amounts summed; a row of total value 0 is left
// out. A code without digits (a Null one) is written empty, as the grid shows it; with
// `withoutCode`, the number of the period's lines without a code is put there, with
// `otherLength` that of the lines whose code's digits are not 4, 6 or 8 (written as they are).
// `groups` needs the hsnRates grouping.
QVector<QStringList> hsnCells(db::Database &company, const Period &period,
                              qint64 *withoutCode = nullptr, qint64 *otherLength = nullptr);
QVector<QStringList> hsnCells(db::Database &company, const Period &period,
                              const SaleLineGroups &groups, qint64 *withoutCode = nullptr,
                              qint64 *otherLength = nullptr);
// What a finished export that wrote the hsn rows adds to its message: how many lines of the
// period have no HSN code (empty when all have one).
QString linesWithoutHsnCodeNote(qint64 lines);
// The same of the lines whose HSN code is not 4, 6 or 8 digits (empty when there are none).
QString linesWithOtherHsnLengthNote(qint64 lines);

// The tax lines of the period of these transaction types (what GSTR-1 files with a rate:
// "Sale", the notes, "Advance Receipt"; none given: all of them) at each filed rate (IGST %,
// else CGST % + SGST %) the offline tool refuses (data::gstRateTaken()), in the order of the
// rates.
struct RefusedRateLines
{
    double rate = 0;
    qint64 lines = 0;
};
QVector<RefusedRateLines> linesAtRefusedRates(db::Database &company, const Period &period,
                                              const QStringList &types = {});
// What a search or an export of such a period says: each rate with its lines, and the rates
// the tool takes; empty when there are none.
QString linesAtRefusedRatesNote(const QVector<RefusedRateLines> &rates);

// One row per kind of document and run of its numbers issued in the period (sheet docs):
// nature, first and last number, count and cancelled. A run of GST bill numbers is split at a
// number a bill of another period carries (of the same financial year and the same side of
// the day the options start the numbers again): it was issued there, not cancelled here.
SectionGrid documentsIssued(db::Database &company, const Period &period);
QVector<QStringList> documentsIssuedCells(const QVector<GridRow> &rows);

// The invoice numbers that more than one sale bill of the period carries, as the files write
// them (special characters removed), in numerical order. The offline tool keeps one invoice
// of a number and refuses or drops the others.
QStringList repeatedInvoiceNumbers(db::Database &company, const Period &period);
// What a search or an export of such a period says: which numbers repeat (runs of consecutive
// numbers as "1-23"); empty when none does.
QString repeatedInvoiceNumbersNote(const QStringList &numbers);
// The note numbers that more than one note of a listed note section carries (the cells of
// `numberColumn`; a note's later rows may leave it empty), in numerical order: note numbers,
// like invoice numbers, must not repeat.
QStringList repeatedNoteNumbers(const QVector<GridRow> &rows, int numberColumn);
// What a search or an export of such a period says; empty when no number repeats.
QString repeatedNoteNumbersNote(const QStringList &numbers);

// The GSTINs of a section's rows (b2b, cdnr) as the first cell of each row of a document (a
// row of tag 0 is none).
QStringList rowGstins(const QVector<GridRow> &rows);
// What a search or an export of the b2b or cdnr rows of these GSTINs (one per row) says of
// those the offline tool refuses (data::gstinFault(), as the files write them:
// data::gstinAsFiled()): how many rows carry one, and why each is not a GSTIN; empty when every
// one is.
QString refusedGstinsNote(const QStringList &gstins);

// Every tax line of the period's debit or credit notes, with the seven footer totals. The
// "Difference Value" of a line is its note's value (the taxable value, taxes and cess of the
// note's lines); "Total Bills Amount" counts a note once per run of its adjacent lines.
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
// The rows of the at and atadj files: one per place of supply and rate, the place never
// empty, the amount never 0 and the cess written as 0 when there is none.
enum class AdvanceSection { Received, TaxPaid };
QVector<QStringList> advanceCells(db::Database &company, const Period &period,
                                  AdvanceSection section);

} // namespace gstreturns
