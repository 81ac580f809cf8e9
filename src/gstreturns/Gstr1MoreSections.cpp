#include "gstreturns/Gstr1MoreSections.h"

#include "data/ShopOptions.h"
#include "data/TaxCodes.h"
#include "gstreturns/Amounts.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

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

// The first line of an HSN code, of any date or type, found on the code's own index (a code
// first billed this month, or a Null one, is not looked for through the years before it): its
// description, or nothing when no line carries the code as text.
std::optional<QVariant> firstLineDescription(db::Database &company, const QString &code)
{
    const db::Recordset first = company.query(
        QStringLiteral("SELECT OT4 FROM VAT WHERE HSNCode = ? ORDER BY rowid LIMIT 1"), {code});
    if (first.isEmpty())
        return std::nullopt;
    return first.value(QStringLiteral("OT4"));
}

QVector<TotalBox> boxes(const QStringList &captions, const QVector<qint64> &values)
{
    QVector<TotalBox> out;
    for (int i = 0; i < captions.size(); ++i)
        out.append({captions[i], values.value(i)});
    return out;
}

// The rate of a line aliased v is the exported one (IGST, else CGST + SGST), so intra-state
// supplies keep their rate.
const char *const ExportedRateOfLine =
    "CASE WHEN IFNULL(v.IGSTPercentage, 0) <> 0 THEN v.IGSTPercentage ELSE "
    "IFNULL(v.CGSTPercentage, 0) + IFNULL(v.SGSTPercentage, 0) END";

// The lines of an advance section as the FROM and WHERE of a statement, the line aliased v,
// with their parameters: the advance receipts of the period, or the sales of the period's
// booklet bills (the tax already paid on their advances). Booklet bills are few among a
// year's bills, so they are found on their own index by date and each one's lines by its key
// (the unary "+" keeps the engine off the type and date indexes, which would read every sale
// of the period): a month reads its booklet bills and their lines alone, however many years
// of them come before it. A sale line is taken when it and its bill are dated in the period.
struct AdvanceLines
{
    QString from;
    db::Params params;
};

AdvanceLines advanceLines(const Period &period, AdvanceSection section)
{
    if (section == AdvanceSection::Received)
        return {QStringLiteral("FROM VAT v WHERE v.EntryDate >= ? AND v.EntryDate < ? AND "
                               "v.TransactionType = 'Advance Receipt'"),
                periodParams(period)};
    return {
        QStringLiteral("FROM Voucher b INDEXED BY ix_Voucher_Booklet_EntryDate CROSS JOIN "
                       "VAT v WHERE b.EntryDate >= ? AND b.EntryDate < ? AND b.BookletNo IS "
                       "NOT NULL AND b.BookletNo <> '' AND v.VoucherID = b.VoucherID AND "
                       "+v.TransactionType = 'Sale' AND +v.EntryDate >= ? AND +v.EntryDate < ?"),
        periodParams(period) + periodParams(period)};
}

// The sums of a section's lines by place of supply and rate: State (the place's two digits),
// Rate, a (taxable), b (cess), in the order of place and rate. The place follows the tax of
// the line's document: the party's state when it charged integrated tax on a line of the
// section, else the shop's.
db::Recordset stateWise(db::Database &company, const Period &period, AdvanceSection section)
{
    const AdvanceLines lines = advanceLines(period, section);
    // By document first: whether it charged integrated tax decides the place of all its lines.
    const db::Recordset rs = groupedSums(
        company,
        QStringLiteral("SELECT v.VoucherID IN (SELECT v.VoucherID %1 AND %2), v.StateCode, "
                       "v.GSTIN, %3, v.TaxableAmt, v.AdditionalTaxAmount %1")
            .arg(lines.from, igstLine(QStringLiteral("v.")), QLatin1String(ExportedRateOfLine)),
        lines.params + lines.params, 4,
        {QStringLiteral("igst"), QStringLiteral("StateCode"), QStringLiteral("GSTIN"),
         QStringLiteral("Rate"), QStringLiteral("a"), QStringLiteral("b")});
    const QString shop = shopStateCode(company);
    struct PlaceRate
    {
        QString place;
        db::Value rate;
        bool operator<(const PlaceRate &o) const
        {
            return place != o.place ? place < o.place : db::compare(rate, o.rate) < 0;
        }
    };
    std::map<PlaceRate, std::array<ExactSum, 2>> sums;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant> &row = rs.row(r);
        const QString place =
            placeCode(chargedPlace(db::variantNumber(row[0]) != 0, db::variantText(row[1]),
                                   db::variantText(row[2]), shop));
        db::Value rate;
        if (!row[3].isNull()) {
            rate.type = db::Value::Type::Real;
            rate.real = row[3].toDouble();
        }
        std::array<ExactSum, 2> &s = sums[PlaceRate{place, rate}];
        s[0].add(row[4]);
        s[1].add(row[5]);
    }
    QVector<QVector<QVariant>> out;
    for (const auto &[key, s] : sums)
        out.append({key.place, key.rate.toVariant(), s[0].result(), s[1].result()});
    return db::Recordset(
        {QStringLiteral("State"), QStringLiteral("Rate"), QStringLiteral("a"), QStringLiteral("b")},
        std::move(out));
}

// A section's lines with their bill's booklet number (Booklet), in the order of date, number
// and document.
db::Recordset detailLines(db::Database &company, const Period &period, AdvanceSection section)
{
    const AdvanceLines lines = advanceLines(period, section);
    return company.query(
        QStringLiteral("SELECT v.*, %1 AS Booklet %2 ORDER BY v.EntryDate, v.VchNo, v.VoucherID, "
                       "v.rowid")
            .arg(section == AdvanceSection::TaxPaid ? QStringLiteral("b.BookletNo")
                                                    : QStringLiteral("NULL"),
                 lines.from),
        lines.params);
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
    grid.columns = {column("HSN Code", 1500),
                    column("Description", 1500),
                    column("UQC", 2000),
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
        QString description, unit;
        if (const std::optional<QVariant> first = firstLineDescription(company, code)) {
            description = plainText(*first);
            unit = QStringLiteral("Unit");
        }
        // A column without values stays empty; the total adds the columns that have some.
        ExactSum total;
        for (const char *name : {"a", "b", "c", "d", "e"})
            total.add(rs.value(QLatin1String(name)));
        GridRow row;
        row.cells = {code,
                     description,
                     GetUQC(unit),
                     field(rs, "n"),
                     total.isNull() ? QString() : total.value().toText(),
                     field(rs, "a"),
                     field(rs, "b"),
                     field(rs, "c"),
                     field(rs, "d"),
                     field(rs, "e")};
        grid.rows << row;
    }
    return grid;
}

QVector<QStringList> hsnCells(db::Database &company, const Period &period, qint64 *withoutCode,
                              qint64 *otherLength)
{
    return hsnCells(company, period, groupSaleLines(company, period, SaleLineGroups::HsnRates),
                    withoutCode, otherLength);
}

QVector<QStringList> hsnCells(db::Database &company, const Period &period,
                              const SaleLineGroups &groups, qint64 *withoutCode,
                              qint64 *otherLength)
{
    enum { Hsn, Description, Uqc, Quantity, Value, Rate, Taxable, Igst, Cgst, Sgst, Cess };
    // One description per HSN: that of the first line of the first of its codes.
    QHash<QString, QString> descriptions;
    QHash<QString, bool> withLines;
    db::Recordset rs = groups.hsnRates;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = field(rs, "HSNCode");
        const QString hsn = hsnDigits(code);
        if (descriptions.contains(hsn))
            continue;
        const std::optional<QVariant> first = firstLineDescription(company, code);
        // A code no line carries as text (a Null one) has no description.
        descriptions.insert(hsn, first ? hsnDescription(plainText(*first)) : QString());
        withLines.insert(hsn, first.has_value());
    }
    if (withoutCode)
        *withoutCode = 0;
    if (otherLength)
        *otherLength = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString digits = hsnDigits(field(rs, "HSNCode"));
        qint64 *count = digits.isEmpty()                 ? withoutCode
                        : !data::hsnCodeFileable(digits) ? otherLength
                                                         : nullptr;
        if (count)
            *count += qint64(rs.number(QStringLiteral("n")));
    }
    const bool byRate = hsnRowsByRate(period);
    FileRows merged(byRate ? QVector<int>{Hsn, Uqc, Rate} : QVector<int>{Hsn, Description, Uqc},
                    {Quantity, Value, Taxable, Igst, Cgst, Sgst, Cess});
    QHash<QString, QSet<QString>> ratesOf; // before May 2021: the rates each row covers
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString hsn = hsnDigits(field(rs, "HSNCode"));
        ExactSum value;
        for (const char *name : {"a", "b", "c", "d", "e"})
            value.add(rs.value(QLatin1String(name)));
        const QString uqc = GetUQC(withLines.value(hsn) ? QStringLiteral("Unit") : QString());
        const QString rate = field(rs, "Rate");
        ratesOf[hsn + QChar(0x1f) + uqc].insert(rate);
        merged.add({hsn, descriptions.value(hsn), uqc, field(rs, "n"), value.value().toText(), rate,
                    field(rs, "a"), field(rs, "b"), field(rs, "c"), field(rs, "d"),
                    field(rs, "e")});
    }
    QVector<QStringList> out;
    for (QStringList &row : merged.rows()) {
        // The grid's row of a code without digits is written with the code empty.
        if (data::Money::fromText(row.value(Value)).isZero())
            continue;
        if (!byRate && ratesOf.value(row[Hsn] + QChar(0x1f) + row[Uqc]).size() > 1)
            row[Rate].clear(); // several rates under one row: none is its own
        out << row;
    }
    return out;
}

QString linesWithoutHsnCodeNote(qint64 lines)
{
    if (lines <= 0)
        return QString();
    if (lines == 1)
        return QStringLiteral("1 line of this period has no HSN code: its HSN row is written "
                              "with the code empty, and the offline tool refuses such a row.");
    return QStringLiteral("%1 lines of this period have no HSN code: their HSN row is written "
                          "with the code empty, and the offline tool refuses such a row.")
        .arg(lines);
}

QString linesWithOtherHsnLengthNote(qint64 lines)
{
    if (lines <= 0)
        return QString();
    if (lines == 1)
        return QStringLiteral("1 line of this period has an HSN code of other than 4, 6 or 8 "
                              "digits: its HSN row is written with the code as stored, and the "
                              "offline tool refuses such a row.");
    return QStringLiteral("%1 lines of this period have an HSN code of other than 4, 6 or 8 "
                          "digits: their HSN row is written with the code as stored, and the "
                          "offline tool refuses such a row.")
        .arg(lines);
}

QVector<RefusedRateLines> linesAtRefusedRates(db::Database &company, const Period &period,
                                              const QStringList &types)
{
    const QStringList filed =
        !types.isEmpty() ? types
                         : QStringList{QStringLiteral("Sale"), QStringLiteral("Credit.Note"),
                                       QStringLiteral("Debit.Note"), QStringLiteral("Sale Return"),
                                       QStringLiteral("Advance Receipt")};
    db::Params params;
    for (const QString &t : filed)
        params << t;
    params += periodParams(period);
    // Read from the rates' index alone, whatever the years beside the period.
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT %1, count(*) FROM VAT v INDEXED BY ix_VAT_Type_EntryDate_Rates "
                       "WHERE v.TransactionType IN (%2) AND v.EntryDate >= ? AND v.EntryDate < ? "
                       "GROUP BY 1 ORDER BY 1")
            .arg(QLatin1String(ExportedRateOfLine),
                 QStringList(filed.size(), QStringLiteral("?")).join(QLatin1Char(','))),
        params);
    QVector<RefusedRateLines> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const double rate = db::variantNumber(rs.row(r).at(0));
        if (!data::gstRateTaken(rate))
            out.append({rate, rs.row(r).at(1).toLongLong()});
    }
    return out;
}

QString linesAtRefusedRatesNote(const QVector<RefusedRateLines> &rates)
{
    qint64 lines = 0;
    QStringList each;
    for (const RefusedRateLines &r : rates) {
        lines += r.lines;
        each << QStringLiteral("%1 % (%2 %3)")
                    .arg(plainNumber(r.rate), QString::number(r.lines),
                         r.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    }
    if (lines == 0)
        return QString();
    const QString list = each.join(QStringLiteral(", "));
    const QString taken = QStringLiteral("; it takes 0, %1.").arg(data::gstRatesTaken());
    if (lines == 1)
        return QStringLiteral("1 line of this period is at a rate the offline tool refuses: %1. "
                              "Its row is written at that rate, and the tool refuses such a row")
                   .arg(list) +
               taken;
    return QStringLiteral("%1 lines of this period are at a rate the offline tool refuses: %2. "
                          "Their rows are written at the rates stored, and the tool refuses such "
                          "rows")
               .arg(QString::number(lines), list) +
           taken;
}

namespace documentsIssuedHelpers {

// A GST bill number as the index of bill numbers by series keys it: the text before the digits
// that end it, and those digits as a number ("GST/24-25/0042": "GST/24-25/" and 42). The
// expressions are the index's own, word for word.
const QString BillNoSeries = QStringLiteral("rtrim(PurchaseBillNo, '0123456789')");
const QString BillNoNumber = QStringLiteral(
    "CAST(substr(PurchaseBillNo, length(rtrim(PurchaseBillNo, '0123456789')) + 1) AS INTEGER)");

// The GST bills of other periods than `period` that carry these numbers of a series, looked up
// on the index by its prefix and number. A series with text after its digits is not in the
// index's terms, nor one of more digits than a number holds: none is found for it.
QVector<IssuedNumber> billsElsewhere(db::Database &company, const Period &period,
                                     const QString &prefix, const QString &suffix,
                                     const QVector<qint64> &numbers)
{
    QVector<IssuedNumber> found;
    if (!suffix.isEmpty() || (!prefix.isEmpty() && prefix.back().isDigit()))
        return found;
    for (qsizetype at = 0; at < numbers.size(); at += db::KeyChunk) {
        const QVector<qint64> chunk = numbers.mid(at, db::KeyChunk);
        db::Params params{stored::Sale, QStringLiteral("GST"), prefix};
        for (const qint64 n : chunk)
            params << n;
        const db::Recordset rs = company.query(
            QStringLiteral("SELECT PurchaseBillNo, EntryDate FROM Voucher WHERE TransactionType "
                           "= ? AND TaxSystem = ? AND %1 = ? AND %2 IN (%3)")
                .arg(BillNoSeries, BillNoNumber,
                     QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            params);
        for (int d = 0; d < rs.recordCount(); ++d) {
            const QDate date = db::variantDate(rs.at(d, QStringLiteral("EntryDate")));
            if (date < period.from || date > period.to)
                found.append({plainText(rs.at(d, QStringLiteral("PurchaseBillNo"))), date});
        }
    }
    return found;
}

} // namespace documentsIssuedHelpers

SectionGrid documentsIssued(db::Database &company, const Period &period)
{
    SectionGrid grid;
    grid.columns = {column("Nature of Document", 1200), column("Sr No From", 2000),
                    column("Sr No To", 1500), column("Total Number", 1500),
                    column("Cancelled", 1500)};
    for (GridColumn &c : grid.columns)
        c.wrap = false;
    const QString unregistered =
        QStringLiteral(" AND PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType WHERE "
                       "TransactionType = 'Unregistered Dealer')");
    // Our own documents are counted on the type and date index alone; the purchases from
    // unregistered dealers by their rows.
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT TransactionType, Count(*) AS a FROM Voucher WHERE TransactionType "
                       "IN ('Sale', 'Debit.Note', 'Credit.Note', 'Sale Return') AND EntryDate >= "
                       "? AND EntryDate < ? GROUP BY TransactionType UNION ALL SELECT "
                       "TransactionType, Count(*) FROM Voucher WHERE TransactionType = 'Purchase' "
                       "AND EntryDate >= ? AND EntryDate < ?%1 GROUP BY TransactionType ORDER BY "
                       "TransactionType")
            .arg(unregistered),
        periodParams(period) + periodParams(period));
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
        const auto numberOf = [](const db::Recordset &v, int row) {
            const QVariant bill = v.at(row, QStringLiteral("PurchaseBillNo"));
            return plainText(bill.isNull() ? v.at(row, QStringLiteral("VchNo")) : bill);
        };
        if (type == QLatin1String("Purchase")) {
            // Purchases count only from unregistered dealers, by the sellers' numbers: the
            // first and last in VchNo order, taken from the same purchases as the count.
            auto number = [&](const char *order) {
                const db::Recordset end = company.query(
                    QStringLiteral("SELECT PurchaseBillNo, VchNo FROM Voucher WHERE "
                                   "TransactionType = ? AND EntryDate >= ? AND EntryDate < ?%1 "
                                   "ORDER BY VchNo %2, VoucherID %2 LIMIT 1")
                        .arg(unregistered, QLatin1String(order)),
                    db::Params{type} + periodParams(period));
                return end.isEmpty() ? QString() : StripSpecialChars(numberOf(end, 0));
            };
            GridRow row;
            row.cells = {nature, number("ASC"), number("DESC"),
                         plainText(rs.at(r, QStringLiteral("a"))), QStringLiteral("0")};
            grid.rows << row;
            continue;
        }
        // Our own documents by their numbers (a sale by its GST bill number, not its order's
        // number): a row per run of numbers, whose numbers no document carries (an undone
        // bill) are the cancelled ones. The sales are the bills the GST numbering counts (of
        // the GST tax system), as the look-up of other periods takes them.
        const bool sale = type == stored::Sale;
        const db::Recordset docs = company.query(
            QStringLiteral("SELECT PurchaseBillNo, VchNo, EntryDate FROM Voucher WHERE "
                           "TransactionType = ? AND EntryDate >= ? AND EntryDate < ?%1 ORDER BY "
                           "VoucherID")
                .arg(sale ? QStringLiteral(" AND TaxSystem = ?") : QString()),
            db::Params{type} + periodParams(period) +
                (sale ? db::Params{QStringLiteral("GST")} : db::Params{}));
        QVector<IssuedNumber> numbers;
        numbers.reserve(docs.recordCount());
        for (int d = 0; d < docs.recordCount(); ++d)
            numbers.append(
                {numberOf(docs, d), db::variantDate(docs.at(d, QStringLiteral("EntryDate")))});
        // A GST bill number inside a run's range that a bill of another period carries was
        // issued there, not cancelled here. The numbers the period lacks are looked up by their
        // series and value, so a month reads no other month's bills but those.
        QDate restart;
        NumbersElsewhere elsewhere;
        if (type == stored::Sale) {
            const std::optional<data::ShopOptions> options = data::findShopOptions(company);
            if (options && options->ResetBillNumbers)
                restart = options->ResetBillNumbersFrom;
            elsewhere = [&company, &period](const QString &prefix, const QString &suffix,
                                            const QVector<qint64> &lacking) {
                return documentsIssuedHelpers::billsElsewhere(company, period, prefix, suffix,
                                                              lacking);
            };
        }
        for (const NumberRun &run : numberRuns(numbers, restart, elsewhere)) {
            GridRow row;
            row.cells = {nature, StripSpecialChars(run.from), StripSpecialChars(run.to),
                         QString::number(run.total), QString::number(run.total - run.issued)};
            grid.rows << row;
        }
    }
    return grid;
}

namespace {

// The numbers counted more than once, in numerical order.
QStringList numbersUsedTwice(const QHash<QString, int> &counts)
{
    QVector<DocumentNumber> repeated;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > 1)
            repeated << documentNumber(it.key());
    }
    std::sort(repeated.begin(), repeated.end());
    QStringList out;
    for (const DocumentNumber &n : repeated)
        out << n.text;
    return out;
}

} // namespace

QVector<QStringList> documentsIssuedCells(const QVector<GridRow> &rows)
{
    QVector<QStringList> out;
    for (const GridRow &row : rows) {
        if (!row.cells.isEmpty() && !row.cells.join(QString()).isEmpty())
            out << row.cells.mid(0, 5);
    }
    return out;
}

QStringList repeatedInvoiceNumbers(db::Database &company, const Period &period)
{
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT PurchaseBillNo, VchNo FROM Voucher WHERE TransactionType = 'Sale' "
                       "AND EntryDate >= ? AND EntryDate < ?"),
        periodParams(period));
    QHash<QString, int> bills;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariant bill = rs.at(r, QStringLiteral("PurchaseBillNo"));
        const QString number =
            StripSpecialChars(plainText(bill.isNull() ? rs.at(r, QStringLiteral("VchNo")) : bill));
        if (!number.isEmpty())
            ++bills[number];
    }
    return numbersUsedTwice(bills);
}

namespace {

// Numbers in numerical order, consecutive numbers of one series as one "first-last".
QString runsText(const QStringList &numbers)
{
    // Consecutive numbers of one series as one "first-last".
    QStringList shown;
    DocumentNumber first, last;
    const auto close = [&] {
        shown << (first.text == last.text ? first.text : first.text + QLatin1Char('-') + last.text);
    };
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const DocumentNumber n = documentNumber(numbers[i]);
        if (i > 0 && n.numbered && last.numbered && n.series == last.series &&
            n.number == last.number + 1) {
            last = n;
            continue;
        }
        if (i > 0)
            close();
        first = last = n;
    }
    close();
    return shown.join(QStringLiteral(", "));
}

} // namespace

QString repeatedInvoiceNumbersNote(const QStringList &numbers)
{
    if (numbers.isEmpty())
        return QString();
    return QStringLiteral("These invoice numbers are used by more than one bill of this period: "
                          "%1. The offline tool takes one invoice of each number and refuses or "
                          "drops the others: GST invoice numbers must not repeat within a "
                          "financial year.")
        .arg(runsText(numbers));
}

QStringList repeatedNoteNumbers(const QVector<GridRow> &rows, int numberColumn)
{
    QHash<qint64, QString> numberOf; // each note's number, from its first row that shows it
    for (const GridRow &row : rows) {
        const QString number = row.cells.value(numberColumn).trimmed();
        if (row.tag != 0 && !number.isEmpty() && !numberOf.contains(row.tag))
            numberOf.insert(row.tag, number);
    }
    QHash<QString, int> notes;
    for (const QString &number : std::as_const(numberOf))
        ++notes[number];
    return numbersUsedTwice(notes);
}

QString repeatedNoteNumbersNote(const QStringList &numbers)
{
    if (numbers.isEmpty())
        return QString();
    return QStringLiteral("These note numbers are used by more than one note of this period: "
                          "%1. The offline tool takes one note of each number and refuses or "
                          "drops the others: note numbers must not repeat within a financial "
                          "year.")
        .arg(runsText(numbers));
}

QStringList rowGstins(const QVector<GridRow> &rows)
{
    QStringList gstins;
    for (const GridRow &row : rows)
        if (row.tag != 0)
            gstins << row.cells.value(0);
    return gstins;
}

QString refusedGstinsNote(const QStringList &gstins)
{
    qint64 refusedRows = 0;
    QStringList faults;
    QSet<QString> named;
    for (const QString &stored : gstins) {
        const QString gstin = data::gstinAsFiled(stored);
        const QString fault =
            gstin.isEmpty() ? QStringLiteral("A row has no GSTIN.") : data::gstinFault(gstin);
        if (fault.isEmpty())
            continue;
        ++refusedRows;
        if (!named.contains(gstin)) {
            named.insert(gstin);
            faults << fault;
        }
    }
    if (refusedRows == 0)
        return QString();
    const QString head =
        refusedRows == 1
            ? QStringLiteral("1 row of this period carries a GSTIN the offline tool refuses:")
            : QStringLiteral("%1 rows of this period carry a GSTIN the offline tool refuses:")
                  .arg(refusedRows);
    return head + QLatin1Char('\n') + faults.join(QLatin1Char('\n'));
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
    const QString where = QStringLiteral("v.EntryDate >= ? AND v.EntryDate < ? AND "
                                         "v.TransactionType = ?");
    const db::Params params =
        periodParams(period) +
        db::Params{debit ? QStringLiteral("Debit.Note") : QStringLiteral("Credit.Note")};
    db::Recordset rs = company.query(
        QStringLiteral("SELECT v.*, vo.OriginalInvoiceNo AS RefNo, vo.OriginalInvoiceDate AS "
                       "RefDate FROM VAT v LEFT JOIN Voucher vo ON vo.VoucherID = v.VoucherID "
                       "WHERE %1 ORDER BY v.EntryDate, v.VchNo, v.VoucherID, v.rowid")
            .arg(where),
        params);
    // A note's value is that of its own tax lines, shown on each of them.
    const QHash<qint64, data::Money> values = documentValues(
        company, QStringLiteral("SELECT v.VoucherID FROM VAT v WHERE %1").arg(where), params);
    qint64 bills = 0;
    LineTaxSums sums;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        const bool startsNote =
            result.grid.rows.isEmpty() || result.grid.rows.last().tag != row.tag;
        const auto value = values.constFind(row.tag);
        const qint64 valuePaise =
            value == values.constEnd() ? 0 : toPaise(*value, Rounding::HalfEven);
        row.cells = {
            field(rs, "PurchaseBillNo"),
            FormatValue(rs.value(QStringLiteral("EntryDate")), QStringLiteral("dd-MM-yyyy")),
            field(rs, "RefNo"), field(rs, "RefDate"),
            value == values.constEnd() ? QString() : paiseText(valuePaise, true)};
        row.cells += taxCells(rs);
        result.grid.rows << row;
        // Each note once per run of its lines.
        if (startsNote)
            bills += valuePaise;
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
    db::Recordset rs = detailLines(company, period, AdvanceSection::Received);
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
    db::Recordset rs = detailLines(company, period, AdvanceSection::TaxPaid);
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
    db::Recordset rs = stateWise(company, period, AdvanceSection::Received);
    qint64 advance = 0, cess = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.cells = {placeOfSupply(field(rs, "State")), field(rs, "Rate"), field(rs, "a"),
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
    db::Recordset rs = stateWise(company, period, AdvanceSection::TaxPaid);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.cells = {placeOfSupply(field(rs, "State")), field(rs, "Rate"), field(rs, "a"),
                     field(rs, "b")};
        grid.rows << row;
    }
    return grid;
}

QVector<QStringList> advanceCells(db::Database &company, const Period &period,
                                  AdvanceSection section)
{
    db::Recordset rs = stateWise(company, period, section);
    FileRows merged({0, 1}, {2, 3});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        merged.add(
            {placeOfSupply(field(rs, "State")), field(rs, "Rate"), field(rs, "a"), field(rs, "b")});
    QVector<QStringList> out;
    for (const QStringList &row : merged.rows()) {
        if (!data::Money::fromText(row.value(2)).isZero())
            out << row;
    }
    return out;
}

} // namespace gstreturns
