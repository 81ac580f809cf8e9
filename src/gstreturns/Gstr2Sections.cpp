/*
 * Builds the GSTR-2 tables from a period's tax lines in VAT: a grid of text cells plus footer sums
 * in paise. Invoices and notes share one path: the ticked boxes become an SQL condition,
 * groupedLines() sums the matching lines and joins voucher and supplier data, and fillGrouped()
 * turns the rows into cells and totals. Imports take their own path, with one row per tax line.
 * Cells are matched to columns by position, as are totals to captions, so a change to one list
 * needs the same change in the other.
 */
#include "gstreturns/Gstr2Sections.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"

#include <QSet>

namespace gstreturns {

namespace {

const QString DayFormat = QStringLiteral("dd-MM-yyyy");

GridColumn column(const char *caption, int width, Align align, bool numeric, bool wrap)
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.align = align;
    c.numeric = numeric;
    c.wrap = wrap;
    return c;
}

// The column is invisible but still takes a position, so each row must carry a cell for it;
// leaving that cell out would shift the later cells one column to the left.
GridColumn hiddenId()
{
    GridColumn id = column("ID", 0, Align::Left, true, false);
    id.visible = false;
    return id;
}

// The columns the invoice and note rows share from the voucher id on.
QVector<GridColumn> invoiceTail()
{
    // These sixteen columns stand in the order in which fillGrouped() appends its cells, from the
    // voucher id to the four ITC amounts. Both must be changed together.
    return {hiddenId(),
            column("Invoice No.", 1200, Align::Left, false, true),
            column("Invoice Dt.", 1200, Align::Left, false, true),
            column("Value", 1200, Align::Right, true, true),
            column("Tax %", 1000, Align::Right, true, true),
            column("Taxable Amt", 1200, Align::Right, true, true),
            column("IGST", 1500, Align::Right, true, true),
            column("CGST", 1500, Align::Right, true, true),
            column("SGST", 1500, Align::Right, true, true),
            column("Cess", 1500, Align::Right, true, true),
            column("POS", 1000, Align::Left, false, false),
            column("Category", 1500, Align::Left, false, false),
            column("ITC IGST", 1500, Align::Right, true, true),
            column("ITC CGST", 1500, Align::Right, true, true),
            column("ITC SGST", 1500, Align::Right, true, true),
            column("ITC Cess", 1500, Align::Right, true, true)};
}

// Gives one placeholder per bound value: a count of 3 gives "?,?,?". The count must equal the
// number of parameters added for the list.
QString marks(qsizetype count)
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QLatin1Char(','));
}

// The grouped tax lines that `condition` selects, summed exactly, with their voucher's value
// (that of its own tax lines), number, supplier GSTIN and corrected invoice, in date and
// voucher order.
db::Recordset groupedLines(db::Database &company, const Period &period, const QString &condition,
                           const db::Params &conditionParams)
{
    // Parameters bind by position: the period's dates come first because their placeholders
    // precede those of `condition` in the statement.
    db::Params params = periodParams(period);
    params += conditionParams;
    const QString lines =
        QStringLiteral("FROM VAT WHERE EntryDate >= ? AND EntryDate < ?%1").arg(condition);
    // The first six columns form the group key and the other five are summed. Two lines of one
    // voucher that agree in the whole key, with taxable values 100 and 200, become one row of 300;
    // a line at another IGST % gets a row of its own. The names listed here are the ones
    // fillGrouped() reads by.
    const db::Recordset groups = groupedSums(
        company,
        QStringLiteral("SELECT EntryDate, VoucherID, InputTaxCredit, StateCode, TaxCategory, "
                       "IGSTPercentage, TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, "
                       "AdditionalTaxAmount %1")
            .arg(lines),
        params, 6,
        {QStringLiteral("EntryDate"), QStringLiteral("VoucherID"), QStringLiteral("InputTaxCredit"),
         QStringLiteral("StateCode"), QStringLiteral("TaxCategory"),
         QStringLiteral("IGSTPercentage"), QStringLiteral("vTaxableAmt"),
         QStringLiteral("vIGSTAmount"), QStringLiteral("vCGSTAmount"),
         QStringLiteral("vSGSTAmount"), QStringLiteral("vAdditionalTaxAmount")});
    // Uses the same FROM, condition and parameters as the grouping, so the vouchers valued are
    // exactly those that appear in the groups.
    const QHash<qint64, data::Money> values =
        documentValues(company, QStringLiteral("SELECT VoucherID %1").arg(lines), params);
    // A voucher usually has several groups; the set asks for its details once. The set's arbitrary
    // order does no harm, since the results are looked up by id.
    QSet<qint64> ids;
    for (int r = 0; r < groups.recordCount(); ++r) {
        if (groups.row(r).at(1).typeId() == QMetaType::LongLong)
            ids.insert(groups.row(r).at(1).toLongLong());
    }
    const QVector<qint64> vouchers(ids.cbegin(), ids.cend());
    // The left join keeps a voucher whose party has no account; its OT21, shown as the supplier's
    // GSTIN, is then Null while the bill number and corrected invoice remain.
    const QHash<qint64, QVector<QVariant>> documents = db::columnsByKey(
        company, vouchers,
        QStringLiteral("SELECT vo.VoucherID, vo.PurchaseBillNo, vo.OriginalInvoiceNo, "
                       "vo.OriginalInvoiceDate, acc.OT21 FROM Voucher vo LEFT JOIN "
                       "Account acc ON acc.AccountID = vo.PartyID WHERE vo.VoucherID "
                       "IN (%1)"));
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < groups.recordCount(); ++r) {
        QVector<QVariant> row = groups.row(r);
        const QVariant voucher = row.at(1);
        const auto value = values.constFind(voucher.toLongLong());
        // A Null id would convert to 0 and could pick up the data of a voucher numbered 0, so only
        // a real integer id is looked up.
        const bool known = voucher.typeId() == QMetaType::LongLong;
        row << (known && value != values.constEnd() ? QVariant(value->toDouble()) : QVariant());
        const QVector<QVariant> document =
            known ? documents.value(voucher.toLongLong()) : QVector<QVariant>();
        // Appends bill number, corrected invoice number and date, and GSTIN, in the order of the
        // names below. QVector::value() gives an empty QVariant past the end, so a row without a
        // voucher still gets its four cells and keeps the full width.
        for (int i = 0; i < 4; ++i)
            row << document.value(i);
        rows << row;
    }
    return db::Recordset(groups.fieldNames() +
                             QStringList{QStringLiteral("BillTotal"), QStringLiteral("BillNo"),
                                         QStringLiteral("RefNo"), QStringLiteral("RefDate"),
                                         QStringLiteral("SupplierGSTIN")},
                         rows);
}

// The rows of grouped lines and the seven footer sums of the invoice and note tables.
// `leading` gives the cells that stand before the voucher id.
template <typename Leading>
SectionResult fillGrouped(db::Recordset &rs, QVector<GridColumn> columns, Leading leading)
{
    // `columns` must begin with as many columns as `leading` returns cells: one for invoices, four
    // for notes. `leading` reads the recordset's current row and must leave the cursor where it
    // is, as the rest of the row is read from there.
    SectionResult result;
    result.grid.columns = std::move(columns);
    qint64 bills = 0, taxable = 0, igst = 0, cgst = 0, sgst = 0, cess = 0;
    ExactSum itc;
    auto value = [&](const char *name) { return rs.value(QLatin1String(name)); };
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 voucher = rs.id(QStringLiteral("VoucherID"));
        // A bill's value stands on its first row only; an empty total counts as 0.
        const bool sameBill = !result.grid.rows.isEmpty() && result.grid.rows.last().tag == voucher;
        // Only the row just before is compared, so this relies on the rows of a voucher standing
        // together. A bill of 1180 with rows at 5% and 18% shows 1180 and then 0, and adds 1180 to
        // the footer once.
        const double billValue = sameBill ? 0 : value("BillTotal").toDouble();
        // Anything but an exact "Y", a Null included, gives no credit: the four ITC cells read 0
        // and the taxes stay out of the credit sum, though they still count in the tax totals.
        const bool withItc = value("InputTaxCredit").toString() == QLatin1String("Y");
        const double amounts[4] = {value("vIGSTAmount").toDouble(), value("vCGSTAmount").toDouble(),
                                   value("vSGSTAmount").toDouble(),
                                   value("vAdditionalTaxAmount").toDouble()};
        GridRow row;
        row.tag = voucher;
        row.cells = leading(rs);
        row.cells << QString::number(voucher) << plainText(value("BillNo"))
                  << FormatValue(value("EntryDate"), DayFormat) << plainNumber(billValue)
                  << plainText(value("IGSTPercentage")) << plainText(value("vTaxableAmt"))
                  << plainText(value("vIGSTAmount")) << plainText(value("vCGSTAmount"))
                  << plainText(value("vSGSTAmount")) << plainText(value("vAdditionalTaxAmount"))
                  << placeOfSupply(plainText(value("StateCode")))
                  << plainText(value("TaxCategory"));
        for (double a : amounts)
            row.cells << (withItc ? plainNumber(a) : QStringLiteral("0"));
        result.grid.rows << row;
        if (withItc) {
            for (const char *name :
                 {"vIGSTAmount", "vCGSTAmount", "vSGSTAmount", "vAdditionalTaxAmount"})
                itc.add(value(name));
        }
        // These sums round each row to paise before adding, unlike the credit, which is rounded
        // once at the end. Two rows with credit and an IGST of 0.125 each give 12 + 12 = 24 paise
        // of IGST, but 0.25, so 25 paise, of credit.
        bills += toPaise(billValue, Rounding::HalfEven);
        taxable += toPaise(value("vTaxableAmt").toDouble(), Rounding::HalfEven);
        igst += toPaise(amounts[0], Rounding::HalfEven);
        cgst += toPaise(amounts[1], Rounding::HalfEven);
        sgst += toPaise(amounts[2], Rounding::HalfEven);
        cess += toPaise(amounts[3], Rounding::HalfEven);
    }
    const QStringList captions = gstr2InvoiceTotalCaptions();
    // The credit is summed unrounded; its box shows it as the footer's picture rounds.
    const qint64 values[] = {
        bills, taxable, igst, cgst, sgst, cess, toPaise(itc.value(), Rounding::HalfAwayFromZero)};
    // Pairs captions and sums by index, so `values` needs an entry for each caption, in the
    // captions' order; a caption more would read past the array.
    for (int i = 0; i < captions.size(); ++i)
        result.totals.append({captions[i], values[i]});
    return result;
}

} // namespace

// The two b2b boxes stand for one class each, the two rcm boxes for two each. With only b2bLocal
// and rcmItc ticked the list is PB2BLITC, URDITC, URDCITC.
QStringList PurchaseInvoiceClasses::classes() const
{
    QStringList list;
    if (b2bLocal)
        list << QStringLiteral("PB2BLITC");
    if (b2bInterstate)
        list << QStringLiteral("PB2BCITC");
    if (rcmItc)
        list << QStringLiteral("URDITC") << QStringLiteral("URDCITC");
    if (rcmNonItc)
        list << QStringLiteral("URDNITC") << QStringLiteral("URDCNITC");
    // Without this the IN list would be empty and select nothing. A class added to a box above
    // must be added here as well, or no ticks would no longer equal all ticks.
    if (list.isEmpty())
        list << QStringLiteral("PB2BLITC") << QStringLiteral("PB2BCITC") << QStringLiteral("URDITC")
             << QStringLiteral("URDCITC") << QStringLiteral("URDNITC")
             << QStringLiteral("URDCNITC");
    return list;
}

QStringList PurchaseNoteTypes::transactionTypes() const
{
    QStringList list;
    if (debitNote)
        list << QStringLiteral("Debit.Note");
    if (creditNote)
        list << QStringLiteral("Credit.Note");
    if (purchaseReturn)
        list << QStringLiteral("Purchase Return");
    // As with the invoice classes, the list is never empty, and it must name what the three boxes
    // add together.
    if (list.isEmpty())
        list << QStringLiteral("Debit.Note") << QStringLiteral("Credit.Note")
             << QStringLiteral("Purchase Return");
    return list;
}

QVector<GridColumn> gstr2InvoiceColumns()
{
    return QVector<GridColumn>{column("GSTIN of Supplier", 2000, Align::Left, false, false)} +
           invoiceTail();
}

// Four leading columns stand before the shared ones; gstr2Notes() fills them in this order.
QVector<GridColumn> gstr2NoteColumns()
{
    return QVector<GridColumn>{column("Orig. GSTIN", 1500, Align::Left, false, false),
                               column("Orig. Bill No.", 1500, Align::Left, false, false),
                               column("Orig. Bill Dt.", 1500, Align::Left, false, false),
                               column("GSTIN", 2000, Align::Left, false, false)} +
           invoiceTail();
}

QVector<GridColumn> gstr2ImportColumns()
{
    return {column("Invoice No.", 1200, Align::Left, false, true),
            hiddenId(),
            column("Invoice Dt.", 1200, Align::Left, false, true),
            column("Value", 1200, Align::Right, true, true),
            column("HSN Code", 1200, Align::Left, false, true),
            column("Taxable Amt", 1200, Align::Right, true, true),
            column("IGST %", 1000, Align::Right, true, true),
            column("IGST Amt", 1500, Align::Right, true, true),
            column("ITC Eligibility", 1500, Align::Right, true, true),
            column("ITC Available", 1500, Align::Right, true, true),
            column("ITC This Month", 1500, Align::Right, true, true)};
}

// The order is that of the sums in fillGrouped(), which serves both invoices and notes.
QStringList gstr2InvoiceTotalCaptions()
{
    return {QStringLiteral("Total Bills Amount"), QStringLiteral("Taxable Amount"),
            QStringLiteral("IGST Amount"),        QStringLiteral("CGST Amount"),
            QStringLiteral("SGST Amount"),        QStringLiteral("Cess Amount"),
            QStringLiteral("Total ITC Available")};
}

QStringList gstr2ImportTotalCaptions()
{
    return {QStringLiteral("Total Bills Amount"), QStringLiteral("Taxable Amount"),
            QStringLiteral("IGST Amount"), QStringLiteral("Total ITC Available")};
}

// Selection rests on the transaction type and the OT12 class. The classes are bound in list order
// after the period's dates, one for each placeholder that marks() writes.
SectionResult gstr2Invoices(db::Database &company, const Period &period,
                            const PurchaseInvoiceClasses &classes)
{
    const QStringList list = classes.classes();
    db::Params params;
    for (const QString &c : list)
        params << c;
    db::Recordset rs = groupedLines(
        company, period,
        QStringLiteral(" AND TransactionType IN ('Purchase','Exp. Voucher') AND OT12 IN (%1)")
            .arg(marks(list.size())),
        params);
    return fillGrouped(rs, gstr2InvoiceColumns(), [](const db::Recordset &r) {
        return QStringList{plainText(r.value(QStringLiteral("SupplierGSTIN")))};
    });
}

SectionResult gstr2Notes(db::Database &company, const Period &period,
                         const PurchaseNoteTypes &types)
{
    const QStringList list = types.transactionTypes();
    db::Params params;
    for (const QString &t : list)
        params << t;
    db::Recordset rs =
        groupedLines(company, period,
                     QStringLiteral(" AND TaxSystem = 'GST' AND TransactionType IN (%1)")
                         .arg(marks(list.size())),
                     params);
    // The supplier's GSTIN fills both the first and the fourth cell, as the voucher's party is the
    // only source read for it; the corrected invoice's number and date stand between.
    return fillGrouped(rs, gstr2NoteColumns(), [](const db::Recordset &r) {
        const QString gstin = plainText(r.value(QStringLiteral("SupplierGSTIN")));
        return QStringList{gstin, plainText(r.value(QStringLiteral("RefNo"))),
                           plainText(r.value(QStringLiteral("RefDate"))), gstin};
    });
}

SectionResult gstr2Imports(db::Database &company, const Period &period)
{
    SectionResult result;
    result.grid.columns = gstr2ImportColumns();
    db::Params params = periodParams(period);
    params << QStringLiteral("Target "); // stored with its trailing blank
    // The rowid settles the order of lines within one voucher, so the same data lists the same way
    // each time.
    db::Recordset rs = company.query(
        QStringLiteral("SELECT * FROM VAT WHERE EntryDate >= ? AND EntryDate < ? "
                       "AND TransactionType = 'Purchase' AND SubType = ? AND PurchaseTypeID IN "
                       "(SELECT PurchaseTypeID FROM PurchaseType WHERE "
                       "TypeOfCentralTransaction = 'Import') AND TaxSystem = 'GST' "
                       "AND Region = 'Local' AND InputTaxCredit = 'Y' "
                       "ORDER BY EntryDate, VoucherID, rowid"),
        params);
    // Repeats the conditions of the query above and shares its parameters. The two must stay
    // alike, or a listed bill could lack its value or be valued from other lines.
    const QHash<qint64, data::Money> billValues = documentValues(
        company,
        QStringLiteral("SELECT VoucherID FROM VAT WHERE EntryDate >= ? AND EntryDate < ? "
                       "AND TransactionType = 'Purchase' AND SubType = ? AND PurchaseTypeID IN "
                       "(SELECT PurchaseTypeID FROM PurchaseType WHERE "
                       "TypeOfCentralTransaction = 'Import') AND TaxSystem = 'GST' "
                       "AND Region = 'Local' AND InputTaxCredit = 'Y'"),
        params);
    qint64 bills = 0, taxable = 0, igst = 0;
    // Remembers the vouchers already added to the bills total. A bill of 500 with two lines shows
    // 500 on both rows but adds 500 once, wherever its rows stand.
    QSet<qint64> counted;
    auto value = [&](const char *name) { return rs.value(QLatin1String(name)); };
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 voucher = rs.id(QStringLiteral("VoucherID"));
        const auto billValue = billValues.constFind(voucher);
        // A voucher without a value gets an empty cell, not a zero, and adds nothing to the bills
        // total.
        const bool valued = billValue != billValues.constEnd();
        GridRow row;
        row.tag = voucher;
        row.cells = {plainText(value("PurchaseBillNo")),
                     QString::number(voucher),
                     FormatValue(value("EntryDate"), DayFormat),
                     valued ? billValue->rounded(2).toText() : QString(),
                     plainText(value("HSNCode")),
                     plainText(value("TaxableAmt")),
                     plainText(value("IGSTPercentage")),
                     plainText(value("IGSTAmount")),
                     QString(),
                     plainText(value("IGSTAmount"))};
        result.grid.rows << row;
        // Every line carries its bill's total: a bill counts once.
        if (!counted.contains(voucher)) {
            counted.insert(voucher);
            bills += valued ? toPaise(*billValue, Rounding::HalfEven) : 0;
        }
        taxable += toPaise(value("TaxableAmt").toDouble(), Rounding::HalfEven);
        igst += toPaise(value("IGSTAmount").toDouble(), Rounding::HalfEven);
    }
    const QStringList captions = gstr2ImportTotalCaptions();
    // The IGST sum serves as the credit total too: the query takes only lines with InputTaxCredit
    // 'Y', so the whole tax listed is credit.
    const qint64 values[] = {bills, taxable, igst, igst};
    for (int i = 0; i < captions.size(); ++i)
        result.totals.append({captions[i], values[i]});
    return result;
}

} // namespace gstreturns
