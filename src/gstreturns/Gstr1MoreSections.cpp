#include "gstreturns/Gstr1MoreSections.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"

namespace gstreturns {

namespace {

GridColumn column(const char *caption, int width, Align align = Align::Left, bool numeric = false,
                  const char *format = "")
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.align = align;
    c.numeric = numeric;
    c.format = QString::fromLatin1(format);
    return c;
}

GridColumn rateColumn(const char *caption, int width)
{
    return column(caption, width, Align::Centre, true);
}

GridColumn amountColumn(const char *caption, int width)
{
    return column(caption, width, Align::Right, true, "0.00");
}

QString field(const db::Recordset &rs, const char *name)
{
    return plainText(rs.value(QLatin1String(name)));
}

qint64 paise(const db::Recordset &rs, const char *name)
{
    return toPaise(rs.number(QLatin1String(name)), Rounding::HalfEven);
}

QVector<TotalBox> boxes(const QStringList &captions, const QVector<qint64> &values)
{
    QVector<TotalBox> out;
    for (int i = 0; i < captions.size(); ++i)
        out.append({captions[i], values.value(i)});
    return out;
}

// "7" and "07" are one place of supply; the rate is the exported one (IGST, else CGST +
// SGST), so intra-state supplies keep their rate.
const char *const StateAndRate =
    "CASE WHEN length(StateCode) = 1 AND StateCode GLOB '[1-9]' THEN '0' || StateCode "
    "ELSE StateCode END AS State, CASE WHEN IFNULL(IGSTPercentage, 0) <> 0 THEN "
    "IGSTPercentage ELSE IFNULL(CGSTPercentage, 0) + IFNULL(SGSTPercentage, 0) END AS Rate";

const char *const AdvanceReceiptLines = "TransactionType = 'Advance Receipt'";
const char *const TaxPaidLines =
    "TransactionType = 'Sale' AND VoucherID IN (SELECT VoucherID FROM Voucher WHERE "
    "BookletNo IS NOT NULL AND BookletNo <> '')";

db::Recordset stateWise(db::Database &company, const Period &period, const char *lines)
{
    return company.query(QStringLiteral("SELECT %1, Sum(TaxableAmt) AS a, "
                                        "Sum(AdditionalTaxAmount) AS b FROM VAT WHERE "
                                        "EntryDate >= ? AND EntryDate < ? AND %2 "
                                        "GROUP BY State, Rate ORDER BY State, Rate")
                             .arg(QLatin1String(StateAndRate), QLatin1String(lines)),
                         periodParams(period));
}

db::Recordset detailLines(db::Database &company, const Period &period, const char *lines)
{
    return company.query(
        QStringLiteral("SELECT v.*, (SELECT BookletNo FROM Voucher vo WHERE vo.VoucherID = "
                       "v.VoucherID) AS Booklet FROM VAT v WHERE v.EntryDate >= ? AND "
                       "v.EntryDate < ? AND %1 ORDER BY v.EntryDate, v.VchNo, v.VoucherID, "
                       "v.rowid")
            .arg(QLatin1String(lines)),
        periodParams(period));
}

bool amountIsZero(const QString &cell)
{
    double v = 0;
    return !readsAsNumber(cell.trimmed(), &v) || v == 0;
}

} // namespace

QString GetUQC(const QString &unitName)
{
    static const struct
    {
        const char *name, *code;
    } codes[] = {{"Pcs.", "PCS-PIECES"}, {"Bag", "BAG-BAGS"},   {"Kgs.", "KGS-KILOGRAMS"},
                 {"Mtr.", "MTR-METERS"}, {"Set", "SET-SETS"},   {"Qntl", "QTL-QUINTAL"},
                 {"Ton", "TON-TONNES"},  {"Unit", "UNT-UNITS"}, {"Units", "UNT-UNITS"}};
    for (const auto &c : codes) {
        if (unitName == QLatin1String(c.name))
            return QString::fromLatin1(c.code);
    }
    return QStringLiteral("UNT-UNITS");
}

SectionGrid hsnSummary(db::Database &company, const Period &period)
{
    return hsnSummary(company, groupSaleLines(company, period, SaleLineGroups::Hsn));
}

SectionGrid hsnSummary(db::Database &company, const SaleLineGroups &groups)
{
    SectionGrid grid;
    grid.columns = {column("HSN Code", 1200),
                    column("Description", 1500),
                    column("UQC", 4000),
                    column("Total Qty", 2000),
                    amountColumn("Total Value", 1500),
                    amountColumn("Taxable Value", 1500),
                    amountColumn("IGST", 1500),
                    amountColumn("CGST", 1500),
                    amountColumn("SGST", 1500),
                    amountColumn("A.Tax", 1500)};
    // The quantity counts the lines whose amounts are summed: GST sale lines of the period.
    db::Recordset rs = groups.hsn;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = field(rs, "HSNCode");
        // The description is that of the code's first line of any date or type.
        const db::Recordset first = company.query(
            QStringLiteral("SELECT OT4 FROM VAT WHERE HSNCode = ? ORDER BY rowid LIMIT 1"), {code});
        QString description, unit;
        if (!first.isEmpty()) {
            description = plainText(first.value(QStringLiteral("OT4")));
            unit = QStringLiteral("Unit");
        }
        // A column without values stays empty; the total adds the columns that have some.
        double total = 0;
        bool anyValue = false;
        for (const char *name : {"a", "b", "c", "d", "e"}) {
            const QVariant v = rs.value(QLatin1String(name));
            if (!v.isNull()) {
                total += v.toDouble();
                anyValue = true;
            }
        }
        GridRow row;
        row.cells = {code,
                     description,
                     GetUQC(unit),
                     field(rs, "n"),
                     anyValue ? plainNumber(total) : QString(),
                     field(rs, "a"),
                     field(rs, "b"),
                     field(rs, "c"),
                     field(rs, "d"),
                     field(rs, "e")};
        grid.rows << row;
    }
    return grid;
}

QVector<QStringList> hsnCells(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        if (!amountIsZero(row.cells.value(4)))
            out << row.cells.mid(0, 10);
    }
    return out;
}

SectionGrid documentsIssued(db::Database &company, const Period &period)
{
    SectionGrid grid;
    grid.columns = {column("Nature of Document", 1200), column("Sr No From", 2000),
                    column("Sr No To", 1500), column("Total Number", 1500),
                    column("Cancelled", 1500)};
    for (GridColumn &c : grid.columns)
        c.wrap = false;
    // Purchases count only from unregistered dealers; their first and last numbers are
    // taken from the same purchases, so range and count agree.
    const QString unregistered =
        QStringLiteral(" AND PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType WHERE "
                       "TransactionType = 'Unregistered Dealer')");
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT TransactionType, Count(*) AS a FROM Voucher WHERE EntryDate >= ? "
                       "AND EntryDate < ? AND (TransactionType IN ('Sale', 'Debit.Note', "
                       "'Credit.Note', 'Sale Return') OR (TransactionType = 'Purchase'%1)) "
                       "GROUP BY TransactionType ORDER BY TransactionType")
            .arg(unregistered),
        periodParams(period));
    // The return tool accepts only its own nature texts.
    static const struct
    {
        const char *type, *nature;
    } natures[] = {{"Credit.Note", "Credit Note"},
                   {"Debit.Note", "Debit Note"},
                   {"Purchase", "Invoices for inward supply from unregistered person"},
                   {"Sale", "Invoices for outward supply"},
                   {"Sale Return", "Refund Voucher"}};
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString type = db::variantText(rs.at(r, QStringLiteral("TransactionType")));
        QString nature;
        for (const auto &n : natures) {
            if (type == QLatin1String(n.type))
                nature = QString::fromLatin1(n.nature);
        }
        const QString condition = type == QLatin1String("Purchase") ? unregistered : QString();
        auto number = [&](const char *order) {
            const db::Recordset end = company.query(
                QStringLiteral("SELECT PurchaseBillNo, VchNo FROM Voucher WHERE TransactionType "
                               "= ? AND EntryDate >= ? AND EntryDate < ?%1 ORDER BY VchNo %2, "
                               "VoucherID %2 LIMIT 1")
                    .arg(condition, QLatin1String(order)),
                db::Params{type} + periodParams(period));
            if (end.isEmpty())
                return QString();
            const QVariant bill = end.value(QStringLiteral("PurchaseBillNo"));
            return StripSpecialChars(
                plainText(bill.isNull() ? end.value(QStringLiteral("VchNo")) : bill));
        };
        GridRow row;
        // Nothing is cancelled: the program deletes a document rather than cancelling it,
        // so the net issued (total - cancelled) is the total.
        row.cells = {nature, number("ASC"), number("DESC"),
                     plainText(rs.at(r, QStringLiteral("a"))), QStringLiteral("0")};
        grid.rows << row;
    }
    return grid;
}

QVector<QStringList> documentsIssuedCells(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        if (!row.cells.isEmpty() && !row.cells.join(QString()).isEmpty())
            out << row.cells.mid(0, 5);
    }
    return out;
}

SectionResult noteDetails(db::Database &company, const Period &period, NoteSection section)
{
    const bool debit = section == NoteSection::Debit;
    SectionResult result;
    auto centred = [](const char *caption, int width, bool numeric) {
        return column(caption, width, Align::Centre, numeric);
    };
    auto right = [](const char *caption) { return column(caption, 1500, Align::Right, true); };
    result.grid.columns = {centred(debit ? "Dr. Note No." : "Cr. Note No.", 1200, false),
                           centred("Dated", 1500, false),
                           centred("Original Invoice No.", 1200, false),
                           centred("Origonal Invoice Date", 1500, false),
                           right("Difference Value"),
                           centred("IGST %", 1000, true),
                           right("IGST Amt"),
                           centred("CGST %", 1000, true),
                           right("CGST Amt"),
                           centred("SGST %", 1000, true),
                           right("SGST Amt"),
                           centred("Add. Tax. %", 1000, true),
                           right("Add. Tax Amt")};
    db::Recordset rs = company.query(
        QStringLiteral("SELECT v.*, vo.OriginalInvoiceNo AS RefNo, vo.OriginalInvoiceDate AS "
                       "RefDate, vo.TotalAmount AS NoteTotal FROM VAT v LEFT JOIN Voucher vo "
                       "ON vo.VoucherID = v.VoucherID WHERE v.EntryDate >= ? AND v.EntryDate < "
                       "? AND v.TransactionType = ? ORDER BY v.EntryDate, v.VchNo, v.VoucherID, "
                       "v.rowid"),
        periodParams(period) +
            db::Params{debit ? QStringLiteral("Debit.Note") : QStringLiteral("Credit.Note")});
    qint64 bills = 0;
    LineTaxSums sums;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        const bool startsNote =
            result.grid.rows.isEmpty() || result.grid.rows.last().tag != row.tag;
        const QVariant value = rs.value(QStringLiteral("TotalAmount"));
        row.cells = {
            field(rs, "PurchaseBillNo"),
            FormatValue(rs.value(QStringLiteral("EntryDate")), QStringLiteral("dd-MM-yyyy")),
            field(rs, "RefNo"), field(rs, "RefDate"),
            value.isNull() ? QString()
                           : paiseText(toPaise(value.toDouble(), Rounding::HalfEven), true)};
        row.cells += taxCells(rs);
        result.grid.rows << row;
        // The note's own voucher total, once per run of its lines.
        if (startsNote)
            bills += paise(rs, "NoteTotal");
        sums.add(rs);
    }
    result.totals = boxes(b2bTotalCaptions(), {bills, sums.taxable, sums.igst, sums.cgst, sums.sgst,
                                               sums.cess, sums.tax()});
    return result;
}

SectionResult advanceReceipts(db::Database &company, const Period &period)
{
    SectionResult result;
    result.grid.columns = {column("GSTIN", 2500, Align::Centre),
                           column("State Code", 1000, Align::Centre),
                           column("HSN/SAC Code", 1200, Align::Centre),
                           amountColumn("Advance Received", 1500),
                           rateColumn("IGST %", 800),
                           amountColumn("IGST Amt", 1500),
                           rateColumn("CGST %", 800),
                           amountColumn("CGST Amt", 1500),
                           rateColumn("SGST %", 800),
                           amountColumn("SGST Amt", 1500),
                           rateColumn("Add. Tax. %", 800),
                           amountColumn("Add. Tax Amt", 1500)};
    db::Recordset rs = detailLines(company, period, AdvanceReceiptLines);
    LineTaxSums sums;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        row.cells = {field(rs, "GSTIN"), field(rs, "StateCode"), field(rs, "HSNCode"),
                     field(rs, "TaxableAmt")};
        row.cells += taxCells(rs);
        result.grid.rows << row;
        sums.add(rs);
    }
    result.totals =
        boxes({QStringLiteral("Taxable Amount"), QStringLiteral("IGST Amount"),
               QStringLiteral("CGST Amount"), QStringLiteral("SGST Amount"),
               QStringLiteral("Total Additional Tax"), QStringLiteral("Total Tax Amount")},
              {sums.taxable, sums.igst, sums.cgst, sums.sgst, sums.cess, sums.tax()});
    return result;
}

SectionResult advanceTaxPaid(db::Database &company, const Period &period)
{
    SectionResult result;
    result.grid.columns = {column("Invoice No.", 1200, Align::Centre),
                           column("Transaction ID", 2000, Align::Centre),
                           rateColumn("IGST %", 800),
                           amountColumn("IGST Amt", 1500),
                           rateColumn("CGST %", 800),
                           amountColumn("CGST Amt", 1500),
                           rateColumn("SGST %", 800),
                           amountColumn("SGST Amt", 1500),
                           rateColumn("Add. Tax %", 800),
                           amountColumn("Add. Tax Amt", 1500)};
    db::Recordset rs = detailLines(company, period, TaxPaidLines);
    qint64 igst = 0, cgst = 0, sgst = 0, cess = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        row.cells = {field(rs, "PurchaseBillNo"),          field(rs, "Booklet"),
                     field(rs, "IGSTPercentage"),          field(rs, "IGSTAmount"),
                     field(rs, "CGSTPercentage"),          field(rs, "CGSTAmount"),
                     field(rs, "SGSTPercentage"),          field(rs, "SGSTAmount"),
                     field(rs, "AdditionalTaxPercentage"), field(rs, "AdditionalTaxAmount")};
        result.grid.rows << row;
        igst += paise(rs, "IGSTAmount");
        cgst += paise(rs, "CGSTAmount");
        sgst += paise(rs, "SGSTAmount");
        cess += paise(rs, "AdditionalTaxAmount");
    }
    result.totals = boxes({QStringLiteral("IGST Amount"), QStringLiteral("CGST Amount"),
                           QStringLiteral("SGST Amount"), QStringLiteral("Total Additional Tax"),
                           QStringLiteral("Total Tax Amount")},
                          {igst, cgst, sgst, cess, igst + cgst + sgst + cess});
    return result;
}

SectionResult advanceReceiptsByState(db::Database &company, const Period &period)
{
    SectionResult result;
    result.grid.columns = {column("State Code", 1000, Align::Centre), rateColumn("IGST %", 800),
                           amountColumn("Advance Received", 1500), amountColumn("Cess", 1500)};
    db::Recordset rs = stateWise(company, period, AdvanceReceiptLines);
    qint64 advance = 0, cess = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.cells = {StateNameFromCode(field(rs, "State")), field(rs, "Rate"), field(rs, "a"),
                     field(rs, "b")};
        result.grid.rows << row;
        advance += paise(rs, "a");
        cess += paise(rs, "b");
    }
    result.totals =
        boxes({QStringLiteral("Taxable Amount"), QStringLiteral("Total Additional Tax")},
              {advance, cess});
    return result;
}

SectionGrid advanceTaxPaidByState(db::Database &company, const Period &period)
{
    SectionGrid grid;
    grid.columns = {column("State Code", 1200, Align::Centre), rateColumn("Tax %", 800),
                    rateColumn("Taxable Amt", 800), amountColumn("Add. Tax Amt", 1500)};
    db::Recordset rs = stateWise(company, period, TaxPaidLines);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.cells = {StateNameFromCode(field(rs, "State")), field(rs, "Rate"), field(rs, "a"),
                     field(rs, "b")};
        grid.rows << row;
    }
    return grid;
}

QVector<QStringList> advanceCells(const QVector<GridRow> &rows, bool skipZero)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        if (skipZero ? amountIsZero(row.cells.value(2)) : row.cells.join(QString()).isEmpty())
            continue;
        out << row.cells.mid(0, 4);
    }
    return out;
}

} // namespace gstreturns
