#pragma once

#include "gstreturns/SectionGrid.h"
#include "platform/db/Database.h"

#include <array>

// The GST registers of sales and purchases (a row per bill, or per day) and the self-audit
// lists, all selected by the return classes that ClassifyVatRows stamps on the tax lines.
// Every value reaches SQL as a bound parameter.
namespace gstreturns {

enum class ReturnSide { Sale, Purchase };

// The six class boxes of a register or self-audit window, in their order on the window.
// Sale: B2B Local, B2B Interstate, B2C (L), B2C (S) Local, B2C (S) Interstate, Adv. Paid.
// Purchase: B2B Local, B2B Interstate, B2C Local, B2C Interstate, URD Local, URD Interstate.
struct ClassBoxes
{
    ReturnSide side = ReturnSide::Sale;
    std::array<bool, 6> ticked{true, true, true, true, true, true};
};

// A condition of our own that starts with " AND ", with its values.
struct SqlFilter
{
    QString sql;
    db::Params params;
};

// The vouchers with at least one tax line of a ticked class; empty (every voucher) when all
// six boxes or none are ticked. `voucherColumn` is the outer query's voucher id column, named
// with its table or alias (the filter reads tax lines of its own, which have one too). The
// purchase B2B boxes take the registered-purchase classes PB2BL and PB2BC as well.
SqlFilter classFilter(const ClassBoxes &boxes, const QString &voucherColumn);

// Bill-wise register: a row per bill (tag: its VoucherID) with the untaxed value, a group of
// five columns per rate combination (IGST %, CGST %, SGST %, additional tax %) of the
// period's taxed lines (the local ones, IGST % 0, first, captioned "CGST+SGST 18% Amt."), and
// the bill's taxable value, tax and total.
SectionGrid billWiseRegister(db::Database &company, const Period &period, const ClassBoxes &boxes);
// Day-wise register: the same columns summed per entry date, led by the day's bill range,
// the vouchers' total and (sales) the MRP value.
SectionGrid dayWiseRegister(db::Database &company, const Period &period, const ClassBoxes &boxes);

// Self-audit list: a row per GST voucher with the party's state and GST number, the region,
// input tax credit and taxation type of its sale or purchase type, and its amounts.
SectionGrid selfAuditList(db::Database &company, const Period &period, const ClassBoxes &boxes);

// A cell of the self-audit list that contradicts another, with the colour it is shown in.
enum class MarkColour { Red, Magenta, Green };
struct CellMark
{
    int row = 0;
    int column = 0;
    MarkColour colour = MarkColour::Red;
};
// The contradicting cells of a list's rows (as the grid holds them, in its current order).
QVector<CellMark> selfAuditMarks(ReturnSide side, const QVector<GridRow> &rows);

// The numeric value of the leading number of a text ("12.5 kg" gives 12.5); 0 when none.
double leadingNumber(const QString &text);

} // namespace gstreturns
