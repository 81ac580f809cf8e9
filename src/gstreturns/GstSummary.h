#pragma once

#include "gstreturns/SectionGrid.h"

#include <array>

namespace db {
class Database;
}

// The GST summary: input GST of purchases less purchase returns and output GST of sales
// less sale returns, by region and rate, with the taxable, non-taxable and total rows of
// each side, and the footer that sets the output tax against the input tax. Amounts are
// read rounded to the paisa (a half to the even digit) before they are added up.
namespace gstreturns {

struct GstSummary
{
    // The grid's rows as their cells; a heading or a blank row is a row of one cell.
    QVector<QStringList> rows;
    // The texts of the footer boxes txtV1 to txtV6 ("#,##0.00"); of the last two only the
    // one that applies is filled, the other is empty.
    std::array<QString, 6> footer;
};

// The grid's thirteen columns.
QVector<GridColumn> gstSummaryColumns();
// The captions of the six footer boxes.
QStringList gstSummaryFooterCaptions();

// Local lines by SGST and CGST rate pair, interstate lines by IGST rate, on both sides.
GstSummary buildGstSummary(db::Database &company, const Period &period);
// Local lines alone, without cess: the cess cells stay empty so that every value stands
// under its heading. The footer shows the two sides' local totals the same way.
GstSummary buildLocalGstSummary(db::Database &company, const Period &period);

} // namespace gstreturns
