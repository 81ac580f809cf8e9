#pragma once

#include "gstreturns/SaleLineGroups.h"
#include "gstreturns/SectionGrid.h"

#include <QStringList>

namespace db {
class Database;
}

// The GSTR-1 invoice and note sections: each lists the tax lines (VAT rows) of a period
// in the columns of its return sheet, and maps the listed rows to the cells of its
// template. A document's value is that of its own tax lines (taxable value, taxes and cess).
// Every value reaches SQL as a bound parameter.
namespace gstreturns {

// The note types a notes section lists; with none ticked, debit and credit notes and sale
// returns.
struct NoteTypes
{
    bool debitNote = true;
    bool creditNote = true;
    bool saleReturn = true;
    bool purchaseReturn = false;
    QStringList transactionTypes() const;
};

// The three sections below list a row per tax line and give their own totals line: a
// document's value once and the amounts, as the section's file holds them; no total of rates.
//
// Credit and debit notes and returns to parties without a GST number (sheet cdnur).
SectionGrid notesToUnregistered(db::Database &company, const Period &period,
                                const NoteTypes &types);
// The same to parties with a GST number (sheet cdnr).
SectionGrid notesToRegistered(db::Database &company, const Period &period, const NoteTypes &types);
// Export sales (sheet exp), with a hidden last column of cess for the files.
SectionGrid exportInvoices(db::Database &company, const Period &period);
// The same for the export lines a pass over the period's sale lines found.
SectionGrid exportInvoices(db::Database &company, const Period &period,
                           const SaleLineGroups &groups);

// The grid columns of the three invoice sections, for a grid laid out before any query.
QVector<GridColumn> b2bColumns();
QVector<GridColumn> b2cLargeColumns();
QVector<GridColumn> b2cSmallColumns();
// The captions of their totals boxes, left to right.
QStringList b2bTotalCaptions();
QStringList b2cLargeTotalCaptions();
QStringList b2cSmallTotalCaptions();

struct SectionResult
{
    SectionGrid grid;
    QVector<TotalBox> totals;
};
// Sale bills to registered buyers: a row per bill and set of rates (sheet b2b).
SectionResult b2bInvoices(db::Database &company, const Period &period);
// Interstate sale bills over 250000 to consumers (sheet b2cl).
SectionResult b2cLargeInvoices(db::Database &company, const Period &period);
// All other sales to consumers, by place of supply, operator and rates (sheet b2cs), with the
// notes to unregistered parties in the shop's own state netted in (credit notes and sale
// returns taken off), as the file holds them.
SectionResult b2cSmallSupplies(db::Database &company, const Period &period);
// The same from sale lines grouped already, for several sections of one period.
SectionResult b2bInvoices(const SaleLineGroups &groups);
SectionResult b2cLargeInvoices(const SaleLineGroups &groups);
// b2cs nets in the notes to unregistered parties in the shop's own state, as its file does.
SectionResult b2cSmallSupplies(db::Database &company, const Period &period,
                               const SaleLineGroups &groups);

// The rows of a section's files (its CSV file, its workbook sheet) from the listed rows, in
// the rows' order (a sort of the grid carries over), as the government's offline tool takes
// them: one row per document and rate with the amounts summed, the place of supply never
// empty, the tool's texts. Rows with tag 0 are skipped.
enum class TemplateKind { Csv, Xlsx };
// cdnur: notes to unregistered parties in the shop's own state are left out (they go to
// b2cs); a note on an export has no place of supply.
QVector<QStringList> notesToUnregisteredCells(db::Database &company, const QVector<GridRow> &rows);
// cdnr: only rows whose taxable value is above 0.
QVector<QStringList> notesToRegisteredCells(db::Database &company, const QVector<GridRow> &rows);
QVector<QStringList> exportInvoiceCells(const QVector<GridRow> &rows);
QVector<QStringList> b2bCells(db::Database &company, const QVector<GridRow> &rows,
                              TemplateKind kind);
QVector<QStringList> b2cLargeCells(db::Database &company, const QVector<GridRow> &rows);
// b2cs: one row per place of supply, rate and e-commerce operator of the period's small
// consumer sales, with the notes to unregistered parties in the shop's own state (credit
// notes and sale returns as negative amounts); a row whose taxable value is 0 is left out.
QVector<QStringList> b2cSmallCells(db::Database &company, const Period &period);
QVector<QStringList> b2cSmallCells(db::Database &company, const Period &period,
                                   const SaleLineGroups &groups);

} // namespace gstreturns
