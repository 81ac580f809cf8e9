#include "gstreturns/Registers.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/Classification.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace gstreturns {

namespace {

const QString RegisterDayFormat = QStringLiteral("dd-MM-yyyy");

QString typeOf(ReturnSide side)
{
    return side == ReturnSide::Sale ? QStringLiteral("Sale") : QStringLiteral("Purchase");
}

GridColumn textColumn(const QString &caption, int width)
{
    GridColumn c;
    c.caption = caption;
    c.width = width;
    return c;
}

GridColumn amountColumn(const QString &caption, int width = 1500)
{
    GridColumn c = textColumn(caption, width);
    c.align = Align::Right;
    c.numeric = true;
    c.format = QStringLiteral("0.00");
    return c;
}

QString marks(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QLatin1Char(','));
}

// Dates are bound as days; the upper bound is the next day, so a document stored with a
// time of day on the last day still counts.
db::Params periodParams(const QDate &from, const QDate &to)
{
    return {from, to.addDays(1)};
}

// One rate combination of the period, as stored.
struct Rates
{
    QVariant igst, cgst, sgst, add;
};

// The key that matches a line's percentages to its combination; a combination with an
// empty percentage matches no line (its group stays blank).
QString rateKey(const QVariant &a, const QVariant &b, const QVariant &c, const QVariant &d)
{
    if (a.isNull() || b.isNull() || c.isNull() || d.isNull())
        return QString();
    return plainText(a) + QLatin1Char('|') + plainText(b) + QLatin1Char('|') + plainText(c) +
           QLatin1Char('|') + plainText(d);
}

QString rateKey(const Rates &r)
{
    return rateKey(r.igst, r.cgst, r.sgst, r.add);
}

// The distinct combinations of the side's lines of the period, whatever class boxes are
// ticked: first the local ones (IGST % 0, some other percentage not 0), ascending by CGST % +
// SGST %, then those whose IGST % is not 0, each in a stable order (by the four percentages).
// Lines with every percentage 0 are the untaxed column's.
QVector<Rates> rateCombinations(db::Database &company, const Period &period, ReturnSide side)
{
    db::Params params = periodParams(period.from, period.to);
    params << typeOf(side);
    db::Recordset rs = company.query(
        QStringLiteral("SELECT DISTINCT IGSTPercentage AS a, CGSTPercentage AS b, "
                       "SGSTPercentage AS c, AdditionalTaxPercentage AS d FROM VAT "
                       "WHERE EntryDate >= ? AND EntryDate < ? AND TransactionType = ? "
                       "AND (IGSTPercentage <> 0 OR (IGSTPercentage = 0 AND NOT "
                       "(CGSTPercentage = 0 AND SGSTPercentage = 0 AND "
                       "AdditionalTaxPercentage = 0))) "
                       "ORDER BY a <> 0, CASE WHEN a = 0 THEN b + c END, a, b, c, d"),
        params);
    QVector<Rates> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append({rs.value(QStringLiteral("a")), rs.value(QStringLiteral("b")),
                    rs.value(QStringLiteral("c")), rs.value(QStringLiteral("d"))});
    return out;
}

// The first caption of a group: its rate and "% Amt.", a local group's as CGST + SGST.
QString groupCaption(const Rates &r)
{
    if (data::Money::fromVariant(r.igst).isZero())
        return QStringLiteral("CGST+SGST ") +
               (data::Money::fromVariant(r.cgst) + data::Money::fromVariant(r.sgst)).toText() +
               QStringLiteral("% Amt.");
    return plainText(r.igst) + QStringLiteral("% Amt.");
}

// The first captions of the groups. Groups that groupCaption() would caption alike (28 % with
// cess and 28 % without) each add, in brackets, the rates in which they differ:
// "CGST+SGST 28% (A.Tax 12%) Amt." beside "CGST+SGST 28% (A.Tax 0%) Amt.".
QStringList groupCaptions(const QVector<Rates> &rates)
{
    QStringList base;
    for (const Rates &r : rates)
        base << groupCaption(r);
    static const struct
    {
        const char *name;
        QVariant Rates::*rate;
    } parts[] = {{"IGST", &Rates::igst},
                 {"CGST", &Rates::cgst},
                 {"SGST", &Rates::sgst},
                 {"A.Tax", &Rates::add}};
    QStringList out = base;
    for (int i = 0; i < rates.size(); ++i) {
        QStringList differing;
        for (const auto &part : parts) {
            const QString mine = plainText(rates[i].*part.rate);
            for (int j = 0; j < rates.size(); ++j) {
                if (j != i && base[j] == base[i] && plainText(rates[j].*part.rate) != mine) {
                    differing << QLatin1String(part.name) + QLatin1Char(' ') + mine +
                                     QLatin1Char('%');
                    break;
                }
            }
        }
        if (!differing.isEmpty())
            out[i] = base[i].chopped(int(QStringLiteral(" Amt.").size())) + QStringLiteral(" (") +
                     differing.join(QLatin1Char(' ')) + QStringLiteral(") Amt.");
    }
    return out;
}

void addRateGroups(QVector<GridColumn> &columns, const QVector<Rates> &rates)
{
    const QStringList captions = groupCaptions(rates);
    for (int i = 0; i < rates.size(); ++i) {
        const Rates &r = rates[i];
        columns << amountColumn(captions[i])
                << amountColumn(QStringLiteral("IGST ") + plainText(r.igst) + QLatin1Char('%'))
                << amountColumn(QStringLiteral("CGST ") + plainText(r.cgst) + QLatin1Char('%'))
                << amountColumn(QStringLiteral("SGST ") + plainText(r.sgst) + QLatin1Char('%'))
                << amountColumn(QStringLiteral("A.Tax ") + plainText(r.add) + QLatin1Char('%'));
    }
    columns << amountColumn(QStringLiteral("Taxable Amt"))
            << amountColumn(QStringLiteral("Tax Amt")) << amountColumn(QStringLiteral("Total Amt"));
}

// The five sums of one key (a bill or a day) at one combination, exact.
struct GroupSums
{
    ExactSum sums[5];
};

// The untaxed lines: every percentage and every tax amount 0.
const QString UntaxedLines = QStringLiteral(
    " AND IGSTPercentage = 0 AND CGSTPercentage = 0 AND SGSTPercentage = 0 AND "
    "AdditionalTaxPercentage = 0 AND IGSTAmount = 0 AND CGSTAmount = 0 AND SGSTAmount = 0 AND "
    "AdditionalTaxAmount = 0");

// Reads the sums of the tax lines that `where` selects, grouped by `keyExpr` (a bill or a
// day) and by combination, and the untaxed values per key.
struct KeyedSums
{
    QHash<QString, QHash<QString, GroupSums>> byRates; // key -> rate key -> sums
    QHash<QString, ExactSum> untaxed;                  // key -> sum of taxable values
};

KeyedSums readSums(db::Database &company, const QString &keyExpr, const QString &where,
                   const db::Params &params)
{
    KeyedSums out;
    const db::Recordset rs = groupedSums(
        company,
        QStringLiteral("SELECT %1, IGSTPercentage, CGSTPercentage, SGSTPercentage, "
                       "AdditionalTaxPercentage, TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, "
                       "AdditionalTaxAmount FROM VAT WHERE %2")
            .arg(keyExpr, where),
        params, 5,
        {QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
         QStringLiteral("d"), QStringLiteral("sa"), QStringLiteral("sb"), QStringLiteral("sc"),
         QStringLiteral("sd"), QStringLiteral("se")});
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant> &row = rs.row(r);
        const QString key = rateKey(row[1], row[2], row[3], row[4]);
        if (key.isEmpty())
            continue;
        GroupSums g;
        for (int i = 0; i < 5; ++i)
            g.sums[i].add(row[5 + i]);
        out.byRates[db::variantText(row[0])].insert(key, g);
    }
    const db::Recordset zero =
        groupedSums(company,
                    QStringLiteral("SELECT %1, TaxableAmt FROM VAT WHERE %2%3")
                        .arg(keyExpr, where, UntaxedLines),
                    params, 1, {QStringLiteral("k"), QStringLiteral("a")});
    for (int r = 0; r < zero.recordCount(); ++r) {
        ExactSum sum;
        sum.add(zero.row(r).at(1));
        out.untaxed.insert(db::variantText(zero.row(r).at(0)), sum);
    }
    return out;
}

bool filled(const ExactSum &v)
{
    return !v.isNull() && !v.value().isZero();
}

// The value cells of one row from the untaxed column on: untaxed value, the groups, and the
// row's taxable value, tax and total. An empty or 0 sum leaves its cell blank.
QStringList valueCells(const KeyedSums &sums, const QString &key, const QVector<Rates> &rates)
{
    QStringList cells;
    data::Money taxable, tax;
    const ExactSum untaxed = sums.untaxed.value(key);
    if (filled(untaxed)) {
        cells << untaxed.value().toText();
        taxable += untaxed.value();
    } else {
        cells << QString();
    }
    const QHash<QString, GroupSums> groups = sums.byRates.value(key);
    for (const Rates &r : rates) {
        const auto it = groups.constFind(rateKey(r));
        for (int i = 0; i < 5; ++i) {
            const ExactSum v = it == groups.cend() ? ExactSum() : it->sums[i];
            if (!filled(v)) {
                cells << QString();
                continue;
            }
            cells << v.value().toText();
            (i == 0 ? taxable : tax) += v.value();
        }
    }
    cells << taxable.toText() << tax.toText() << (taxable + tax).toText();
    return cells;
}

// The value of each listed bill: that of its own tax lines (taxable value, taxes and cess),
// never the money received that a sale's voucher keeps.
QHash<qint64, data::Money> billValues(db::Database &company, const QString &bills,
                                      const db::Params &params)
{
    return documentValues(
        company, QStringLiteral("SELECT v.VoucherID FROM Voucher v WHERE %1").arg(bills), params);
}

QString valueText(const QHash<qint64, data::Money> &values, qint64 voucher)
{
    const auto it = values.constFind(voucher);
    return it == values.constEnd() ? QString() : it->rounded(2).toText();
}

} // namespace

SqlFilter classFilter(const ClassBoxes &boxes, const QString &voucherColumn)
{
    const bool all =
        std::all_of(boxes.ticked.begin(), boxes.ticked.end(), [](bool b) { return b; });
    const bool none =
        std::none_of(boxes.ticked.begin(), boxes.ticked.end(), [](bool b) { return b; });
    if (all || none)
        return {};
    static const QVector<QStringList> saleClasses = {
        {QStringLiteral("B2BL")},  {QStringLiteral("B2BC")},  {QStringLiteral("B2CL")},
        {QStringLiteral("B2CSL")}, {QStringLiteral("B2CSC")}, {}};
    static const QVector<QStringList> purchaseClasses = {
        {QStringLiteral("B2BL"), QStringLiteral("PB2BL")},
        {QStringLiteral("B2BC"), QStringLiteral("PB2BC")},
        {QStringLiteral("B2C")},
        {QStringLiteral("B2CC")},
        {QStringLiteral("URD")},
        {QStringLiteral("URDC")}};
    const auto &classes = boxes.side == ReturnSide::Sale ? saleClasses : purchaseClasses;
    SqlFilter f;
    for (int i = 0; i < 6; ++i) {
        if (boxes.ticked[i])
            for (const QString &c : classes[i])
                f.params << c;
    }
    QStringList conditions;
    if (!f.params.isEmpty())
        conditions << QStringLiteral("cls.OT11 IN (%1)").arg(marks(int(f.params.size())));
    if (boxes.side == ReturnSide::Sale && boxes.ticked[5]) {
        conditions << QStringLiteral("cls.OT12 IN (?)");
        f.params << QStringLiteral("Advance");
    }
    // Asked of each listed voucher's own lines, so a period's search reads no other year's.
    f.sql = QStringLiteral(" AND EXISTS (SELECT 1 FROM VAT cls WHERE cls.VoucherID = %1 AND (%2))")
                .arg(voucherColumn, conditions.join(QStringLiteral(" OR ")));
    return f;
}

SectionGrid billWiseRegister(db::Database &company, const Period &period, const ClassBoxes &boxes)
{
    SectionGrid grid;
    grid.columns = {
        textColumn(QStringLiteral("Bill No"), 1200), textColumn(QStringLiteral("Date"), 1500),
        textColumn(QStringLiteral("Party"), 4000),   textColumn(QStringLiteral("GST No."), 2000),
        amountColumn(QStringLiteral("Bill Amt")),    amountColumn(QStringLiteral("0 %"))};
    const QVector<Rates> rates = rateCombinations(company, period, boxes.side);
    addRateGroups(grid.columns, rates);

    // The listed bills; a sale also has to be under GST. The bills of the classes are found
    // first, from the period's keys and their lines' classes alone, so that only their own
    // rows are read.
    const SqlFilter filter = classFilter(boxes, QStringLiteral("c.VoucherID"));
    QString bills = QStringLiteral("v.VoucherID IN (SELECT c.VoucherID FROM Voucher c WHERE "
                                   "c.EntryDate >= ? AND c.EntryDate < ? AND "
                                   "c.TransactionType = ?%1)")
                        .arg(filter.sql);
    if (boxes.side == ReturnSide::Sale)
        bills += QStringLiteral(" AND v.TaxSystem = 'GST'");
    db::Params params = periodParams(period.from, period.to);
    params << typeOf(boxes.side);
    params += filter.params;

    // The bills are listed once; their tax lines are then read by the bills' keys, so the
    // period's vouchers and their classes are gone through once.
    db::Recordset rs = company.query(
        QStringLiteral("SELECT v.VoucherID, v.PurchaseBillNo, v.EntryDate, v.PartyName, "
                       "%2 AS GSTIN FROM Voucher v "
                       "LEFT JOIN Account acc ON acc.AccountID = v.PartyID WHERE %1 "
                       "ORDER BY v.EntryDate, v.VchNo, v.VoucherID")
            .arg(bills, billedParty(QStringLiteral("v.VoucherID"), QStringLiteral("GSTIN"),
                                    QStringLiteral("acc.OT21"))),
        params);
    QVector<qint64> listed;
    listed.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        listed << rs.id(QStringLiteral("VoucherID"));
    KeyedSums sums;
    QHash<qint64, data::Money> values;
    for (qsizetype from = 0; from < listed.size(); from += db::KeyChunk) {
        const QVector<qint64> chunk = listed.mid(from, db::KeyChunk);
        const QString keys = QStringLiteral("VoucherID IN (%1)").arg(marks(int(chunk.size())));
        db::Params keyParams;
        for (const qint64 id : chunk)
            keyParams << id;
        // Each bill's sums lie in one chunk, so the chunks' results only add up.
        const KeyedSums part = readSums(company, QStringLiteral("VoucherID"), keys, keyParams);
        sums.byRates.insert(part.byRates);
        sums.untaxed.insert(part.untaxed);
        values.insert(documentValues(
            company, QStringLiteral("SELECT VoucherID FROM Voucher WHERE %1").arg(keys),
            keyParams));
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        row.cells =
            QStringList{plainText(rs.value(QStringLiteral("PurchaseBillNo"))),
                        FormatValue(rs.value(QStringLiteral("EntryDate")), RegisterDayFormat),
                        plainText(rs.value(QStringLiteral("PartyName"))),
                        plainText(rs.value(QStringLiteral("GSTIN"))), valueText(values, row.tag)} +
            valueCells(sums, QString::number(row.tag), rates);
        grid.rows << row;
    }
    return grid;
}

SectionGrid dayWiseRegister(db::Database &company, const Period &period, const ClassBoxes &boxes)
{
    const bool sale = boxes.side == ReturnSide::Sale;
    const QString type = typeOf(boxes.side);
    SectionGrid grid;
    grid.columns = {textColumn(QStringLiteral("Date"), 1500),
                    textColumn(QStringLiteral("Bill No"), 1200)};
    if (sale)
        grid.columns << amountColumn(QStringLiteral("MRP Value"));
    grid.columns << amountColumn(QStringLiteral("Bills Amt"))
                 << amountColumn(QStringLiteral("0 %"));
    const QVector<Rates> rates = rateCombinations(company, period, boxes.side);
    addRateGroups(grid.columns, rates);

    // The same filter over tax lines and over vouchers.
    const SqlFilter filter = classFilter(boxes, QStringLiteral("Voucher.VoucherID"));
    const SqlFilter lineFilter = classFilter(boxes, QStringLiteral("VAT.VoucherID"));
    const QString day = QStringLiteral("substr(EntryDate, 1, 10)");
    db::Params params = periodParams(period.from, period.to);
    params << type;
    params += filter.params;

    // The tax lines of the listed vouchers' days; the purchase register counts only lines
    // under GST, the sale register every line of the type.
    QString lines = QStringLiteral("EntryDate >= ? AND EntryDate < ? AND TransactionType = ?");
    if (!sale)
        lines += QStringLiteral(" AND TaxSystem = 'GST'");
    const KeyedSums sums = readSums(company, day, lines + lineFilter.sql, params);

    // The day's bills at their values.
    const QString dayBills =
        QStringLiteral("EntryDate >= ? AND EntryDate < ? AND TransactionType = ? AND "
                       "TaxSystem = 'GST'%1")
            .arg(filter.sql);
    const QHash<qint64, data::Money> values = documentValues(
        company, QStringLiteral("SELECT VoucherID FROM Voucher WHERE %1").arg(dayBills), params);
    QMap<QString, ExactSum> dayTotals;
    const db::Recordset bills = company.query(
        QStringLiteral("SELECT %1 AS Day, VoucherID FROM Voucher WHERE %2").arg(day, dayBills),
        params);
    for (int r = 0; r < bills.recordCount(); ++r) {
        ExactSum &total = dayTotals[db::variantText(bills.row(r).at(0))];
        const auto value = values.constFind(bills.row(r).at(1).toLongLong());
        if (value != values.constEnd())
            total.add(*value);
    }
    for (auto it = dayTotals.cbegin(); it != dayTotals.cend(); ++it) {
        const QString key = it.key();
        const QDate date = QDate::fromString(key, Qt::ISODate);
        GridRow row;
        row.cells << FormatValue(date, RegisterDayFormat)
                  << SeriesRange(company, date, date, type, SeriesEnd::Range, filter.sql,
                                 filter.params);
        if (sale)
            row.cells << plainNumber(MrpValue(date, type, filter.sql));
        row.cells << (it->isNull() ? QString() : it->value().toText());
        row.cells += valueCells(sums, key, rates);
        grid.rows << row;
    }
    return grid;
}

SectionGrid selfAuditList(db::Database &company, const Period &period, const ClassBoxes &boxes)
{
    const bool sale = boxes.side == ReturnSide::Sale;
    SectionGrid grid;
    grid.columns = {textColumn(QStringLiteral("Bill No"), sale ? 800 : 1200),
                    textColumn(QStringLiteral("Date"), sale ? 1300 : 1500),
                    textColumn(QStringLiteral("Party"), sale ? 3000 : 4000),
                    textColumn(QStringLiteral("State"), 1000),
                    textColumn(QStringLiteral("GST No."), 2000),
                    textColumn(QStringLiteral("Region"), 1000),
                    textColumn(QStringLiteral("ITC"), 500),
                    textColumn(QStringLiteral("Taxation"), 1000),
                    amountColumn(QStringLiteral("Taxable Amt")),
                    amountColumn(QStringLiteral("IGST")),
                    amountColumn(QStringLiteral("CGST")),
                    amountColumn(QStringLiteral("SGST")),
                    amountColumn(QStringLiteral("A.Tax")),
                    amountColumn(QStringLiteral("Bill Amt"))};
    const SqlFilter filter = classFilter(boxes, QStringLiteral("v.VoucherID"));
    db::Params params = periodParams(period.from, period.to);
    params << typeOf(boxes.side);
    params += filter.params;
    const QString typeJoin =
        sale ? QStringLiteral("LEFT JOIN SaleType t ON t.SaleTypeID = v.SaleTypeID")
             : QStringLiteral("LEFT JOIN PurchaseType t ON t.PurchaseTypeID = v.PurchaseTypeID");
    db::Recordset rs = company.query(
        QStringLiteral("SELECT v.VoucherID, v.PurchaseBillNo, v.EntryDate, v.PartyName, "
                       "v.BasicAmount, v.MarginDiscountAmount, v.ON16, v.IGSTAmount, "
                       "v.CGSTAmount, v.SGSTAmount, v.AdditionalTaxAmount, "
                       "%3 AS State, %4 AS GSTIN, t.Region AS TypeRegion, "
                       "t.InputTaxCredit AS TypeITC, t.TaxationType AS TypeTaxation "
                       "FROM Voucher v LEFT JOIN Account acc ON acc.AccountID = v.PartyID %1 "
                       "WHERE v.EntryDate >= ? AND v.EntryDate < ? AND v.TransactionType = ? "
                       "AND v.TaxSystem = 'GST'%2 ORDER BY v.EntryDate, v.VchNo, v.VoucherID")
            .arg(typeJoin, filter.sql,
                 billedParty(QStringLiteral("v.VoucherID"), QStringLiteral("StateCode"),
                             QStringLiteral("acc.OT23")),
                 billedParty(QStringLiteral("v.VoucherID"), QStringLiteral("GSTIN"),
                             QStringLiteral("acc.OT21"))),
        params);
    const QHash<qint64, data::Money> values = billValues(
        company,
        QStringLiteral("v.EntryDate >= ? AND v.EntryDate < ? AND v.TransactionType = ? AND "
                       "v.TaxSystem = 'GST'%1")
            .arg(filter.sql),
        params);
    auto text = [&](const char *name) { return plainText(rs.value(QLatin1String(name))); };
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant basic = rs.value(QStringLiteral("BasicAmount"));
        const QVariant discount = rs.value(QStringLiteral("MarginDiscountAmount"));
        const QVariant on16 = rs.value(QStringLiteral("ON16"));
        const QString taxable = basic.isNull() || discount.isNull() || on16.isNull()
                                    ? QString()
                                    : (moneyOf(basic) - moneyOf(discount) + moneyOf(on16)).toText();
        GridRow row;
        row.tag = rs.id(QStringLiteral("VoucherID"));
        row.cells = {text("PurchaseBillNo"),
                     FormatValue(rs.value(QStringLiteral("EntryDate")), RegisterDayFormat),
                     text("PartyName"),
                     text("State"),
                     text("GSTIN"),
                     text("TypeRegion"),
                     text("TypeITC"),
                     text("TypeTaxation"),
                     taxable,
                     text("IGSTAmount"),
                     text("CGSTAmount"),
                     text("SGSTAmount"),
                     text("AdditionalTaxAmount"),
                     valueText(values, rs.id(QStringLiteral("VoucherID")))};
        grid.rows << row;
    }
    return grid;
}

double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QVector<CellMark> selfAuditMarks(ReturnSide side, const QVector<GridRow> &rows)
{
    enum { State = 3, Gstin = 4, Region = 5, Itc = 6, Igst = 9, Cgst = 10, Sgst = 11 };
    QVector<CellMark> out;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &c = rows[r].cells;
        const QString gstin = c.value(Gstin), itc = c.value(Itc), region = c.value(Region);
        const qsizetype length = gstin.toUcs4().size();
        if (gstin.isEmpty() && itc == QLatin1String("Y"))
            out.append({r, Gstin, MarkColour::Red});
        else if (side == ReturnSide::Sale && itc == QLatin1String("Y") && length != 15)
            out.append({r, Gstin, MarkColour::Magenta});
        else if (side == ReturnSide::Sale && itc == QLatin1String("N") && !gstin.isEmpty())
            out.append({r, Gstin, MarkColour::Green});
        else if (side == ReturnSide::Purchase && !gstin.isEmpty() && itc == QLatin1String("N") &&
                 length != 15)
            out.append({r, Gstin, MarkColour::Magenta});

        const double igst = leadingNumber(c.value(Igst));
        const double cgst = leadingNumber(c.value(Cgst));
        const double sgst = leadingNumber(c.value(Sgst));
        if (region == QLatin1String("Central")) {
            if (c.value(State).isEmpty())
                out.append({r, State, MarkColour::Red});
            if (igst == 0 && cgst != 0 && sgst != 0)
                out.append({r, Igst, MarkColour::Red});
        } else if (region == QLatin1String("Local")) {
            if (igst != 0 && cgst == 0 && sgst == 0) {
                out.append({r, Cgst, MarkColour::Red});
                out.append({r, Sgst, MarkColour::Red});
            }
        }
    }
    return out;
}

} // namespace gstreturns
