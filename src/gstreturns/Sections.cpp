#include "gstreturns/Sections.h"

#include "data/TaxCodes.h"
#include "gstreturns/Amounts.h"
#include "gstreturns/DateServices.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/SectionSupport.h"
#include "gstreturns/Templates.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gstreturns {

namespace {

const QString DateCell = QStringLiteral("dd-Mmm-yyyy");

GridColumn text(const char *caption, int width)
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    return c;
}

GridColumn amount(const char *caption, int width)
{
    GridColumn c = text(caption, width);
    c.align = Align::Right;
    c.numeric = true;
    c.format = QStringLiteral("0.00");
    return c;
}

// A column of the sections whose cells are drawn as stored: alignment and kind only.
GridColumn plain(const char *caption, int width, Align align, bool numeric, bool wrap = true)
{
    GridColumn c = text(caption, width);
    c.align = align;
    c.numeric = numeric;
    c.wrap = wrap;
    return c;
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

QString field(const db::Recordset &rs, const char *name)
{
    return plainText(rs.value(QLatin1String(name)));
}

double number(const db::Recordset &rs, const char *name)
{
    return rs.number(QLatin1String(name));
}

// The date of the invoice a note corrects, stored as free text: read only when it has at
// least 8 characters; a text that spells no date leaves the cell empty.
QString referencedInvoiceDate(const QString &stored)
{
    if (stored.size() < 8)
        return QString();
    const auto date = ParseTypedDate(stored);
    return date ? FormatValue(*date, DateCell) : QString();
}

struct NoteKind
{
    const char *docType;
    const char *reason;
};

NoteKind noteKind(const QString &transactionType)
{
    if (transactionType == QLatin1String("Debit.Note"))
        return {"D", "02-Post Sale Discount"};
    if (transactionType == QLatin1String("Credit.Note"))
        return {"C", "04-Correction in Invoice"};
    return {"R", "01-Sales Return"};
}

QString rateText(const db::Recordset &rs)
{
    return plainNumber(exportedRate(number(rs, "IGSTPercentage"), number(rs, "CGSTPercentage"),
                                    number(rs, "SGSTPercentage")));
}

// The tax lines of the period's notes of the ticked types, with or without input tax
// credit (`credit` "Y" or "N"), and the values of their notes. A line on a nil-rated supply
// (not an export) is left out: it nets into the nil-rated supplies. Each line carries
// OnExport, whether its note amends an export.
struct NoteLines
{
    db::Recordset lines;
    QHash<qint64, data::Money> values;
    QSet<qint64> igstNotes; // the notes that charged integrated tax on any of their lines
};

NoteLines noteLines(db::Database &company, const Period &period, const NoteTypes &types,
                    const char *credit)
{
    const QStringList list = types.transactionTypes();
    db::Params params;
    for (const QString &t : list)
        params << t;
    params += periodParams(period);
    params << QString::fromLatin1(credit);
    const QString where = QStringLiteral("v.TransactionType IN (%1) AND v.EntryDate >= ? AND "
                                         "v.EntryDate < ? AND v.InputTaxCredit = ?")
                              .arg(placeholders(int(list.size())));
    NoteLines out;
    out.lines = company.query(
        QStringLiteral(
            "SELECT v.*, vo.OriginalInvoiceNo AS RefNo, vo.OriginalInvoiceDate AS RefDate, "
            "%2 AS OnExport, %3 AS Igst "
            "FROM VAT v LEFT JOIN Voucher vo ON vo.VoucherID = v.VoucherID "
            "WHERE %1 AND (%2 OR NOT %4) ORDER BY v.EntryDate, v.VoucherID, v.rowid")
            .arg(where, noteOnExport(QStringLiteral("v.")), igstLine(QStringLiteral("v.")),
                 untaxedLine(QStringLiteral("v."))),
        params);
    for (int r = 0; r < out.lines.recordCount(); ++r) {
        if (out.lines.at(r, QStringLiteral("Igst")).toLongLong() != 0)
            out.igstNotes.insert(out.lines.at(r, QStringLiteral("VoucherID")).toLongLong());
    }
    out.values = documentValues(
        company, QStringLiteral("SELECT v.VoucherID FROM VAT v WHERE %1").arg(where), params);
    return out;
}

// A document's value as a plain number rounded to the paisa ("1180", "170.5"), or empty
// when it has no tax lines.
QString plainValue(const QHash<qint64, data::Money> &values, qint64 voucher)
{
    const auto it = values.constFind(voucher);
    return it == values.constEnd() ? QString() : it->rounded(2).toText();
}

// The voucher's own note or bill number, for the exports' suffixed numbers.
QString voucherBillNo(db::Database &company, qint64 voucherId)
{
    return StripSpecialChars(db::variantText(company.scalar(
        QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {voucherId})));
}

QVector<TotalBox> boxes(const QStringList &captions, const QVector<qint64> &paise)
{
    QVector<TotalBox> out;
    for (int i = 0; i < captions.size(); ++i)
        out.append({captions[i], paise.value(i)});
    return out;
}

// The date cells of a long listing: rows come in date order, so a stored date like the
// one before it takes the cell made for that one.
class RepeatedDateCells
{
public:
    QString cell(const QVariant &stored)
    {
        if (stored.typeId() != QMetaType::QString)
            return FormatValue(stored, DateCell);
        const QString text = stored.toString();
        if (!m_made || text != m_text) {
            m_text = text;
            m_cell = FormatValue(stored, DateCell);
            m_made = true;
        }
        return m_cell;
    }

private:
    bool m_made = false;
    QString m_text, m_cell;
};

qint64 paise(const db::Recordset &rs, const char *name)
{
    return toPaise(number(rs, name), Rounding::HalfEven);
}

} // namespace

QVector<GridColumn> b2bColumns()
{
    return {plain("GSTIN / UIN", 2000, Align::Left, false, false),
            [] {
                GridColumn id = plain("ID", 0, Align::Left, true, false);
                id.visible = false;
                return id;
            }(),
            plain("Invoice No.", 1200, Align::Centre, false),
            plain("Invoice Dt.", 1200, Align::Centre, false),
            plain("Value", 1200, Align::Right, true),
            plain("Taxable Amt", 1200, Align::Right, true),
            plain("IGST %", 1000, Align::Centre, true),
            plain("IGST Amt", 1500, Align::Right, true),
            plain("CGST %", 1000, Align::Centre, true),
            plain("CGST Amt.", 1500, Align::Right, true),
            plain("SGST %", 1000, Align::Centre, true),
            plain("SGST Amt.", 1500, Align::Right, true),
            plain("Add. Tax.", 1500, Align::Centre, true),
            plain("Add. Tax Amt", 1500, Align::Right, true),
            plain("POS", 1500, Align::Centre, false),
            plain("Reverse Chrg", 1500, Align::Right, false),
            plain("E-Commerce GSTIN", 1500, Align::Right, false)};
}

QVector<GridColumn> b2cLargeColumns()
{
    GridColumn value = amount("Value", 1500);
    GridColumn rate = amount("Tax %", 1000);
    rate.align = Align::Centre;
    GridColumn taxable = amount("Taxable Amt", 1200);
    GridColumn pos = text("POS", 1000);
    pos.wrap = false;
    return {text("Invoice No.", 1200),
            text("Invoice Dt.", 1500),
            value,
            pos,
            rate,
            taxable,
            amount("Cess", 1500),
            plain("EC. GSTIN", 1500, Align::Right, false)};
}

QVector<GridColumn> b2cSmallColumns()
{
    return {plain("State Code", 1200, Align::Centre, false),
            plain("Taxable Amt", 1200, Align::Right, true),
            plain("IGST %", 1000, Align::Centre, true),
            plain("IGST Amt", 1500, Align::Right, true),
            plain("CGST %", 1000, Align::Centre, true),
            plain("CGST Amt", 1500, Align::Right, true),
            plain("SGST %", 1000, Align::Centre, true),
            plain("SGST Amt", 1500, Align::Right, true),
            plain("Add. Tax. %", 1500, Align::Centre, true),
            plain("Add. Tax Amt", 1500, Align::Right, true),
            plain("EC GSTIN", 1200, Align::Centre, false)};
}

QStringList b2bTotalCaptions()
{
    return {QStringLiteral("Total Bills Amount"), QStringLiteral("Taxable Amount"),
            QStringLiteral("IGST Amount"),        QStringLiteral("CGST Amount"),
            QStringLiteral("SGST Amount"),        QStringLiteral("Total Additional Tax"),
            QStringLiteral("Total Tax Amount")};
}

QStringList b2cLargeTotalCaptions()
{
    return {QStringLiteral("Total Bills Amount"), QStringLiteral("Taxable Amount"),
            QStringLiteral("IGST Amount"), QStringLiteral("Additional Tax"),
            QStringLiteral("Total Tax Amount")};
}

QStringList b2cSmallTotalCaptions()
{
    return {QStringLiteral("Aggregate Value"),       QStringLiteral("IGST Amount"),
            QStringLiteral("CGST Amount"),           QStringLiteral("SGST Amount"),
            QStringLiteral("Additional Tax Amount"), QStringLiteral("Total Tax Amount")};
}

QStringList NoteTypes::transactionTypes() const
{
    QStringList list;
    if (debitNote)
        list << QStringLiteral("Debit.Note");
    if (creditNote)
        list << QStringLiteral("Credit.Note");
    if (saleReturn)
        list << QStringLiteral("Sale Return");
    if (purchaseReturn)
        list << QStringLiteral("Purchase Return");
    if (list.isEmpty())
        list << QStringLiteral("Credit.Note") << QStringLiteral("Debit.Note")
             << QStringLiteral("Sale Return");
    return list;
}

namespace sectionFiles {

// A note to an unregistered party in the shop's own state, which the tool takes in b2cs as
// a negative amount (a debit note as a positive one) rather than in cdnur.
bool inShopState(const QString &place, const QString &shopState)
{
    return !shopState.isEmpty() && placeCode(place) == shopState;
}

// The same of a note as its search finds it: a shop that names no state of its own files a
// note where its bill goes, so one that charged no integrated tax nets into b2cs, as a bill
// that charged none is filed there.
bool noteInShopState(bool chargedIgst, const QString &place, const QString &shopState)
{
    return shopState.isEmpty() ? !chargedIgst : inShopState(place, shopState);
}

} // namespace sectionFiles

namespace sectionTotals {

// The totals line of a section, from the rows its file holds: each grid column set beside a
// column of the file shows the summary its workbook writes of that column (an invoice's or a
// note's value once, the amounts summed), every other column none (rates add up to nothing).
QVector<std::optional<data::Money>> ofFile(const SectionGrid &grid, const QString &fileName,
                                           const QVector<QStringList> &fileRows,
                                           std::initializer_list<std::pair<int, int>> gridToFile)
{
    QVector<std::optional<data::Money>> totals(grid.columns.size());
    const TemplateLayout *layout = templateLayout(fileName);
    if (!layout)
        return totals;
    const QVector<data::Money> summary = templateSummary(*layout, fileRows);
    for (const auto &[gridColumn, fileColumn] : gridToFile) {
        for (int i = 0; i < layout->summary.size(); ++i) {
            if (layout->summary[i].column == fileColumn &&
                layout->summary[i].kind != SummaryItem::DistinctCount)
                totals[gridColumn] = summary.value(i);
        }
    }
    return totals;
}

} // namespace sectionTotals

SectionGrid notesToUnregistered(db::Database &company, const Period &period, const NoteTypes &types)
{
    SectionGrid grid;
    grid.columns = {text("UR Type.", 1200),         text("Note No.", 2000),
                    text("Note/Refund Dt.", 1500),  text("Doc. Type", 1500),
                    text("Invoice/Rcpt No.", 1500), text("Invoice/Rcpt Dt.", 1500),
                    text("Reason", 1500),           text("Place", 1500),
                    amount("Value", 1500),          text("Rate", 1100),
                    amount("Taxable Amt", 1500),    amount("Cess Amt", 1500),
                    text("Pre GST", 1500)};
    const NoteLines notes = noteLines(company, period, types, "N");
    const QString shop = shopStateCode(company);
    db::Recordset rs = notes.lines;
    // A note on an export is "EXPWP" when it carries integrated tax, else "EXPWOP".
    QSet<qint64> withIgst;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (number(rs, "IGSTAmount") != 0)
            withIgst.insert(rs.id(QStringLiteral("VoucherID")));
    }
    // The rows the file holds: a note on an export has no place of supply; a note in the
    // shop's own state is filed in b2cs, not here.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const NoteKind kind = noteKind(field(rs, "TransactionType"));
        const bool abroad = number(rs, "OnExport") != 0;
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        const bool igst = notes.igstNotes.contains(row.tag);
        const QString place =
            abroad ? QString()
                   : chargedPlace(igst, field(rs, "StateCode"), field(rs, "GSTIN"), shop);
        if (!abroad && sectionFiles::noteInShopState(igst, place, shop))
            continue;
        const char *urType = !abroad ? "B2CL" : withIgst.contains(row.tag) ? "EXPWP" : "EXPWOP";
        row.cells = {QLatin1String(urType),
                     StripSpecialChars(field(rs, "PurchaseBillNo")),
                     FormatValue(rs.value(QStringLiteral("EntryDate")), DateCell),
                     QLatin1String(kind.docType),
                     StripSpecialChars(field(rs, "RefNo")),
                     referencedInvoiceDate(field(rs, "RefDate")),
                     QLatin1String(kind.reason),
                     place,
                     plainValue(notes.values, row.tag),
                     rateText(rs),
                     field(rs, "TaxableAmt"),
                     field(rs, "AdditionalTaxAmount"),
                     QStringLiteral("N")};
        grid.rows << row;
    }
    // Value, Taxable Amt and Cess Amt as cdnur.csv holds them.
    grid.totals = sectionTotals::ofFile(grid, QStringLiteral("cdnur.csv"),
                                        notesToUnregisteredCells(company, grid.rows),
                                        {{8, 5}, {10, 7}, {11, 8}});
    return grid;
}

SectionGrid notesToRegistered(db::Database &company, const Period &period, const NoteTypes &types)
{
    SectionGrid grid;
    grid.columns = {text("GST No.", 1200),          text("Invoice/Rcpt No.", 1500),
                    text("Invoice/Rcpt Dt.", 1500), text("Note No.", 2000),
                    text("Note/Refund Dt.", 1500),  text("Doc. Type", 1500),
                    text("Reason", 1500),           text("Place", 1500),
                    amount("Value", 1500),          amount("Rate", 1500),
                    amount("Taxable Amt", 1500),    amount("Cess Amt", 1500),
                    text("Pre GST", 1500)};
    const NoteLines notes = noteLines(company, period, types, "Y");
    const QString shop = shopStateCode(company);
    db::Recordset rs = notes.lines;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const NoteKind kind = noteKind(field(rs, "TransactionType"));
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        QString noteNo = StripSpecialChars(field(rs, "PurchaseBillNo"));
        if (!grid.rows.isEmpty() && grid.rows.last().tag == row.tag)
            noteNo.clear();
        const auto value = notes.values.constFind(row.tag);
        row.cells = {field(rs, "GSTIN"),
                     StripSpecialChars(field(rs, "RefNo")),
                     referencedInvoiceDate(field(rs, "RefDate")),
                     noteNo,
                     FormatValue(rs.value(QStringLiteral("EntryDate")), DateCell),
                     QLatin1String(kind.docType),
                     QLatin1String(kind.reason),
                     chargedPlace(notes.igstNotes.contains(row.tag), field(rs, "StateCode"),
                                  field(rs, "GSTIN"), shop),
                     value == notes.values.constEnd()
                         ? QString()
                         : paiseText(toPaise(*value, Rounding::HalfAwayFromZero)),
                     rateText(rs),
                     field(rs, "TaxableAmt"),
                     field(rs, "AdditionalTaxAmount"),
                     QStringLiteral("N")};
        grid.rows << row;
    }
    // Value, Taxable Amt and Cess Amt as cdnr.csv holds them.
    grid.totals = sectionTotals::ofFile(grid, QStringLiteral("cdnr.csv"),
                                        notesToRegisteredCells(company, grid.rows),
                                        {{8, 7}, {10, 9}, {11, 10}});
    return grid;
}

// The export sales of the period; with `lines`, of those of its lines alone.
static SectionGrid exportSales(db::Database &company, const Period &period,
                               const QVector<qint64> *lines);

SectionGrid exportInvoices(db::Database &company, const Period &period)
{
    return exportSales(company, period, nullptr);
}

SectionGrid exportInvoices(db::Database &company, const Period &period,
                           const SaleLineGroups &groups)
{
    return exportSales(company, period, &groups.exportLines);
}

SectionGrid exportSales(db::Database &company, const Period &period, const QVector<qint64> *lines)
{
    SectionGrid grid;
    GridColumn cess = amount("Cess Amt", 1500);
    cess.visible = false; // for the files, which carry it
    grid.columns = {text("Export Type", 1200),       text("Invoice No.", 1500),
                    text("Invoice Dt.", 1500),       amount("Value", 1500),
                    text("Port Code", 2000),         text("Shipping Bill No.", 1500),
                    text("Shipping Bill Dt.", 1500), amount("Rate", 1500),
                    amount("Taxable Amt", 1500),     cess};
    // Export lines found already are read by their keys, when one statement can hold them
    // (the unary "+" keeps the engine off the type and date indexes); none found leaves
    // nothing to read.
    constexpr qsizetype KeysInOneStatement = 900;
    if (lines && lines->isEmpty())
        return grid;
    const bool keyed = lines && lines->size() <= KeysInOneStatement;
    QString where = QStringLiteral("%1v.TransactionType = 'Sale' AND v.SaleTypeID IN (SELECT "
                                   "SaleTypeID FROM SaleType WHERE Region = 'Central' AND "
                                   "TypeOfCentralTransaction = 'Export') AND %1v.EntryDate >= ? "
                                   "AND %1v.EntryDate < ?")
                        .arg(keyed ? QStringLiteral("+") : QString());
    db::Params params = periodParams(period);
    if (keyed) {
        where += QStringLiteral(" AND v.rowid IN (%1)")
                     .arg(QStringList(lines->size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const qint64 key : *lines)
            params << key;
    }
    db::Recordset rs = company.query(
        QStringLiteral("SELECT v.*, vo.Station AS PortCode, vo.GRRRNo AS ShippingBillNo "
                       "FROM VAT v LEFT JOIN Voucher vo ON vo.VoucherID = v.VoucherID "
                       "WHERE %1 ORDER BY v.EntryDate, v.VoucherID, v.rowid")
            .arg(where),
        params);
    const QHash<qint64, data::Money> values = documentValues(
        company, QStringLiteral("SELECT v.VoucherID FROM VAT v WHERE %1").arg(where), params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant igst = rs.value(QStringLiteral("IGSTAmount"));
        const QVariant cgst = rs.value(QStringLiteral("CGSTAmount"));
        const bool withoutTax =
            !igst.isNull() && !cgst.isNull() && igst.toDouble() == 0 && cgst.toDouble() == 0;
        const QString date = FormatValue(rs.value(QStringLiteral("EntryDate")), DateCell);
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        row.cells = {QLatin1String(withoutTax ? "WOPAY" : "WPAY"),
                     StripSpecialChars(field(rs, "PurchaseBillNo")),
                     date,
                     plainValue(values, row.tag),
                     field(rs, "PortCode"),
                     field(rs, "ShippingBillNo"),
                     date,
                     rateText(rs),
                     field(rs, "TaxableAmt"),
                     field(rs, "AdditionalTaxAmount")};
        grid.rows << row;
    }
    // Value, Taxable Amt and the cess as exp.csv holds them.
    grid.totals = sectionTotals::ofFile(grid, QStringLiteral("exp.csv"),
                                        exportInvoiceCells(grid.rows), {{3, 3}, {8, 8}, {9, 9}});
    return grid;
}

namespace {

// The value of the documents a file holds, each counted once as the tool keys it: the figure
// of its workbook's summary ("Total Invoice Value").
qint64 fileDocumentsValue(const QString &fileName, const QVector<QStringList> &rows)
{
    const TemplateLayout *layout = templateLayout(fileName);
    if (!layout)
        return 0;
    const QVector<data::Money> summary = templateSummary(*layout, rows);
    for (int i = 0; i < layout->summary.size(); ++i) {
        if (layout->summary[i].kind == SummaryItem::DistinctSum)
            return qint64(
                std::llround((summary.value(i) * data::Money(100)).roundedAway(0).toDouble()));
    }
    return 0;
}

} // namespace

SectionResult b2bInvoices(db::Database &company, const Period &period)
{
    SectionResult result = b2bInvoices(groupSaleLines(company, period, SaleLineGroups::B2b));
    // "Total Bills Amount" as the file's summary counts the bills.
    if (!result.totals.isEmpty())
        result.totals[0].paise = fileDocumentsValue(
            QStringLiteral("b2b.csv"), b2bCells(company, result.grid.rows, TemplateKind::Xlsx));
    return result;
}

namespace b2bListing {

// The b2b grouping's columns, found once by name.
struct Columns
{
    explicit Columns(const db::Recordset &rs)
    {
        const QStringList names = rs.fieldNames();
        const auto at = [&names](const char *name) {
            return int(names.indexOf(QLatin1String(name)));
        };
        voucher = at("VoucherID");
        total = at("BillTotal");
        gstin = at("BuyerGSTIN");
        billNo = at("BillNo");
        billDate = at("BillDate");
        place = at("Place");
        ot3 = at("OT3");
        const char *const rateNames[] = {"IGSTPercentage", "CGSTPercentage", "SGSTPercentage",
                                         "AdditionalTaxPercentage"};
        const char *const sumNames[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 4; ++i)
            rates[i] = at(rateNames[i]);
        for (int i = 0; i < 5; ++i)
            sums[i] = at(sumNames[i]);
    }
    int voucher, total, gstin, billNo, billDate, place, ot3;
    int rates[4]; // IGST, CGST, SGST, additional tax
    int sums[5];  // taxable, IGST, CGST, SGST, additional tax
};

// The grid rows of groups [from, to) and their totals in paise: the bills' values (each
// bill once), then the five sums.
struct Part
{
    QVector<GridRow> rows;
    qint64 totals[6] = {};
};

qint64 voucherOf(const QVector<QVariant> &row, const Columns &c)
{
    return qint64(std::llround(db::variantNumber(row.at(c.voucher))));
}

void listGroups(const db::Recordset &rs, const Columns &c, int from, int to, Part &out)
{
    RepeatedDateCells dates;
    out.rows.reserve(to - from);
    for (int r = from; r < to; ++r) {
        const QVector<QVariant> &v = rs.row(r);
        const qint64 voucher = voucherOf(v, c);
        const QVariant &total = v.at(c.total);
        const qint64 billPaise = toPaise(total.toDouble(), Rounding::HalfEven);
        const bool firstOfBill = r == 0 || voucherOf(rs.row(r - 1), c) != voucher;
        GridRow row;
        row.tag = voucher;
        row.cells = {plainText(v.at(c.gstin)),
                     QString::number(voucher),
                     StripSpecialChars(plainText(v.at(c.billNo))),
                     dates.cell(v.at(c.billDate)),
                     total.isNull() ? QString() : paiseText(billPaise),
                     plainText(v.at(c.sums[0])),
                     plainText(v.at(c.rates[0])),
                     plainText(v.at(c.sums[1])),
                     plainText(v.at(c.rates[1])),
                     plainText(v.at(c.sums[2])),
                     plainText(v.at(c.rates[2])),
                     plainText(v.at(c.sums[3])),
                     plainText(v.at(c.rates[3])),
                     plainText(v.at(c.sums[4])),
                     placeOfSupply(plainText(v.at(c.place))),
                     QString(),
                     plainText(v.at(c.ot3))};
        out.rows.append(std::move(row));
        if (firstOfBill)
            out.totals[0] += billPaise;
        for (int i = 0; i < 5; ++i)
            out.totals[i + 1] += toPaise(db::variantNumber(v.at(c.sums[i])), Rounding::HalfEven);
    }
}

} // namespace b2bListing

SectionResult b2bInvoices(const SaleLineGroups &groups)
{
    using namespace b2bListing;
    SectionResult result;
    result.grid.columns = b2bColumns();
    const db::Recordset &rs = groups.b2b;
    const Columns columns(rs);
    // A year of a busy shop has tens of thousands of groups: they are made into rows in up
    // to four runs side by side, each run's rows after the run before.
    const int count = rs.recordCount();
    const int runs = std::clamp(count / 4096, 1, 4);
    std::vector<Part> parts(static_cast<size_t>(runs));
    std::vector<std::future<void>> pending;
    for (int i = 1; i < runs; ++i)
        pending.push_back(std::async(std::launch::async, [&, i] {
            listGroups(rs, columns, count * i / runs, count * (i + 1) / runs, parts[size_t(i)]);
        }));
    listGroups(rs, columns, 0, count / runs, parts[0]);
    for (std::future<void> &f : pending)
        f.get();
    qint64 totals[6] = {};
    result.grid.rows.reserve(count);
    for (Part &part : parts) {
        result.grid.rows += std::move(part.rows);
        for (int i = 0; i < 6; ++i)
            totals[i] += part.totals[i];
    }
    const auto [bills, taxable, igst, cgst, sgst, cess] = totals;
    result.totals = boxes(b2bTotalCaptions(),
                          {bills, taxable, igst, cgst, sgst, cess, igst + cgst + sgst + cess});
    return result;
}

SectionResult b2cLargeInvoices(db::Database &company, const Period &period)
{
    SectionResult result =
        b2cLargeInvoices(groupSaleLines(company, period, SaleLineGroups::B2cLarge));
    if (!result.totals.isEmpty())
        result.totals[0].paise = fileDocumentsValue(QStringLiteral("b2cl.csv"),
                                                    b2cLargeCells(company, result.grid.rows));
    return result;
}

SectionResult b2cLargeInvoices(const SaleLineGroups &groups)
{
    SectionResult result;
    result.grid.columns = b2cLargeColumns();
    db::Recordset rs = groups.b2cLarge;
    qint64 bills = 0, taxableSum = 0, igst = 0, cess = 0;
    RepeatedDateCells dates;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 voucher = rs.id(QStringLiteral("VoucherID"));
        const QVariant total = rs.value(QStringLiteral("BillTotal"));
        const qint64 billPaise = toPaise(total.toDouble(), Rounding::HalfEven);
        const bool firstOfBill =
            result.grid.rows.isEmpty() || result.grid.rows.last().tag != voucher;
        GridRow row;
        row.tag = voucher;
        row.cells = {StripSpecialChars(field(rs, "BillNo")),
                     dates.cell(rs.value(QStringLiteral("EntryDate"))),
                     total.isNull() ? QString() : paiseText(billPaise),
                     placeOfSupply(field(rs, "Place")),
                     field(rs, "Rate"),
                     field(rs, "a"),
                     field(rs, "c"),
                     field(rs, "OT3")};
        result.grid.rows << row;
        if (firstOfBill)
            bills += billPaise;
        taxableSum += paise(rs, "a");
        igst += paise(rs, "b");
        cess += paise(rs, "c");
    }
    result.totals = boxes(b2cLargeTotalCaptions(), {bills, taxableSum, igst, cess, igst + cess});
    return result;
}

SectionResult b2cSmallSupplies(db::Database &company, const Period &period)
{
    return b2cSmallSupplies(company, period,
                            groupSaleLines(company, period, SaleLineGroups::B2cSmall));
}

namespace b2cSmallNetting {

// The b2cs groups as the file holds them: the small supplies' groups (the columns of
// SaleLineGroups::b2cSmall) with the notes to unregistered parties in the shop's own state
// netted into the group of their place, operator and rates (a debit note added, a credit note
// or sale return taken off). A note of rates no sale of its place carries makes a group of its
// own, after the others. Notes on exports go to cdnur, those on nil-rated supplies to exemp.
db::Recordset withNotes(db::Database &company, const Period &period, const db::Recordset &sales)
{
    enum { State, Ot3, Taxable, IgstRate, Igst, CgstRate, Cgst, SgstRate, Sgst, CessRate, Cess };
    static const int amounts[] = {Taxable, Igst, Cgst, Sgst, Cess};
    const auto keyOf = [](const QVariant &state, const QVariant &ot3, const QVariant &igst,
                          const QVariant &cgst, const QVariant &sgst, const QVariant &cess) {
        // An operator's Null and empty GST numbers are two groups, as the sales group them.
        return QStringList{plainText(state), ot3.isNull() ? QStringLiteral("\x1f") : plainText(ot3),
                           plainText(igst),  plainText(cgst),
                           plainText(sgst),  plainText(cess)};
    };
    QVector<QVector<QVariant>> rows;
    QVector<std::array<ExactSum, 5>> sums;
    QHash<QStringList, int> at;
    for (int r = 0; r < sales.recordCount(); ++r) {
        const QVector<QVariant> &v = sales.row(r);
        at.insert(keyOf(v[State], v[Ot3], v[IgstRate], v[CgstRate], v[SgstRate], v[CessRate]),
                  int(rows.size()));
        rows << v;
        std::array<ExactSum, 5> s;
        for (size_t a = 0; a < 5; ++a)
            s[a].add(v[amounts[a]]);
        sums << s;
    }
    const QString shop = shopStateCode(company);
    const NoteLines unregistered = noteLines(company, period, NoteTypes{}, "N");
    db::Recordset notes = unregistered.lines;
    for (notes.moveFirst(); !notes.eof(); notes.moveNext()) {
        if (number(notes, "OnExport") != 0)
            continue;
        const qint64 voucher = notes.id(QStringLiteral("VoucherID"));
        const bool igst = unregistered.igstNotes.contains(voucher);
        const QString place =
            chargedPlace(igst, field(notes, "StateCode"), field(notes, "GSTIN"), shop);
        if (!sectionFiles::noteInShopState(igst, place, shop))
            continue;
        const auto value = [&notes](const char *name) { return notes.value(QLatin1String(name)); };
        const QVariant state = placeCode(place);
        const QStringList key =
            keyOf(state, value("OT3"), value("IGSTPercentage"), value("CGSTPercentage"),
                  value("SGSTPercentage"), value("AdditionalTaxPercentage"));
        auto found = at.constFind(key);
        if (found == at.cend()) {
            found = at.insert(key, int(rows.size()));
            rows << QVector<QVariant>{state,      value("OT3"),
                                      QVariant(), value("IGSTPercentage"),
                                      QVariant(), value("CGSTPercentage"),
                                      QVariant(), value("SGSTPercentage"),
                                      QVariant(), value("AdditionalTaxPercentage"),
                                      QVariant()};
            sums << std::array<ExactSum, 5>{};
        }
        const bool debit = field(notes, "TransactionType") == QLatin1String("Debit.Note");
        static const char *const names[] = {"TaxableAmt", "IGSTAmount", "CGSTAmount", "SGSTAmount",
                                            "AdditionalTaxAmount"};
        for (size_t a = 0; a < 5; ++a) {
            const data::Money m = moneyOf(value(names[a]));
            sums[*found][a].add(debit ? m : -m);
        }
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (size_t a = 0; a < 5; ++a)
            rows[r][amounts[a]] = sums[r][a].result();
    }
    return db::Recordset(sales.fieldNames(), std::move(rows));
}

} // namespace b2cSmallNetting

SectionResult b2cSmallSupplies(db::Database &company, const Period &period,
                               const SaleLineGroups &groups)
{
    SectionResult result;
    result.grid.columns = b2cSmallColumns();
    db::Recordset rs = b2cSmallNetting::withNotes(company, period, groups.b2cSmall);
    LineTaxSums sums;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.cells = QStringList{placeOfSupply(field(rs, "State")), field(rs, "TaxableAmt")} +
                    taxCells(rs) + QStringList{field(rs, "OT3")};
        result.grid.rows << row;
        sums.add(rs);
    }
    result.totals = boxes(b2cSmallTotalCaptions(),
                          {sums.taxable, sums.igst, sums.cgst, sums.sgst, sums.cess, sums.tax()});
    return result;
}

namespace sectionFiles {

// The state code and GST number that decide a document's place of supply, for the rows whose
// place the grid leaves empty: a bill's from its buyer's account, a note's or an export's
// from its first tax line.
enum class PlaceFrom { Buyer, TaxLine };

QHash<qint64, QString> missingPlaces(db::Database &company, const QVector<GridRow> &rows,
                                     int placeColumn, PlaceFrom from, const QString &shopState)
{
    QVector<qint64> vouchers;
    for (const GridRow &row : rows) {
        if (row.tag != 0 && row.cells.value(placeColumn).isEmpty() && !vouchers.contains(row.tag))
            vouchers << row.tag;
    }
    QHash<qint64, QString> places;
    if (vouchers.isEmpty())
        return places;
    const QString select =
        from == PlaceFrom::Buyer
            ? QStringLiteral("SELECT vo.VoucherID, %2, %3 FROM Voucher vo LEFT JOIN "
                             "Account acc ON acc.AccountID = vo.PartyID WHERE vo.VoucherID IN "
                             "(%1)")
                  .arg(QStringLiteral("%1"),
                       billedParty(QStringLiteral("vo.VoucherID"), QStringLiteral("StateCode"),
                                   QStringLiteral("acc.OT23")),
                       billedParty(QStringLiteral("vo.VoucherID"), QStringLiteral("GSTIN"),
                                   QStringLiteral("acc.OT21")))
            : QStringLiteral("SELECT VoucherID, StateCode, GSTIN FROM VAT WHERE VoucherID IN "
                             "(%1) ORDER BY rowid");
    db::queryByKeys(company, vouchers, select, [&](const db::Recordset &rs) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const qint64 voucher = rs.row(r).at(0).toLongLong();
            if (!places.contains(voucher))
                places.insert(voucher, filePlace(db::variantText(rs.row(r).at(1)),
                                                 db::variantText(rs.row(r).at(2)), shopState));
        }
    });
    // A document that is not there any more still gets a place.
    for (const qint64 voucher : vouchers) {
        if (!places.contains(voucher))
            places.insert(voucher, placeOfSupply(shopState));
    }
    return places;
}

QString placeOf(const GridRow &row, int placeColumn, const QHash<qint64, QString> &missing)
{
    const QString shown = row.cells.value(placeColumn);
    return shown.isEmpty() ? missing.value(row.tag) : shown;
}

// The note types of the files: a sale return is a credit note.
QString noteType(const QString &docType)
{
    return docType == QLatin1String("R") ? QStringLiteral("C") : docType;
}

QString exportedRateText(const QStringList &c, int igst, int cgst, int sgst)
{
    return plainNumber(
        exportedRate(c.value(igst).toDouble(), c.value(cgst).toDouble(), c.value(sgst).toDouble()));
}

} // namespace sectionFiles

QVector<QStringList> notesToUnregisteredCells(db::Database &company, const QVector<GridRow> &rows)
{
    using namespace sectionFiles;
    const QString shop = shopStateCode(company);
    const QHash<qint64, QString> missing =
        missingPlaces(company, rows, 7, PlaceFrom::TaxLine, shop);
    // UR Type, Note Number, Note Date, Note Type, Place Of Supply, Note Value, Rate, Taxable
    // Value, Cess Amount.
    DocumentRows out(6, {7, 8});
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        const QStringList &c = row.cells;
        const bool abroad = c.value(0) != QLatin1String("B2CL");
        const QString place = abroad ? QString() : placeOf(row, 7, missing);
        if (!abroad && inShopState(place, shop))
            continue;
        QString number = c.value(1);
        if (number.isEmpty())
            number = voucherBillNo(company, row.tag);
        out.add(row.tag, {c.value(0), number, c.value(2), noteType(c.value(3)), place, c.value(8),
                          c.value(9), c.value(10), c.value(11)});
    }
    return out.rows();
}

QVector<QStringList> notesToRegisteredCells(db::Database &company, const QVector<GridRow> &rows)
{
    using namespace sectionFiles;
    const QString shop = shopStateCode(company);
    const QHash<qint64, QString> missing =
        missingPlaces(company, rows, 7, PlaceFrom::TaxLine, shop);
    // The grid shows a note's number on its first row only.
    QHash<qint64, QString> numbers;
    for (const GridRow &row : rows) {
        if (row.tag != 0 && !row.cells.value(3).isEmpty() && !numbers.contains(row.tag))
            numbers.insert(row.tag, row.cells.value(3));
    }
    // GSTIN/UIN of Recipient, Note Number, Note Date, Note Type, Place Of Supply, Reverse
    // Charge, Note Supply Type, Note Value, Rate, Taxable Value, Cess Amount.
    DocumentRows notes(8, {9, 10});
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        const QStringList &c = row.cells;
        QString number = numbers.value(row.tag);
        if (number.isEmpty())
            number = voucherBillNo(company, row.tag);
        notes.add(row.tag,
                  {data::gstinAsFiled(c.value(0)), number, c.value(4), noteType(c.value(5)),
                   placeOf(row, 7, missing), QStringLiteral("N"), QStringLiteral("Regular"),
                   c.value(8), c.value(9), c.value(10), c.value(11)});
    }
    QVector<QStringList> out = notes.rows();
    // The tool takes a registered party's note only with a taxable value above 0.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const QStringList &r) {
                                 return data::Money::fromText(r.value(9)) <= data::Money();
                             }),
              out.end());
    return out;
}

QVector<QStringList> exportInvoiceCells(const QVector<GridRow> &rows)
{
    // Export Type, Invoice Number, Invoice date, Invoice Value, Port Code, Shipping Bill
    // Number, Shipping Bill Date, Rate, Taxable Value, Cess Amount.
    DocumentRows out(7, {8, 9});
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        const QStringList &c = row.cells;
        // A shipping bill's number and date go together: without a number, no date.
        const bool shipped = !c.value(5).trimmed().isEmpty();
        out.add(row.tag, {c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5),
                          shipped ? c.value(6) : QString(), c.value(7), c.value(8), c.value(9)});
    }
    return out.rows();
}

QVector<QStringList> b2bCells(db::Database &company, const QVector<GridRow> &rows,
                              TemplateKind kind)
{
    using namespace sectionFiles;
    const QString shop = shopStateCode(company);
    const QHash<qint64, QString> missing = missingPlaces(company, rows, 14, PlaceFrom::Buyer, shop);
    // An empty invoice number: the voucher's own (as empty, stripped), and in the CSV file a
    // letter, the same for every row of one bill, that moves on for the next such bill and
    // starts again at "A" after a bill with a number.
    std::vector<QString> ownNumbers(size_t(rows.size()));
    {
        QHash<qint64, QString> lettered;
        char16_t letter = u'A';
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const GridRow &row = rows[r];
            if (row.tag == 0)
                continue;
            if (!row.cells.value(2).isEmpty()) {
                letter = u'A';
            } else if (lettered.contains(row.tag)) {
                ownNumbers[size_t(r)] = lettered.value(row.tag);
            } else {
                QString invoice = voucherBillNo(company, row.tag);
                if (kind == TemplateKind::Csv) {
                    invoice += QChar(letter);
                    if (letter < 0xFFFD)
                        ++letter;
                }
                lettered.insert(row.tag, invoice);
                ownNumbers[size_t(r)] = invoice;
            }
        }
    }
    // GSTIN/UIN of Recipient, Invoice Number, Invoice date, Invoice Value, Place Of Supply,
    // Reverse Charge, Invoice Type, E-Commerce GSTIN, Rate, Taxable Value, Cess Amount.
    const auto cellsOf = [&](qsizetype from, qsizetype to) {
        DocumentRows out(8, {9, 10});
        for (qsizetype r = from; r < to; ++r) {
            const GridRow &row = rows[r];
            if (row.tag == 0)
                continue;
            const QStringList &c = row.cells;
            const QString invoice = c.value(2).isEmpty() ? ownNumbers[size_t(r)] : c.value(2);
            out.add(row.tag,
                    {data::gstinAsFiled(c.value(0)), invoice, c.value(3), c.value(4),
                     placeOf(row, 14, missing), QStringLiteral("N"), QStringLiteral("Regular"),
                     c.value(16), exportedRateText(c, 6, 8, 10), c.value(5), c.value(13)});
        }
        return out.rows();
    };
    // A year's rows are made in runs side by side, each run whole bills: when every bill's
    // rows lie together, rows of one bill are never in two runs, so the runs' rows one after
    // another are the rows of one run.
    std::vector<qsizetype> starts{0};
    constexpr qsizetype RowsPerRun = 8192;
    if (rows.size() >= 2 * RowsPerRun) {
        const qsizetype runs = std::min<qsizetype>(4, rows.size() / RowsPerRun);
        QSet<qint64> seen;
        bool together = true;
        for (qsizetype r = 0; r < rows.size() && together; ++r) {
            const qint64 tag = rows[r].tag;
            if (tag == 0 || (r > 0 && rows[r - 1].tag == tag))
                continue;
            together = !seen.contains(tag);
            seen.insert(tag);
            if (qsizetype(starts.size()) < runs &&
                r >= rows.size() * qsizetype(starts.size()) / runs)
                starts.push_back(r);
        }
        if (!together)
            starts = {0};
    }
    starts.push_back(rows.size());
    std::vector<std::future<QVector<QStringList>>> later;
    for (size_t i = 1; i + 1 < starts.size(); ++i)
        later.push_back(std::async(std::launch::async, cellsOf, starts[i], starts[i + 1]));
    QVector<QStringList> out = cellsOf(starts[0], starts[1]);
    for (std::future<QVector<QStringList>> &run : later)
        out.append(run.get());
    return out;
}

QVector<QStringList> b2cLargeCells(db::Database &company, const QVector<GridRow> &rows)
{
    using namespace sectionFiles;
    const QString shop = shopStateCode(company);
    const QHash<qint64, QString> missing = missingPlaces(company, rows, 3, PlaceFrom::Buyer, shop);
    // Invoice Number, Invoice date, Invoice Value, Place Of Supply, Rate, Taxable Value, Cess
    // Amount, E-Commerce GSTIN.
    DocumentRows out(4, {5, 6});
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        const QStringList &c = row.cells;
        out.add(row.tag, {c.value(0), c.value(1), c.value(2), placeOf(row, 3, missing), c.value(4),
                          c.value(5), c.value(6), c.value(7)});
    }
    return out.rows();
}

QVector<QStringList> b2cSmallCells(db::Database &company, const Period &period)
{
    return b2cSmallCells(company, period,
                         groupSaleLines(company, period, SaleLineGroups::B2cSmall));
}

QVector<QStringList> b2cSmallCells(db::Database &company, const Period &period,
                                   const SaleLineGroups &groups)
{
    const QString shop = shopStateCode(company);
    // One row per place, rate and e-commerce operator: Type, Place Of Supply, Rate, Taxable
    // Value, Cess Amount, E-Commerce GSTIN.
    FileRows merged({1, 2, 5}, {3, 4});
    db::Recordset rs = b2cSmallNetting::withNotes(company, period, groups.b2cSmall);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString ecommerce = field(rs, "OT3");
        merged.add(
            {QLatin1String(ecommerce.isEmpty() ? "OE" : "E"),
             filePlace(field(rs, "State"), QString(), shop),
             plainNumber(exportedRate(number(rs, "IGSTPercentage"), number(rs, "CGSTPercentage"),
                                      number(rs, "SGSTPercentage"))),
             moneyOf(rs.value(QStringLiteral("TaxableAmt"))).toText(),
             moneyOf(rs.value(QStringLiteral("AdditionalTaxAmount"))).toText(), ecommerce});
    }
    QVector<QStringList> out = merged.rows();
    out.erase(std::remove_if(
                  out.begin(), out.end(),
                  [](const QStringList &r) { return data::Money::fromText(r.value(3)).isZero(); }),
              out.end());
    return out;
}

} // namespace gstreturns
