#pragma once

#include "gstreturns/SectionGrid.h"
#include "platform/db/Recordset.h"

namespace db {
class Database;
}

namespace gstreturns {

// A period's GST sale lines grouped as the b2b, b2cl and b2cs sections and the HSN summary
// list them, and its nil-rated sales as their section sums them, read in one pass over the
// lines. Each grouping is a recordset with the columns the section reads, one row per group in
// the section's order; the sums are exact (Null over no value, else the sum's plain text, as
// ExactSum gives it). A period of many lines is read in up to four runs of days side by side,
// each on its own connection; a small one on the caller's connection alone.
// Each supply is in one section: a sale of the export type is left out of b2cl, b2cs and the
// nil-rated sales (it is reported with the exports), and a nil-rated line (no tax at a rate of
// 0, or marked zero rated or exempt) is left out of b2b, b2cl and b2cs. A line of no bill is in
// no invoice. BillTotal is the bill's value as its tax invoice prints it: the Bill Amount it
// was saved with (storedBillAmounts), else the taxable value, taxes and cess of all its lines,
// nil-rated ones included. Place is the two digits of the
// place of supply the bill's tax decides (chargedPlace): the shop's state unless the bill
// charged integrated tax.
//   b2b:      EntryDate, VoucherID, IGSTPercentage, CGSTPercentage, SGSTPercentage,
//             AdditionalTaxPercentage, OT3, a..e (taxable, IGST, CGST, SGST, additional tax),
//             BillNo, BillDate, BillTotal, BuyerGSTIN, Place
//   b2cLarge: EntryDate, VoucherID, OT3, Rate, a..c (taxable, IGST, additional tax), BillNo,
//             BillTotal, Place
//   b2cSmall: State (the place's two digits), OT3, TaxableAmt, IGSTPercentage, IGSTAmount,
//             CGSTPercentage, CGSTAmount, SGSTPercentage, SGSTAmount,
//             AdditionalTaxPercentage, AdditionalTaxAmount
//   hsn:      HSNCode, n (the lines), a..e
//   hsnRates: HSNCode, Rate (the exported rate), n, a..e: the HSN summary's file rows
//   nilRated: ZeroTaxType ("Zero Rated" or "Exempt"), Region ("Central" when the document
//             charged integrated tax, else "Local"), InputTaxCredit, a (taxable): the nil-rated
//             and exempt sales of any tax system and, netted in, the notes and returns on such
//             supplies (credit notes and sale returns taken off), exports left out
// exportLines are the keys (rowid) of the period's sale lines of the export type, of any tax
// system, whatever the groupings asked, in no particular order.
struct SaleLineGroups
{
    enum Grouping {
        B2b = 1,
        B2cLarge = 2,
        B2cSmall = 4,
        Hsn = 8,
        HsnRates = 16,
        NilRated = 32,
        All = 63
    };
    db::Recordset b2b, b2cLarge, b2cSmall, hsn, hsnRates, nilRated;
    QVector<qint64> exportLines;
};

SaleLineGroups groupSaleLines(db::Database &company, const Period &period,
                              int groupings = SaleLineGroups::All);

} // namespace gstreturns
