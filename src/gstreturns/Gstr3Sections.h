#pragma once

#include "gstreturns/SaleLineGroups.h"
#include "gstreturns/SectionGrid.h"

#include <QString>

#include <optional>

namespace db {
class Database;
}

// The GSTR-3 sections: each sums the period's documents or tax lines of one part of the
// return into a few fixed rows or one row per rate (and state), followed by the empty rows
// the window shows under them. Every value reaches SQL as a bound parameter; a period is
// [from, to + 1 day) on EntryDate, so a line stored with a time of day still counts.
namespace gstreturns {

// The section captions the GSTR-3 window is opened with (its lblHeader1).
namespace gstr3 {
inline constexpr const char *NilRated = "Nil Rated, Exempted and Non-GST Outward Supplies";
inline constexpr const char *ItemWise = "Complete GSTR-1 B2B, B2CL, B2CS";
} // namespace gstr3

struct Gstr3Section
{
    SectionGrid grid;
    bool gstr1 = false; // the window's title reads "GSTR-1" after it
};

// The section of a caption (compared exactly), or nothing for a caption no section has.
std::optional<Gstr3Section> gstr3Section(db::Database &company, const QString &caption,
                                         const Period &period);

// Sale documents' totals: gross, export, exempted, nil rated, non-GST and net taxable, each
// document at its value (the taxable value, taxes and cess of its tax lines).
SectionGrid turnoverDetails(db::Database &company, const Period &period);
// Export sale lines, goods and services, without and with tax.
SectionGrid exportSales(db::Database &company, const Period &period);
// All sale lines, goods and services.
SectionGrid taxLiabilityOnSale(db::Database &company, const Period &period);
// Interstate and intrastate sales to registered buyers and to consumers, and purchases
// from registered suppliers, by rate (and state); the caption says which.
std::optional<SectionGrid> supplySection(db::Database &company, const QString &caption,
                                         const Period &period);
SectionGrid imports(db::Database &company, const Period &period);
SectionGrid totalInputTaxCredit(db::Database &company, const Period &period);
SectionGrid itcLedger(db::Database &company, const Period &period);
// Purchase tax by combination of the three rates.
SectionGrid itcReceived(db::Database &company, const Period &period);
// Zero-rated and exempt sales by region and kind of buyer: four rows in a fixed order
// (other readers take the cells by position), amount cells empty where nothing matched.
// Exports are left out: they are reported with the exports.
SectionGrid nilRatedSupplies(db::Database &company, const Period &period);
// The same from sale lines grouped already (the nilRated grouping).
SectionGrid nilRatedSupplies(const SaleLineGroups &groups);
// Every GST sale item line in the layout of the complete GSTR-1.
SectionGrid itemWiseInvoices(db::Database &company, const Period &period);

// The nil-rated (exemp) files' rows from the grid's rows: one per kind of supply, under the
// tool's own description, with 0 for an empty amount (the filler rows are left out).
QVector<QStringList> nilRatedCells(const QVector<GridRow> &rows);

} // namespace gstreturns
