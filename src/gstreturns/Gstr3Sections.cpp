/*
 * Builds the tables of a return as grids of text cells, one table per caption, from the sums of
 * the company's tax lines, vouchers and stock lines in a period. A caption enters through
 * gstr3Section, which picks a builder; most builders put together a condition with its bound
 * values, have vatSums add up the matching lines, and turn the sums into rows. Turnover and the
 * item-wise list read their own rows and look up each document's value in a separate hash. The
 * nil-rated table works from sale lines grouped beforehand, and its finished rows can be turned
 * into export cells by nilRatedCells. Nearly every grid ends with empty rows, so a grid's row
 * count is not its number of results. Nothing is kept between calls: each call reads the database
 * again.
 */
#include "gstreturns/Gstr3Sections.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"

namespace gstreturns {

namespace {

using namespace stored;

// These are compared with stored text as bound values, so a change of spelling here changes which
// lines are found. The Supplies table keeps the addresses of these strings, not copies.
const QString Goods = QStringLiteral("Goods");
const QString Services = QStringLiteral("Services");
const QString Local = QStringLiteral("Local");

// The format stays empty unless the caller gives one; only the amount columns of the item-wise
// list do.
GridColumn column(const char *caption, int width, Align align, bool numeric,
                  const QString &format = QString())
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.align = align;
    c.numeric = numeric;
    c.format = format;
    return c;
}

// The two dates go in front because vatSums writes its EntryDate placeholders before the caller's
// condition. Values are bound by position, so appending the dates instead would put them against
// the wrong placeholders.
db::Params withPeriod(const Period &period, const db::Params &params)
{
    return db::Params{period.from, period.to.addDays(1)} + params;
}

// The exact sums of the period's VAT lines that `where` selects: one row per group of the
// `keys` columns (one row without keys), the keys under their own names, then the sums of
// the `amounts` columns named a, b, c and d.
db::Recordset vatSums(db::Database &company, const QStringList &keys, const QStringList &amounts,
                      const QString &where, const db::Params &params, const Period &period)
{
    // The names must run parallel to the selected columns, keys first and amounts after. For the
    // key StateCode with the amounts TaxableAmt and IGSTAmount they are StateCode, a, b, and the
    // key count of 1 tells where the sums begin.
    QStringList names = keys;
    // There are four names, so a caller may ask for at most four amounts; a fifth would read past
    // the array.
    const char *const sumNames[] = {"a", "b", "c", "d"};
    for (int i = 0; i < amounts.size(); ++i)
        names << QLatin1String(sumNames[i]);
    // Both texts go in through one arg call, so a percent sign inside the condition is not taken
    // for a placeholder. The condition follows an AND, so one that contains OR must bring its own
    // brackets.
    return groupedSums(company,
                       QStringLiteral("SELECT %1 FROM VAT WHERE EntryDate >= ? AND EntryDate < ? "
                                      "AND %2")
                           .arg((keys + amounts).join(QStringLiteral(", ")), where),
                       withPeriod(period, params), int(keys.size()), names);
}

GridRow row(const QStringList &cells)
{
    return GridRow{cells, 0};
}

// Empty rows until the grid holds `count` rows.
void padTo(SectionGrid &grid, int count)
{
    // A grid that already holds this many rows is left as it is; nothing is cut off.
    while (grid.rows.size() < count)
        grid.rows.append(GridRow{});
}

// Unlike padTo, this adds the full count whatever the grid already holds.
void addEmpty(SectionGrid &grid, int count)
{
    for (int i = 0; i < count; ++i)
        grid.rows.append(GridRow{});
}

// The order Value, IGST, CGST, SGST has to match the order in which summaryRow fills its cells,
// since cells meet their columns by position only.
QVector<GridColumn> summaryColumns()
{
    return {column("Description", 6000, Align::Centre, false),
            column("Value", 2500, Align::Right, true), column("IGST", 2500, Align::Right, true),
            column("CGST", 2500, Align::Right, true), column("SGST", 2500, Align::Right, true)};
}

// A row of label and the four sums a, b, c, d (Null shown as 0).
GridRow summaryRow(db::Database &company, const char *label, const QString &where,
                   const db::Params &params, const Period &period)
{
    // With no key columns all the selected lines fall into one row, so the sums can be read by
    // name without a loop. The letters follow the order of the list: a is the taxable value, b
    // IGST, c CGST and d SGST.
    const db::Recordset rs = vatSums(company, {},
                                     {QStringLiteral("TaxableAmt"), QStringLiteral("IGSTAmount"),
                                      QStringLiteral("CGSTAmount"), QStringLiteral("SGSTAmount")},
                                     where, params, period);
    return row({QString::fromUtf8(label), orZero(rs.value(QStringLiteral("a"))),
                orZero(rs.value(QStringLiteral("b"))), orZero(rs.value(QStringLiteral("c"))),
                orZero(rs.value(QStringLiteral("d")))});
}

// The supply sections: one region, kind of supply and side, registered parties or consumers.
enum class Pad { Fixed26, UpTo26, UpTo28 };
// One caption with everything its query needs. The three texts are pointers to shared strings and
// are bound as values; `registered` chooses between lines with a GSTIN and lines whose GSTIN is
// empty; `pad` decides how the finished grid is filled up.
struct Supply
{
    const char *caption;
    const QString *type;
    const QString *region;
    const QString *category;
    bool registered;
    Pad pad;
};

// supplySection finds an entry by its exact caption, so captions must stay unique here: with two
// alike, the first would win. The pointers are followed only when a section is built.
const Supply Supplies[] = {
    {"Central Goods To Regd. Taxpayers", &Sale, &Central, &Goods, true, Pad::Fixed26},
    {"Central Services To Regd. Taxpayers", &Sale, &Central, &Services, true, Pad::Fixed26},
    {"Local Goods To Regd. Taxpayers", &Sale, &Local, &Goods, true, Pad::Fixed26},
    {"Local Services To Regd. Taxpayers", &Sale, &Local, &Services, true, Pad::Fixed26},
    {"Central Goods To Consumers", &Sale, &Central, &Goods, false, Pad::Fixed26},
    {"Central Services To Consumers", &Sale, &Central, &Services, false, Pad::Fixed26},
    {"Local Goods To Consumers", &Sale, &Local, &Goods, false, Pad::Fixed26},
    {"Local Services To Consumers", &Sale, &Local, &Services, false, Pad::Fixed26},
    // Capital goods and inputs are not told apart: both captions show the same rows.
    {"Central Goods/Inputs Recd.", &Purchase, &Central, &Goods, true, Pad::UpTo26},
    {"Central Capital/Goods Recd.", &Purchase, &Central, &Goods, true, Pad::UpTo26},
    {"Central Services Received", &Purchase, &Central, &Services, true, Pad::Fixed26},
    {"Local Goods/Inputs Recd.", &Purchase, &Local, &Goods, true, Pad::Fixed26},
    {"Local Capital/Goods Recd.", &Purchase, &Local, &Goods, true, Pad::Fixed26},
    {"Local Services Received", &Purchase, &Local, &Services, true, Pad::UpTo28},
};

// Lines of the central region are grouped by state and IGST rate, other lines by their pair of
// CGST and SGST rates, so the two kinds of grid differ in columns as well as in rows. With no
// matching group only the empty rows remain.
SectionGrid supply(db::Database &company, const Supply &s, const Period &period)
{
    SectionGrid g;
    const bool central = *s.region == Central;
    // The comparison sign is put into the text because an operator cannot be bound. The three
    // placeholders must keep the order of `params` below: type, region, category.
    const QString where = QStringLiteral("TransactionType = ? AND Region = ? AND TaxCategory = ? "
                                         "AND GSTIN %1 ''")
                              .arg(s.registered ? QStringLiteral("<>") : QStringLiteral("="));
    const db::Params params{*s.type, *s.region, *s.category};
    if (central) {
        g.columns = {column("State Code", 4000, Align::Left, false),
                     column("Rate of Tax", 4000, Align::Centre, false),
                     column("Value", 4000, Align::Right, true),
                     column("IGST", 4000, Align::Right, true)};
        const db::Recordset rs = vatSums(
            company, {QStringLiteral("StateCode"), QStringLiteral("IGSTPercentage")},
            {QStringLiteral("TaxableAmt"), QStringLiteral("IGSTAmount")}, where, params, period);
        for (int i = 0; i < rs.recordCount(); ++i) {
            // The row holds the two keys first and then the two sums, which is also the order of
            // the four columns.
            const QVector<QVariant> &r = rs.row(i);
            g.rows << row({plainText(r[0]), plainText(r[1]), plainText(r[2]), plainText(r[3])});
        }
    } else {
        g.columns = {column("Rate of Tax", 4000, Align::Centre, false),
                     column("Value", 4000, Align::Right, true),
                     column("CGST", 4000, Align::Right, true),
                     column("SGST", 4000, Align::Right, true)};
        const db::Recordset rs =
            vatSums(company, {QStringLiteral("CGSTPercentage"), QStringLiteral("SGSTPercentage")},
                    {QStringLiteral("TaxableAmt"), QStringLiteral("CGSTAmount"),
                     QStringLiteral("SGSTAmount")},
                    where, params, period);
        for (int i = 0; i < rs.recordCount(); ++i) {
            // The two rate keys are merged into one cell, so five values fill four columns: rates
            // of 9 and 9 read "9  +  9 %", followed by the value and the two taxes.
            const QVector<QVariant> &r = rs.row(i);
            g.rows << row(
                {plainText(r[0]) + QStringLiteral("  +  ") + plainText(r[1]) + QStringLiteral(" %"),
                 plainText(r[2]), plainText(r[3]), plainText(r[4])});
        }
    }
    // Fixed26 adds 26 rows on top of the results, while the other two fill up to a total of 27 or
    // 29. With 5 result rows the grid ends at 31, 27 or 29 rows; with 30 it ends at 56, 30 or 30.
    switch (s.pad) {
    case Pad::Fixed26:
        addEmpty(g, 26);
        break;
    case Pad::UpTo26:
        padTo(g, 27);
        break;
    case Pad::UpTo28:
        padTo(g, 29);
        break;
    }
    return g;
}

// The condition brings one more placeholder, for the transaction mark. Callers append it at the
// end of their condition, so the mark must be the last of their values.
const QString ExportTypes = QStringLiteral(
    "SaleTypeID IN (SELECT SaleTypeID FROM SaleType WHERE TypeOfCentralTransaction = ?)");
// The counterpart for purchases, looked up through PurchaseType; its one placeholder also comes
// last in the caller's condition.
const QString ImportTypes =
    QStringLiteral("PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType WHERE "
                   "TypeOfCentralTransaction = ?)");

} // namespace

// Two reads work together here: one marks each sale voucher with four flags, the other gives the
// documents' values by voucher number. They are joined in memory, and the six totals are gathered
// in a single pass.
SectionGrid turnoverDetails(db::Database &company, const Period &period)
{
    // Only sale documents count, each at its value (the taxable value, taxes and cess of its
    // tax lines, not the money received at delivery). A document that is export, exempted,
    // nil rated or without GST under more than one heading is shown under each, but taken
    // off the gross once.
    const QString exportType =
        QStringLiteral("(st.Region = ? AND st.TypeOfCentralTransaction = ?)");
    const QString exempted = QStringLiteral("(st.Region = ? AND st.TaxationType = ?)");
    // The text is the same as for exempted documents; the two differ only in the bound taxation
    // type, "Exempt" or "Tax Free". Each use still needs its own pair of values.
    const QString nilRated = exempted;
    // This looks at the voucher's tax amounts and not at its sale type, so an export without tax
    // meets it too. Such overlaps are why the untaxed total is kept apart from the four headings.
    const QString nonGst =
        QStringLiteral("(v.IGSTAmount = 0 AND v.CGSTAmount = 0 AND v.SGSTAmount = 0)");
    const db::Params exportParams{Central, QStringLiteral("Export")};
    const db::Params exemptParams{Local, QStringLiteral("Exempt")};
    const db::Params nilParams{Local, QStringLiteral("Tax Free")};
    // Both reads take these values with the same condition, so they cover the same set of
    // vouchers.
    const db::Params documents{Sale, period.from, period.to.addDays(1)};
    const QString saleDocuments =
        QStringLiteral("v.TransactionType = ? AND v.EntryDate >= ? AND v.EntryDate < ?");
    // The left join keeps a voucher whose sale type is not found. Its type columns are then Null,
    // the CASE tests on them fall to 0, and the document still counts in the gross.
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT v.VoucherID, CASE WHEN %1 THEN 1 ELSE 0 END, "
                       "CASE WHEN %2 THEN 1 ELSE 0 END, CASE WHEN %3 THEN 1 ELSE 0 END, "
                       "CASE WHEN %4 THEN 1 ELSE 0 END FROM Voucher v "
                       "LEFT JOIN SaleType st ON st.SaleTypeID = v.SaleTypeID WHERE %5")
            .arg(exportType, exempted, nilRated, nonGst, saleDocuments),
        // The placeholders appear in the order of the SELECT list.
        exportParams + exemptParams + nilParams + documents);
    const QHash<qint64, data::Money> values = documentValues(
        company, QStringLiteral("SELECT v.VoucherID FROM Voucher v WHERE %1").arg(saleDocuments),
        documents);
    // Gross, export, exempted, nil rated, non-GST and the untaxed (any of the four).
    ExactSum sums[6];
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant> &row = rs.row(r);
        const auto value = values.constFind(row[0].toLongLong());
        // A voucher without an entry in the hash adds to no total, not even the gross.
        if (value == values.constEnd())
            continue;
        sums[0].add(*value);
        bool untaxed = false;
        // Columns 1 to 4 of the row are the flags in the same order as totals 1 to 4, so one index
        // serves both. Reordering the SELECT list would move amounts to another heading.
        for (int i = 1; i <= 4; ++i) {
            if (row[i].toInt() == 1) {
                sums[i].add(*value);
                untaxed = true;
            }
        }
        // Added once however many flags are set. An export of 1000 without any tax goes into the
        // gross, export and non-GST totals and once into this one, so the net is 1000 - 1000 = 0;
        // subtracting the headings one by one would give -1000.
        if (untaxed)
            sums[5].add(*value);
    }
    auto text = [&](int i) { return sums[i].value().toText(); };
    SectionGrid g;
    g.columns = {column("Sr.", 1200, Align::Left, false),
                 column("Particulars", 12000, Align::Left, false),
                 column("Value", 2500, Align::Right, true)};
    g.rows << row({QStringLiteral("1."), QStringLiteral("Gross Turnover"), text(0)})
           << row({QStringLiteral("2."), QStringLiteral("Export Turnover"), text(1)})
           << row({QStringLiteral("3."), QStringLiteral("Exempted Domestic Turnover"), text(2)})
           << row({QStringLiteral("4."), QStringLiteral("Nil Rated Domestic Turnover"), text(3)})
           << row({QStringLiteral("5."), QStringLiteral("Non GST Turnover"), text(4)})
           << row({QStringLiteral("6."), QStringLiteral("Net Taxable Turnover"),
                   (sums[0].value() - sums[5].value()).toText()});
    // With the six rows above, the grid always has 32 rows.
    addEmpty(g, 26);
    return g;
}

// The four rows cross goods and services with untaxed and taxed lines. The test is made on each
// tax line, so a bill with both kinds of line is split between two rows.
SectionGrid exportSales(db::Database &company, const Period &period)
{
    const QString head =
        QStringLiteral("TransactionType = ? AND Region = ? AND TaxCategory = ? AND ");
    const QString untaxed = QStringLiteral("IGSTAmount = 0 AND CGSTAmount = 0 AND SGSTAmount = 0");
    // The brackets are needed: AND binds tighter than OR, so without them a line with any CGST or
    // SGST would be selected whatever its type, region or period.
    const QString taxed = QStringLiteral("(IGSTAmount <> 0 OR CGSTAmount <> 0 OR SGSTAmount <> 0)");
    const QString tail = QStringLiteral(" AND ") + ExportTypes;
    const QString exportMark = QStringLiteral("Export");
    SectionGrid g;
    g.columns = summaryColumns();
    // The bound values follow the condition from left to right: three for `head`, none for the tax
    // test, which has no placeholder, and the export mark for `tail`.
    g.rows << summaryRow(company, "Goods Without Payment of Tax", head + untaxed + tail,
                         {Sale, Central, Goods, exportMark}, period)
           << summaryRow(company, "Goods with Payment of Tax", head + taxed + tail,
                         {Sale, Central, Goods, exportMark}, period)
           << summaryRow(company, "Services Without Payment of Tax", head + untaxed + tail,
                         {Sale, Central, Services, exportMark}, period)
           << summaryRow(company, "Services with Payment of Tax", head + taxed + tail,
                         {Sale, Central, Services, exportMark}, period);
    padTo(g, 29);
    return g;
}

// Only the type and category are tested, so central and local sales, exports and consumer sales
// all add to the same two rows.
SectionGrid taxLiabilityOnSale(db::Database &company, const Period &period)
{
    const QString where = QStringLiteral("TransactionType = ? AND TaxCategory = ?");
    SectionGrid g;
    g.columns = summaryColumns();
    g.rows << summaryRow(company, "Goods", where, {Sale, Goods}, period)
           << summaryRow(company, "Services", where, {Sale, Services}, period);
    padTo(g, 29);
    return g;
}

// The match is exact, letter case included. An unknown caption gives no value and runs no query,
// which lets the caller go on to other captions.
std::optional<SectionGrid> supplySection(db::Database &company, const QString &caption,
                                         const Period &period)
{
    for (const Supply &s : Supplies) {
        if (caption == QLatin1String(s.caption))
            return supply(company, s, period);
    }
    return std::nullopt;
}

SectionGrid imports(db::Database &company, const Period &period)
{
    const QString where = QStringLiteral("TransactionType = ? AND Region = ? AND TaxCategory = ? "
                                         "AND ") +
                          ImportTypes;
    // Only two amounts are asked for, so here b is IGST. The import mark is bound last because the
    // purchase type condition stands at the end of `where`.
    auto importRow = [&](const char *label, const QString &category) {
        const db::Recordset rs =
            vatSums(company, {}, {QStringLiteral("TaxableAmt"), QStringLiteral("IGSTAmount")},
                    where, {Purchase, Central, category, QStringLiteral("Import")}, period);
        return row({QString::fromUtf8(label), orZero(rs.value(QStringLiteral("a"))),
                    orZero(rs.value(QStringLiteral("b")))});
    };
    SectionGrid g;
    g.columns = {column("Description", 6000, Align::Centre, false),
                 column("Value", 2500, Align::Right, true),
                 column("IGST", 2500, Align::Right, true)};
    // No column tells capital goods from inputs: the second row repeats the first.
    g.rows << importRow("Input Goods", Goods) << importRow("Capital Goods", Goods)
           << importRow("Services", Services);
    padTo(g, 29);
    return g;
}

// Counts only purchase lines marked "Y" for input tax credit. The taxes are shown in the order
// CGST, SGST, IGST, unlike summaryColumns, so this grid has its own columns and row builder and
// cannot share summaryRow.
SectionGrid totalInputTaxCredit(db::Database &company, const Period &period)
{
    const QString where =
        QStringLiteral("TransactionType = ? AND TaxCategory = ? AND InputTaxCredit = ?");
    auto creditRow = [&](const char *label, const QString &category) {
        const db::Recordset rs =
            vatSums(company, {},
                    {QStringLiteral("TaxableAmt"), QStringLiteral("CGSTAmount"),
                     QStringLiteral("SGSTAmount"), QStringLiteral("IGSTAmount")},
                    where, {Purchase, category, QStringLiteral("Y")}, period);
        return row({QString::fromUtf8(label), orZero(rs.value(QStringLiteral("a"))),
                    orZero(rs.value(QStringLiteral("b"))), orZero(rs.value(QStringLiteral("c"))),
                    orZero(rs.value(QStringLiteral("d")))});
    };
    SectionGrid g;
    g.columns = {column("Description", 6000, Align::Centre, false),
                 column("Value", 2500, Align::Right, true),
                 column("CGST", 2500, Align::Right, true), column("SGST", 2500, Align::Right, true),
                 column("IGST", 2500, Align::Right, true)};
    g.rows << creditRow("Goods", Goods) << creditRow("Services", Services);
    padTo(g, 29);
    return g;
}

// Differs from the total credit table in two ways: the credit mark is not tested, so purchase
// lines without it count as well, and no taxable value is shown.
SectionGrid itcLedger(db::Database &company, const Period &period)
{
    const QString where = QStringLiteral("TransactionType = ? AND TaxCategory = ?");
    auto ledgerRow = [&](const char *label, const QString &category) {
        // With no taxable value in the list the letters shift: a is CGST, b is SGST and c is IGST.
        const db::Recordset rs =
            vatSums(company, {},
                    {QStringLiteral("CGSTAmount"), QStringLiteral("SGSTAmount"),
                     QStringLiteral("IGSTAmount")},
                    where, {Purchase, category}, period);
        return row({QString::fromUtf8(label), orZero(rs.value(QStringLiteral("a"))),
                    orZero(rs.value(QStringLiteral("b"))), orZero(rs.value(QStringLiteral("c")))});
    };
    SectionGrid g;
    g.columns = {column("Description", 6000, Align::Centre, false),
                 column("CGST", 2500, Align::Right, true), column("SGST", 2500, Align::Right, true),
                 column("IGST", 2500, Align::Right, true)};
    g.rows << ledgerRow("Inputs", Goods) << ledgerRow("Services", Services);
    padTo(g, 29);
    return g;
}

// Gives one row for each combination of the three rates found on purchase lines, across goods and
// services and all regions.
SectionGrid itcReceived(db::Database &company, const Period &period)
{
    SectionGrid g;
    g.columns = {column("IGST Rate", 2500, Align::Right, true),
                 column("IGST Amt.", 2500, Align::Right, true),
                 column("CGST Rate", 2500, Align::Right, true),
                 column("CGST Amt.", 2500, Align::Right, true),
                 column("SGST Rate", 2500, Align::Right, true),
                 column("SGST Amt.", 2500, Align::Right, true)};
    const db::Recordset rs = vatSums(
        company,
        {QStringLiteral("IGSTPercentage"), QStringLiteral("CGSTPercentage"),
         QStringLiteral("SGSTPercentage")},
        {QStringLiteral("IGSTAmount"), QStringLiteral("CGSTAmount"), QStringLiteral("SGSTAmount")},
        QStringLiteral("TransactionType = ?"), {Purchase}, period);
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &r = rs.row(i);
        // The three rates come first in the row and the three sums after them, so a rate at k
        // belongs with the sum at k + 3. The cells are interleaved to put each amount beside its
        // rate; only the amounts go through orZero.
        g.rows << row({plainText(r[0]), orZero(r[3]), plainText(r[1]), orZero(r[4]),
                       plainText(r[2]), orZero(r[5])});
    }
    padTo(g, 29);
    return g;
}

// Reads just the nil-rated groups and hands them to the overload below, which a caller that
// already holds the groups can use directly without a second read.
SectionGrid nilRatedSupplies(db::Database &company, const Period &period)
{
    return nilRatedSupplies(groupSaleLines(company, period, SaleLineGroups::NilRated));
}

SectionGrid nilRatedSupplies(const SaleLineGroups &groups)
{
    SectionGrid g;
    g.columns = {column("Description", 6000, Align::Centre, false),
                 column("Nil Rated", 2500, Align::Right, true),
                 column("Exempted", 2500, Align::Right, true),
                 column("Non GST", 2500, Align::Right, true)};
    // Registered persons are told from consumers by the credit mark, "Y" or "N", not by a GSTIN.
    // nilRatedCells matches these labels word for word, so a change here must be made there too.
    const struct
    {
        const char *label;
        const QString *region;
        const char *credit;
    } kinds[] = {{"Interstate Supplies to Registered person", &Central, "Y"},
                 {"Intrastate Supplies to Registered person", &Local, "Y"},
                 {"Interstate Supplies to Consumers", &Central, "N"},
                 {"Intrastate Supplies to Consumers", &Local, "N"}};
    // The sums of the period's sales by kind, zero rated and exempt; a sum over no line is
    // Null and leaves its cell empty. An export is reported with the exports, not here.
    const db::Recordset &rs = groups.nilRated;
    // Each group row holds zero-rating kind, region, credit mark and sum. The type checks keep a
    // key that is not text from matching through conversion, and the first row that fits all three
    // keys gives the amount.
    const auto sumOf = [&rs](const char *zero, const QString &region, const char *credit) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVector<QVariant> &row = rs.row(r);
            if (row[0].typeId() == QMetaType::QString && row[0].toString() == QLatin1String(zero) &&
                row[1].typeId() == QMetaType::QString && row[1].toString() == region &&
                row[2].typeId() == QMetaType::QString && row[2].toString() == QLatin1String(credit))
                return plainText(row[3]);
        }
        return QString();
    };
    for (const auto &k : kinds) {
        QStringList cells{QString::fromUtf8(k.label)};
        // The order of these two texts fixes the columns: "Zero Rated" fills the "Nil Rated"
        // column and "Exempt" the next one.
        for (const char *zero : {"Zero Rated", "Exempt"})
            cells << sumOf(zero, *k.region, k.credit);
        cells << QString(); // no query fills "Non GST"
        g.rows << row(cells);
    }
    padTo(g, 29);
    return g;
}

// Gives one row per stock line of the period's sales, with the bill's data repeated on each of its
// lines. Line numbers run through the whole grid, while item numbers start again with each bill.
SectionGrid itemWiseInvoices(db::Database &company, const Period &period)
{
    SectionGrid g;
    auto text = [](const char *caption, int width) {
        return column(caption, width, Align::Left, false);
    };
    auto amount = [](const char *caption) {
        return column(caption, 1500, Align::Right, true, QStringLiteral("0.00"));
    };
    // There are 36 columns, and the row built in the loop below lists its 36 cells in this same
    // order. A column added or moved here needs the same change there, or every later cell lands
    // under the wrong heading.
    g.columns = {
        text("S.No.", 1000),
        text("Type of sale", 1000),
        text("GSTN", 2000),
        text("Period for which return is to be filed", 1000),
        text("Gross Turnover of last financial year", 1000),
        text("Customer GSTIN No.", 2000),
        text("Customer Name", 3000),
        text("Invoice No.", 1500),
        text("Invoice date", 1500),
        text("Place of supply(state code)", 1000),
        text("GSTIN of E commerce operator(If applicable)", 1000),
        text("Type (ecommerce/ other than ecommerce)", 1000),
        text("Reverse charge (Applicable yes/No)", 1000),
        text("Provisional assessement (applicable Y/N)", 1000),
        text("Provisional assessement  ORDER No. (if provisional assessement is yes)", 1000),
        text("Provisional assessement  ORDER Date (if provisional assessement is yes)", 1000),
        amount("Invoice value"),
        text("Item No", 1000),
        text("Goods/services", 1000),
        text("HSN code for good/ sac for service", 1500),
        text("Description of item sold", 2500),
        text("Quantity of item sold", 1500),
        text("Unit of measure", 1500),
        amount("Rate per item"),
        amount("Total value"),
        amount("Discount"),
        amount("Taxable Amt"),
        amount("IGST Rate"),
        amount("IGST Amt"),
        amount("CGST Rate"),
        amount("CGST Amt"),
        amount("SGST Rate"),
        amount("SGST Amt"),
        amount("Cess Rate"),
        amount("Cess Amount"),
        text("Receiver state code", 1500)};

    // The company's own GST number, read once (the lookups of every line give one answer).
    const QString gstn = plainText(
        company.scalar(QStringLiteral("SELECT GSTNo FROM Company ORDER BY rowid LIMIT 1")));
    // The return period is taken from the last day, so a period ending in June gives "06" followed
    // by the year; a longer period shows its last month only.
    const QString returnPeriod = FormatValue(period.to, QStringLiteral("MMyyyy"));
    // The period's lines on their type and date index (the only one their conditions can use),
    // each line's bill looked up by its key: a list of the bills of the tax system would read
    // the vouchers of every year.
    const QString lines = QStringLiteral(
        "i.TransactionType = ? AND i.EntryDate >= ? AND i.EntryDate < ? AND EXISTS (SELECT 1 "
        "FROM Voucher gst WHERE gst.VoucherID = i.VoucherID AND gst.TaxSystem = ?)");
    // The order is that of the placeholders in `lines`, with the tax system last because it stands
    // inside the EXISTS. The values serve both the value lookup and the main read, which therefore
    // cover the same lines.
    const db::Params params{Sale, period.from, period.to.addDays(1), QStringLiteral("GST")};
    // An invoice's value is that of its own tax lines, not the money received at delivery.
    const QHash<qint64, data::Money> values = documentValues(
        company, QStringLiteral("SELECT i.VoucherID FROM Inventory i WHERE %1").arg(lines), params);
    // The left joins keep a line whose sale type, party, item or slab is not found, with Nulls in
    // those columns; an item or slab number of 0 counts as none. The sort matters to the loop: it
    // relies on the lines of one voucher being next to each other for its item numbers.
    const db::Recordset rs = company.query(
        QStringLiteral(
            "SELECT i.VoucherID, i.EntryDate, i.PartyName, i.HSNCode, i.ItemName, i.Qty, "
            "i.PrimaryUnitName, i.SelectedPrice, i.BasicAmount, i.DiscountAmt, i.ON16, "
            "i.TaxableAmt, i.IGSTPercentage, i.IGSTAmount, i.CGSTPercentage, i.CGSTAmount, "
            "i.SGSTPercentage, i.SGSTAmount, i.AdditionalTaxPercentage, i.AdditionalTaxAmount, "
            "st.InputTaxCredit AS SaleItc, st.Region AS SaleRegion, vo.PurchaseBillNo AS BillNo, "
            "a.OT21 AS PartyGstin, a.OT23 AS PartyState, "
            "vs.TaxCategory AS SlabCategory "
            "FROM Inventory i "
            "LEFT JOIN SaleType st ON st.SaleTypeID = i.SaleTypeID "
            "LEFT JOIN Voucher vo ON vo.VoucherID = i.VoucherID "
            "LEFT JOIN Account a ON a.AccountID = i.PartyID "
            "LEFT JOIN Items it ON it.ItemID = i.ItemID AND i.ItemID <> 0 "
            "LEFT JOIN VATSlab vs ON vs.VATSlabID = it.VatSlabID AND it.VatSlabID <> 0 "
            "WHERE %1 ORDER BY i.EntryDate, i.VchNo, i.VoucherID, i.rowid")
            .arg(lines),
        params);
    int line = 1, item = 1;
    QVariant previousVoucher;
    for (int i = 0; i < rs.recordCount(); ++i) {
        auto v = [&](const char *name) { return rs.at(i, QLatin1String(name)); };
        auto t = [&](const char *name) { return plainText(v(name)); };
        const QVariant voucher = v("VoucherID");
        // Two bills with two lines and one line get line numbers 1, 2, 3 and item numbers 1, 2, 1.
        if (voucher != previousVoucher)
            item = 1;
        const auto value = values.constFind(voucher.toLongLong());
        // A Null number converts to 0, so it is ruled out before a value found under 0 could be
        // taken. `value` may be dereferenced only when this is true.
        const bool valued = !voucher.isNull() && value != values.constEnd();
        // The order of the tests matters: a "Y" on the sale type gives B2B whatever the value. Of
        // the rest, a central sale becomes B2CL only above 250000, so 250000 exactly stays B2CS,
        // as does a bill with no value found. The value tested is that of the whole invoice, not
        // of the line.
        QString kind = QStringLiteral("B2CS");
        if (t("SaleItc") == QLatin1String("Y"))
            kind = QStringLiteral("B2B");
        else if (t("SaleRegion") == Central && valued && *value > data::Money(250000))
            kind = QStringLiteral("B2CL");
        // The cell stays empty only when both columns are Null. Otherwise it shows the difference
        // without its sign, so 100 and 130 give 30.
        QString discount;
        if (!v("DiscountAmt").isNull() || !v("ON16").isNull())
            discount = (moneyOf(v("DiscountAmt")) - moneyOf(v("ON16"))).abs().toText();
        // The columns with no source are filled with empty texts, or with "N" for the two yes/no
        // questions, to keep the positions right. The category is cut to its first letter, "G" for
        // "Goods", and the party's state appears twice, as place of supply and as receiver state.
        g.rows << row({QString::number(line),
                       kind,
                       gstn,
                       returnPeriod,
                       QString(),
                       t("PartyGstin"),
                       t("PartyName"),
                       t("BillNo"),
                       FormatValue(v("EntryDate"), QStringLiteral("dd/MM/yyyy")),
                       t("PartyState"),
                       QString(),
                       QString(),
                       QStringLiteral("N"),
                       QStringLiteral("N"),
                       QString(),
                       QString(),
                       valued ? value->rounded(2).toText() : QString(),
                       QString::number(item),
                       t("SlabCategory").left(1),
                       t("HSNCode"),
                       t("ItemName"),
                       t("Qty"),
                       t("PrimaryUnitName"),
                       t("SelectedPrice"),
                       t("BasicAmount"),
                       discount,
                       t("TaxableAmt"),
                       t("IGSTPercentage"),
                       t("IGSTAmount"),
                       t("CGSTPercentage"),
                       t("CGSTAmount"),
                       t("SGSTPercentage"),
                       t("SGSTAmount"),
                       t("AdditionalTaxPercentage"),
                       t("AdditionalTaxAmount"),
                       t("PartyState")});
        ++line;
        ++item;
        previousVoucher = voucher;
    }
    padTo(g, 29);
    return g;
}

// Tries the fixed captions first, then the supply captions, then the two named in gstr3. At most
// one builder runs, and a caption found nowhere gives no value without touching the database.
std::optional<Gstr3Section> gstr3Section(db::Database &company, const QString &caption,
                                         const Period &period)
{
    using Builder = SectionGrid (*)(db::Database &, const Period &);
    // Each builder must have exactly the Builder signature to be listed here. A new section of
    // that form needs only a new entry, with a caption not used in Supplies, since this table is
    // searched first.
    const struct
    {
        const char *caption;
        Builder build;
    } fixed[] = {{"Turnover Details", turnoverDetails},
                 {"Export Sales", exportSales},
                 {"Total Tax Liability on Sale", taxLiabilityOnSale},
                 {"Imports", imports},
                 {"Total Input Tax Credit", totalInputTaxCredit},
                 {"ITC Received During this month", itcReceived},
                 {"ITC Ledger", itcLedger}};
    for (const auto &f : fixed) {
        if (caption == QLatin1String(f.caption))
            return Gstr3Section{f.build(company, period), false};
    }
    // The grid is moved out of the optional, which is not used again. The second member is false
    // here and for the fixed captions, and true for the two sections below.
    if (auto grid = supplySection(company, caption, period))
        return Gstr3Section{std::move(*grid), false};
    if (caption == QLatin1String(gstr3::NilRated))
        return Gstr3Section{nilRatedSupplies(company, period), true};
    if (caption == QLatin1String(gstr3::ItemWise))
        return Gstr3Section{itemWiseInvoices(company, period), true};
    return std::nullopt;
}

// Takes the rows as nilRatedSupplies makes them and keeps their order. The result holds no
// padding, because a row whose label is not one of the four is dropped.
QVector<QStringList> nilRatedCells(const QVector<GridRow> &rows)
{
    // The tool's own descriptions of the four kinds, and 0 for an empty amount.
    static const struct
    {
        const char *label, *description;
    } kinds[] = {
        {"Interstate Supplies to Registered person", "Inter-State supplies to registered persons"},
        {"Intrastate Supplies to Registered person", "Intra-State supplies to registered persons"},
        {"Interstate Supplies to Consumers", "Inter-State supplies to unregistered persons"},
        {"Intrastate Supplies to Consumers", "Intra-State supplies to unregistered persons"}};
    QVector<QStringList> out;
    for (const GridRow &r : rows) {
        // value() gives an empty text when the index is out of range, so a padding row without
        // cells is read without harm and matches no label.
        const QString label = r.cells.value(0);
        for (const auto &k : kinds) {
            if (label != QLatin1String(k.label))
                continue;
            QStringList cells{QLatin1String(k.description)};
            // Cells 1 to 3 are the three amounts. A row of "Intrastate Supplies to Consumers",
            // empty, "150", empty becomes "Intra-State supplies to unregistered persons", "0",
            // "150", "0".
            for (int c = 1; c < 4; ++c) {
                const QString amount = r.cells.value(c);
                cells << (amount.isEmpty() ? QStringLiteral("0") : amount);
            }
            out << cells;
        }
    }
    return out;
}

} // namespace gstreturns
