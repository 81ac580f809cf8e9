#pragma once

#include "gstreturns/SectionGrid.h"
#include "printing/StagingTables.h"

namespace db {
class Database;
}

// The GSTR-3B summary return: its four tables from the period's tax lines, and the staging
// rows of its print. Every value reaches SQL as a bound parameter; a period is
// [from, to + 1 day) on EntryDate.
namespace gstreturns {

struct Gstr3BReturn
{
    SectionGrid outward;      // 3.1, amounts as "0.00" texts (empty where nothing was summed)
    SectionGrid interState;   // 3.2, by state code
    SectionGrid eligibleItc;  // 4, plain number texts
    SectionGrid exemptInward; // 5, plain number texts
};

// The four tables for the period. 3.1: five rows, each outward supply in one of them: (a)
// the taxed supplies, (b) the exports with or without tax, (c) the nil-rated and exempt
// supplies, each with the notes and returns on its supplies netted in; then the inward
// supplies liable to reverse charge and the non-GST supplies. 4: the thirteen rows of eligible
// credit; an import counts in its own row only, not again in "All Other ITC"; net credit is
// the sum of the available rows. 5: tax-free purchases, interstate and intrastate.
Gstr3BReturn gstr3b(db::Database &company, const Period &period);
// 3.2 alone: the taxed supplies of bills that charged integrated tax to unregistered persons
// and to composition dealers, by place of supply (the buyer's state), and the UIN holders'
// row. The cess (additional tax) is counted in the integrated tax; a Null sum of either counts
// as 0.
SectionGrid gstr3bInterStateSupplies(db::Database &company, const Period &period);

// The rows of the print's staging table ("Printing" of the company list): one per row of
// table 3.1 with its cells in T1 to T6, the other tables' columns as texts of one line per
// row (each line ended by a carriage return) in m1 to m4, m6 to m10 and m11 to m13, and the
// company's heading in c1 to C10 on every row. `shown` is what the window's grids hold.
QList<printing::StagingRow> gstr3bStagingRows(db::Database &company, const Gstr3BReturn &shown);

} // namespace gstreturns
