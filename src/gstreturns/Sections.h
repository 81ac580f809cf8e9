#pragma once

#include "gstreturns/SaleLineGroups.h"
#include "gstreturns/SectionGrid.h"

#include <QStringList>

namespace db {
class Database;
}

// The GSTR-1 invoice and note sections: each lists the tax lines (VAT rows) of a period
// in the columns of its return sheet, and maps the listed rows to the cells of its
// template. Every value reaches SQL as a bound parameter.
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

// Credit and debit notes and returns to parties without a GST number (sheet cdnur).
SectionGrid notesToUnregistered(db::Database &company, const Period &period,
                                const NoteTypes &types);
// The same to parties with a GST number (sheet cdnr).
SectionGrid notesToRegistered(db::Database &company, const Period &period, const NoteTypes &types);
// Export sales (sheet exp).
SectionGrid exportInvoices(db::Database &company, const Period &period);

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
// All other sales to consumers, by place of supply and rates (sheet b2cs).
SectionResult b2cSmallSupplies(db::Database &company, const Period &period);
// The same from sale lines grouped already, for several sections of one period.
SectionResult b2bInvoices(const SaleLineGroups &groups);
SectionResult b2cLargeInvoices(const SaleLineGroups &groups);
SectionResult b2cSmallSupplies(const SaleLineGroups &groups);

// The totals line of a grid: for each numeric column the sum of its cells read as
// numbers, each rounded to the paisa first; 0 for the other columns.
QVector<qint64> columnTotals(const SectionGrid &grid);

// The template cells of listed rows, in the rows' order (a sort of the grid carries over).
// Rows with tag 0 are skipped where the section tags its rows.
enum class TemplateKind { Csv, Xlsx };
QVector<QStringList> notesToUnregisteredCells(db::Database &company, const QVector<GridRow> &rows);
QVector<QStringList> notesToRegisteredCells(db::Database &company, const QVector<GridRow> &rows);
QVector<QStringList> exportInvoiceCells(const QVector<GridRow> &rows);
QVector<QStringList> b2bCells(db::Database &company, const QVector<GridRow> &rows,
                              TemplateKind kind);
QVector<QStringList> b2cLargeCells(const QVector<GridRow> &rows);
QVector<QStringList> b2cSmallCells(const QVector<GridRow> &rows);

} // namespace gstreturns
