#include "gstreturns/Sections.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/DateServices.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <cmath>
#include <future>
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

db::Recordset noteLines(db::Database &company, const Period &period, const NoteTypes &types,
                        const char *credit)
{
    const QStringList list = types.transactionTypes();
    db::Params params;
    for (const QString &t : list)
        params << t;
    params += periodParams(period);
    params << QString::fromLatin1(credit);
    return company.query(
        QStringLiteral(
            "SELECT v.*, vo.OriginalInvoiceNo AS RefNo, vo.OriginalInvoiceDate AS RefDate, "
            "pt.TypeOfCentralTransaction AS PurchaseCentral, "
            "st.TypeOfCentralTransaction AS SaleCentral "
            "FROM VAT v LEFT JOIN Voucher vo ON vo.VoucherID = v.VoucherID "
            "LEFT JOIN PurchaseType pt ON pt.PurchaseTypeID = v.PurchaseTypeID "
            "LEFT JOIN SaleType st ON st.SaleTypeID = v.SaleTypeID "
            "WHERE v.TransactionType IN (%1) AND v.EntryDate >= ? AND v.EntryDate < ? "
            "AND v.InputTaxCredit = ? ORDER BY v.EntryDate, v.VoucherID, v.rowid")
            .arg(placeholders(int(list.size()))),
        params);
}

// The voucher's own note or bill number, for the exports' suffixed numbers.
QString voucherBillNo(db::Database &company, qint64 voucherId)
{
    return StripSpecialChars(db::variantText(company.scalar(
        QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {voucherId})));
}

// The rule of the note exports: an empty number cell gets the voucher's number with a
// letter that starts at "A" and moves on after each use; a filled cell sets it back.
class SuffixedNumber
{
public:
    QString next(db::Database &company, const GridRow &row, int column)
    {
        const QString own = row.cells.value(column);
        if (!own.isEmpty()) {
            m_letter = u'A';
            return own;
        }
        const QString number = voucherBillNo(company, row.tag) + QChar(m_letter);
        // Past "Z" the letters go on with the next characters, as far as a character goes.
        if (m_letter < 0xFFFD)
            ++m_letter;
        return number;
    }

private:
    char16_t m_letter = u'A';
};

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
    db::Recordset rs = noteLines(company, period, types, "N");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString type = field(rs, "TransactionType");
        const NoteKind kind = noteKind(type);
        const bool note =
            type == QLatin1String("Debit.Note") || type == QLatin1String("Credit.Note");
        const QString central = note ? field(rs, "PurchaseCentral") : field(rs, "SaleCentral");
        const bool abroad = central == QLatin1String(note ? "Import" : "Export");
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        row.cells = {QLatin1String(abroad ? "EXPWP" : "B2CL"),
                     StripSpecialChars(field(rs, "PurchaseBillNo")),
                     FormatValue(rs.value(QStringLiteral("EntryDate")), DateCell),
                     QLatin1String(kind.docType),
                     StripSpecialChars(field(rs, "RefNo")),
                     referencedInvoiceDate(field(rs, "RefDate")),
                     QLatin1String(kind.reason),
                     StateNameFromCode(field(rs, "StateCode")),
                     field(rs, "TotalAmount"),
                     rateText(rs),
                     field(rs, "TaxableAmt"),
                     field(rs, "AdditionalTaxAmount"),
                     QStringLiteral("N")};
        grid.rows << row;
    }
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
    db::Recordset rs = noteLines(company, period, types, "Y");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const NoteKind kind = noteKind(field(rs, "TransactionType"));
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        QString noteNo = StripSpecialChars(field(rs, "PurchaseBillNo"));
        if (!grid.rows.isEmpty() && grid.rows.last().tag == row.tag)
            noteNo.clear();
        row.cells = {field(rs, "GSTIN"),
                     StripSpecialChars(field(rs, "RefNo")),
                     referencedInvoiceDate(field(rs, "RefDate")),
                     noteNo,
                     FormatValue(rs.value(QStringLiteral("EntryDate")), DateCell),
                     QLatin1String(kind.docType),
                     QLatin1String(kind.reason),
                     StateNameFromCode(field(rs, "StateCode")),
                     FormatValue(rs.value(QStringLiteral("TotalAmount")), QStringLiteral("0.00")),
                     rateText(rs),
                     field(rs, "TaxableAmt"),
                     field(rs, "AdditionalTaxAmount"),
                     QStringLiteral("N")};
        grid.rows << row;
    }
    return grid;
}

SectionGrid exportInvoices(db::Database &company, const Period &period)
{
    SectionGrid grid;
    grid.columns = {
        text("Export Type", 1200),       text("Invoice No.", 1500), text("Invoice Dt.", 1500),
        amount("Value", 1500),           text("Port Code", 2000),   text("Shipping Bill No.", 1500),
        text("Shipping Bill Dt.", 1500), amount("Rate", 1500),      amount("Taxable Amt", 1500)};
    db::Recordset rs = company.query(
        QStringLiteral(
            "SELECT v.*, vo.Station AS PortCode, vo.GRRRNo AS ShippingBillNo "
            "FROM VAT v LEFT JOIN Voucher vo ON vo.VoucherID = v.VoucherID "
            "WHERE v.TransactionType = 'Sale' AND v.SaleTypeID IN (SELECT SaleTypeID FROM "
            "SaleType WHERE Region = 'Central' AND TypeOfCentralTransaction = 'Export') "
            "AND v.EntryDate >= ? AND v.EntryDate < ? "
            "ORDER BY v.EntryDate, v.VoucherID, v.rowid"),
        periodParams(period));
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
                     field(rs, "TotalAmount"),
                     field(rs, "PortCode"),
                     field(rs, "ShippingBillNo"),
                     date,
                     rateText(rs),
                     field(rs, "TaxableAmt")};
        grid.rows << row;
    }
    return grid;
}

SectionResult b2bInvoices(db::Database &company, const Period &period)
{
    return b2bInvoices(groupSaleLines(company, period, SaleLineGroups::B2b));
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
        state = at("BuyerState");
        ot3 = at("OT3");
        const char *const rateNames[] = {"IGSTPercentage", "CGSTPercentage", "SGSTPercentage",
                                         "AdditionalTaxPercentage"};
        const char *const sumNames[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 4; ++i)
            rates[i] = at(rateNames[i]);
        for (int i = 0; i < 5; ++i)
            sums[i] = at(sumNames[i]);
    }
    int voucher, total, gstin, billNo, billDate, state, ot3;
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
                     StateNameFromCode(plainText(v.at(c.state))),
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
    return b2cLargeInvoices(groupSaleLines(company, period, SaleLineGroups::B2cLarge));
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
                     StateNameFromCode(field(rs, "BuyerState")),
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
    return b2cSmallSupplies(groupSaleLines(company, period, SaleLineGroups::B2cSmall));
}

SectionResult b2cSmallSupplies(const SaleLineGroups &groups)
{
    SectionResult result;
    result.grid.columns = b2cSmallColumns();
    db::Recordset rs = groups.b2cSmall;
    LineTaxSums sums;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.cells = QStringList{StateNameFromCode(field(rs, "State")), field(rs, "TaxableAmt")} +
                    taxCells(rs) + QStringList{field(rs, "OT3")};
        result.grid.rows << row;
        sums.add(rs);
    }
    result.totals = boxes(b2cSmallTotalCaptions(),
                          {sums.taxable, sums.igst, sums.cgst, sums.sgst, sums.cess, sums.tax()});
    return result;
}

QVector<qint64> columnTotals(const SectionGrid &grid)
{
    QVector<qint64> totals(grid.columns.size(), 0);
    for (const GridRow &row : grid.rows) {
        for (int c = 0; c < grid.columns.size(); ++c) {
            double v = 0;
            if (grid.columns[c].numeric && readsAsNumber(row.cells.value(c).trimmed(), &v))
                totals[c] += toPaise(v, Rounding::HalfEven);
        }
    }
    return totals;
}

QVector<QStringList> notesToUnregisteredCells(db::Database &company, const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    SuffixedNumber invoice;
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        QStringList cells = row.cells.mid(0, 13);
        cells[4] = invoice.next(company, row, 4);
        out << cells;
    }
    return out;
}

QVector<QStringList> notesToRegisteredCells(db::Database &company, const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    SuffixedNumber note;
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        QStringList cells = row.cells.mid(0, 13);
        cells[3] = note.next(company, row, 3);
        out << cells;
    }
    return out;
}

QVector<QStringList> exportInvoiceCells(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        if (row.tag != 0)
            out << row.cells.mid(0, 9);
    }
    return out;
}

QVector<QStringList> b2bCells(db::Database &company, const QVector<GridRow> &rows,
                              TemplateKind kind)
{
    QVector<QStringList> out;
    char16_t letter = u'A';
    for (const GridRow &row : rows) {
        if (row.tag == 0)
            continue;
        const QStringList &c = row.cells;
        QString invoice = c.value(2);
        if (!invoice.isEmpty()) {
            letter = u'A';
        } else {
            invoice = voucherBillNo(company, row.tag);
            if (kind == TemplateKind::Csv) {
                invoice += QChar(letter);
                if (letter < 0xFFFD)
                    ++letter;
            }
        }
        const double rate =
            exportedRate(c.value(6).toDouble(), c.value(8).toDouble(), c.value(10).toDouble());
        out << QStringList{c.value(0),
                           invoice,
                           c.value(3),
                           c.value(4),
                           c.value(14),
                           QStringLiteral("N"),
                           QStringLiteral("Regular"),
                           c.value(16),
                           plainNumber(rate),
                           c.value(5),
                           c.value(13)};
    }
    return out;
}

QVector<QStringList> b2cLargeCells(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        if (row.tag != 0)
            out << row.cells.mid(0, 8);
    }
    return out;
}

QVector<QStringList> b2cSmallCells(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        const QStringList &c = row.cells;
        double taxable = 0;
        if (!readsAsNumber(c.value(1).trimmed(), &taxable) || taxable == 0)
            continue;
        const double rate =
            exportedRate(c.value(2).toDouble(), c.value(4).toDouble(), c.value(6).toDouble());
        out << QStringList{QLatin1String(c.value(10).isEmpty() ? "OE" : "E"),
                           c.value(0),
                           plainNumber(rate),
                           c.value(1),
                           c.value(9),
                           c.value(10)};
    }
    return out;
}

} // namespace gstreturns
