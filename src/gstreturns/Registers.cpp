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
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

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
    "IGSTPercentage = 0 AND CGSTPercentage = 0 AND SGSTPercentage = 0 AND "
    "AdditionalTaxPercentage = 0 AND IGSTAmount = 0 AND CGSTAmount = 0 AND SGSTAmount = 0 AND "
    "AdditionalTaxAmount = 0");

// What a register's row (a bill or a day) sums from its tax lines: the taxable value of the
// untaxed ones, and the five sums of each rate combination, by its key.
struct RowSums
{
    ExactSum untaxed;
    QHash<QString, GroupSums> byRates;
};

// The columns every pass over the tax lines reads first, in this order: the four percentages,
// the taxable value and the four taxes, and whether the line is untaxed.
const QString RegisterLineColumns =
    QStringLiteral("IGSTPercentage, CGSTPercentage, SGSTPercentage, AdditionalTaxPercentage, "
                   "TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, AdditionalTaxAmount, (%1)")
        .arg(UntaxedLines);
constexpr int RegisterLineColumnCount = 10;

// The rate key of each line's four percentages (rateKey of the values as stored), worked out
// once for each combination, which a year's lines repeat: values the engine counts equal (18 and
// 18.0) share their key, as they share a group of the engine's GROUP BY.
class LineRateKeys
{
public:
    const QString &keyOf(const std::array<db::Value, 4> &rates)
    {
        auto it = m_keys.find(rates);
        if (it == m_keys.end())
            it = m_keys
                     .emplace(rates, rateKey(rates[0].toVariant(), rates[1].toVariant(),
                                             rates[2].toVariant(), rates[3].toVariant()))
                     .first;
        return it->second;
    }

private:
    struct Order
    {
        bool operator()(const std::array<db::Value, 4> &a, const std::array<db::Value, 4> &b) const
        {
            for (size_t i = 0; i < a.size(); ++i) {
                const int c = db::compare(a[i], b[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        }
    };
    std::map<std::array<db::Value, 4>, QString, Order> m_keys;
};

// One tax line as a pass steps it, read from `first` on in the order of RegisterLineColumns.
struct RegisterLine
{
    std::array<db::Value, 4> rates;
    db::Value amounts[5];
    bool untaxed = false;

    void read(const db::RowView &row, int first)
    {
        for (int i = 0; i < 4; ++i)
            row.read(first + i, rates[size_t(i)]);
        for (int i = 0; i < 5; ++i)
            row.read(first + 4 + i, amounts[i]);
        untaxed = row.isTrue(first + 9);
    }

    // Adds the line to the row's sums: its taxable value to the untaxed one when it is untaxed;
    // its five amounts to its combination's (a line with an empty percentage counts in none).
    void addTo(RowSums &sums, LineRateKeys &keys) const
    {
        if (untaxed)
            sums.untaxed.add(amounts[0]);
        const QString &key = keys.keyOf(rates);
        if (key.isEmpty())
            return;
        GroupSums &g = sums.byRates[key];
        for (int i = 0; i < 5; ++i)
            g.sums[i].add(amounts[i]);
    }

    // Adds the line to its document's value: its taxable value, taxes and cess.
    void addToValue(ExactSum &value) const
    {
        for (const db::Value &amount : amounts)
            value.add(amount);
    }
};

bool filled(const ExactSum &v)
{
    return !v.isNull() && !v.value().isZero();
}

// The value cells of one row from the untaxed column on: untaxed value, the groups, and the
// row's taxable value, tax and total. An empty or 0 sum leaves its cell blank.
QStringList valueCells(const RowSums &sums, const QVector<Rates> &rates)
{
    QStringList cells;
    data::Money taxable, tax;
    if (filled(sums.untaxed)) {
        cells << sums.untaxed.value().toText();
        taxable += sums.untaxed.value();
    } else {
        cells << QString();
    }
    for (const Rates &r : rates) {
        const auto it = sums.byRates.constFind(rateKey(r));
        for (int i = 0; i < 5; ++i) {
            const ExactSum v = it == sums.byRates.cend() ? ExactSum() : it->sums[i];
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

// Runs of ascending keys, each from its first to its last key, broken where two keys lie far
// apart: the documents of a period are made in turn, their keys near one another, so each run
// reads the rows of its key range once, in their order, and a document keyed far from the
// others (one re-dated into the period) brings its own short run, not the years between.
QVector<QPair<qint64, qint64>> keyRuns(QVector<qint64> keys)
{
    constexpr qint64 FarApart = 1000;
    std::sort(keys.begin(), keys.end());
    QVector<QPair<qint64, qint64>> runs;
    for (const qint64 key : std::as_const(keys)) {
        if (runs.isEmpty() || key - runs.last().second > FarApart)
            runs.append({key, key});
        else
            runs.last().second = key;
    }
    return runs;
}

// The Bill Amount each listed delivery bill was saved with (BillShares), for a bill of
// `type` "Sale" whose order (Voucher.ON2, in `orderOf`) is the row's: read over the runs of
// the bills' keys, as storedBillAmounts reads them by key.
QHash<qint64, data::Money> storedAmountsInRuns(db::Database &company, const QString &type,
                                               const QVector<QPair<qint64, qint64>> &runs,
                                               const QHash<qint64, db::Value> &orderOf)
{
    QHash<qint64, data::Money> amounts;
    if (type != QLatin1String("Sale") || !company.hasTable(QStringLiteral("BillShares")))
        return amounts;
    db::Value order, amount;
    for (const auto &[from, to] : runs)
        company.forEachRow(QStringLiteral("SELECT VoucherID, OrderID, BillAmount FROM BillShares "
                                          "WHERE VoucherID BETWEEN ? AND ?"),
                           {from, to}, [&](const db::RowView &row) {
                               const qint64 bill = row.value(0).toVariant().toLongLong();
                               const auto listed = orderOf.constFind(bill);
                               if (listed == orderOf.cend())
                                   return;
                               row.read(1, order);
                               if (order.type == db::Value::Type::Null ||
                                   listed->type == db::Value::Type::Null ||
                                   db::compare(order, *listed) != 0)
                                   return;
                               row.read(2, amount);
                               amounts.insert(bill, moneyOf(amount.toVariant()).rounded());
                           });
    return amounts;
}

// The condition alone of classFilter (true where every bill is listed).
QString classCondition(const ClassBoxes &boxes, const QString &voucherColumn, db::Params &params)
{
    const SqlFilter f = classFilter(boxes, voucherColumn);
    params += f.params;
    return f.sql.isEmpty() ? QStringLiteral("1") : f.sql.mid(int(QStringLiteral(" AND ").size()));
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

    // The bills are read once, in their order; then every tax line of theirs once, over the
    // runs of their keys: each bill's value, sums and the party its first line names.
    struct Bill
    {
        qint64 id = 0;
        QVariant billNo, date, party, gstin, partyId;
        db::Value order; // the order of a delivery bill (ON2)
        RowSums sums;
        ExactSum value;
        qint64 firstLine = -1;
        QVariant firstLineGstin;
    };
    QVector<Bill> listed;
    company.forEachRow(
        QStringLiteral("SELECT v.VoucherID, v.PurchaseBillNo, v.EntryDate, v.PartyName, "
                       "v.GSTIN, v.PartyID, v.ON2 FROM Voucher v WHERE %1 "
                       "ORDER BY v.EntryDate, v.VchNo, v.VoucherID")
            .arg(bills),
        params, [&](const db::RowView &row) {
            Bill b;
            b.id = row.value(0).toVariant().toLongLong();
            b.billNo = row.value(1).toVariant();
            b.date = row.value(2).toVariant();
            b.party = row.value(3).toVariant();
            b.gstin = row.value(4).toVariant();
            b.partyId = row.value(5).toVariant();
            row.read(6, b.order);
            listed.append(std::move(b));
        });
    QHash<qint64, Bill *> byId;
    byId.reserve(listed.size());
    QVector<qint64> ids;
    ids.reserve(listed.size());
    for (Bill &b : listed) {
        byId.insert(b.id, &b);
        ids << b.id;
    }
    const QVector<QPair<qint64, qint64>> runs = keyRuns(ids);
    LineRateKeys keys;
    RegisterLine line;
    db::Value gstin;
    for (const auto &[from, to] : runs)
        company.forEachRow(QStringLiteral("SELECT VoucherID, rowid, GSTIN, %1 FROM VAT WHERE "
                                          "VoucherID BETWEEN ? AND ?")
                               .arg(RegisterLineColumns),
                           {from, to}, [&](const db::RowView &row) {
                               Bill *b = byId.value(row.value(0).toVariant().toLongLong());
                               if (!b)
                                   return;
                               line.read(row, 3);
                               line.addTo(b->sums, keys);
                               line.addToValue(b->value);
                               const qint64 rowid = row.value(1).toVariant().toLongLong();
                               if (b->firstLine < 0 || rowid < b->firstLine) {
                                   b->firstLine = rowid;
                                   row.read(2, gstin);
                                   b->firstLineGstin = gstin.toVariant();
                               }
                           });

    // A bill's value: what it was saved asking for, else its lines' (none without lines).
    QHash<qint64, db::Value> orderOf;
    for (const Bill &b : std::as_const(listed))
        if (!b.value.isNull())
            orderOf.insert(b.id, b.order);
    QHash<qint64, data::Money> values =
        storedAmountsInRuns(company, typeOf(boxes.side), runs, orderOf);
    for (const Bill &b : std::as_const(listed))
        if (!b.value.isNull() && !values.contains(b.id))
            values.insert(b.id, b.value.value());

    // The party's GST number as billed: the first tax line's, else the bill's own, else its
    // account's as it stands (read for those bills alone).
    QVector<qint64> accountsAsked;
    for (const Bill &b : std::as_const(listed))
        if (b.firstLineGstin.isNull() && b.gstin.isNull() && !b.partyId.isNull())
            accountsAsked << b.partyId.toLongLong();
    const QHash<qint64, QVector<QVariant>> accountGstin = db::columnsByKey(
        company, accountsAsked,
        QStringLiteral("SELECT AccountID, OT21 FROM Account WHERE AccountID IN (%1)"));

    for (const Bill &b : std::as_const(listed)) {
        GridRow row;
        row.tag = b.id;
        const QVariant gstinShown = !b.firstLineGstin.isNull() ? b.firstLineGstin
                                    : !b.gstin.isNull()
                                        ? b.gstin
                                        : accountGstin.value(b.partyId.toLongLong()).value(0);
        row.cells =
            QStringList{plainText(b.billNo), FormatValue(b.date, RegisterDayFormat),
                        plainText(b.party), plainText(gstinShown), valueText(values, b.id)} +
            valueCells(b.sums, rates);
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

    // The period's tax lines of the type, once: each day's sums over the lines that count (the
    // purchase register counts only lines under GST, the sale register every line of the type;
    // a filter keeps the lines of the vouchers of its classes), and which vouchers have a line
    // with an amount.
    db::Params lineParams = periodParams(period.from, period.to);
    lineParams << type;
    db::Params conditionParams;
    const QString counts = QStringLiteral("(%1)%2").arg(
        classCondition(boxes, QStringLiteral("VAT.VoucherID"), conditionParams),
        sale ? QString() : QStringLiteral(" AND TaxSystem = 'GST'"));
    QMap<QString, RowSums> days;
    QSet<qint64> valued;
    {
        LineRateKeys keys;
        RegisterLine line;
        db::Value voucher;
        company.forEachRow(
            QStringLiteral("SELECT %1, %2, substr(EntryDate, 1, 10), VoucherID FROM VAT WHERE "
                           "EntryDate >= ? AND EntryDate < ? AND TransactionType = ?")
                .arg(RegisterLineColumns, counts),
            conditionParams + lineParams, [&](const db::RowView &row) {
                line.read(row, 0);
                if (row.isTrue(RegisterLineColumnCount))
                    line.addTo(days[row.text(RegisterLineColumnCount + 1)], keys);
                row.read(RegisterLineColumnCount + 2, voucher);
                if (voucher.type != db::Value::Type::Integer)
                    return;
                ExactSum value;
                line.addToValue(value);
                if (!value.isNull())
                    valued.insert(voucher.integer);
            });
    }

    // The period's vouchers of the type, once: each day's GST bills, and the range of the day's
    // bill numbers over every voucher of the type, in the order they were made (as SeriesRange
    // reads a day).
    struct Day
    {
        ExactSum total;
        std::optional<DocumentNumber> first, last;
        bool billed = false;
    };
    QMap<QString, Day> billDays;
    struct BillOfDay
    {
        qint64 id;
        QString day;
    };
    QVector<BillOfDay> bills;
    QVector<qint64> billIds;
    QHash<qint64, db::Value> orderOf;
    db::Params voucherParams{type, period.from, period.to.addDays(1)};
    voucherParams += filter.params;
    db::Value order;
    company.forEachRow(
        QStringLiteral("SELECT VoucherID, substr(EntryDate, 1, 10), TaxSystem = 'GST', "
                       "PurchaseBillNo, VchNo, ON2 FROM Voucher WHERE TransactionType = ? AND "
                       "EntryDate >= ? AND EntryDate < ?%1 ORDER BY VoucherID")
            .arg(filter.sql),
        voucherParams, [&](const db::RowView &row) {
            const qint64 id = row.value(0).toVariant().toLongLong();
            const QString day = row.text(1);
            Day &d = billDays[day];
            const QVariant billNo = row.value(3).toVariant();
            const DocumentNumber n = documentNumber(
                db::variantText(billNo.isNull() ? row.value(4).toVariant() : billNo));
            if (!d.first || n < *d.first)
                d.first = n;
            if (!d.last || *d.last < n)
                d.last = n;
            if (!row.isTrue(2))
                return;
            d.billed = true;
            bills.append({id, day});
            billIds << id;
            row.read(5, order);
            orderOf.insert(id, order);
        });

    // Each bill at its value: what it was saved asking for, when it has tax lines; else its
    // tax lines' own, read by its key. A bill saved by the counter with its lines in the
    // period, as each is, is read no further.
    const QHash<qint64, data::Money> stored =
        storedAmountsInRuns(company, type, keyRuns(billIds), orderOf);
    QVector<qint64> byKey;
    for (const qint64 id : std::as_const(billIds))
        if (!stored.contains(id) || !valued.contains(id))
            byKey << id;
    QHash<qint64, ExactSum> lineValues;
    if (!byKey.isEmpty()) {
        const QSet<qint64> asked(byKey.cbegin(), byKey.cend());
        RegisterLine line;
        for (const auto &[from, to] : keyRuns(byKey))
            company.forEachRow(QStringLiteral("SELECT VoucherID, %1 FROM VAT WHERE VoucherID "
                                              "BETWEEN ? AND ?")
                                   .arg(RegisterLineColumns),
                               {from, to}, [&](const db::RowView &row) {
                                   const qint64 id = row.value(0).toVariant().toLongLong();
                                   if (!asked.contains(id))
                                       return;
                                   line.read(row, 1);
                                   line.addToValue(lineValues[id]);
                               });
    }
    for (const BillOfDay &b : std::as_const(bills)) {
        Day &d = billDays[b.day];
        const auto lines = lineValues.constFind(b.id);
        const bool ofLines = lines != lineValues.cend() && !lines->isNull();
        const auto asked = stored.constFind(b.id);
        if (asked != stored.cend() && (valued.contains(b.id) || ofLines))
            d.total.add(*asked);
        else if (ofLines)
            d.total.add(lines->value());
        // else no value: a bill without tax lines
    }

    for (auto it = billDays.cbegin(); it != billDays.cend(); ++it) {
        if (!it->billed)
            continue;
        const QString key = it.key();
        const QDate date = QDate::fromString(key, Qt::ISODate);
        GridRow row;
        row.cells << FormatValue(date, RegisterDayFormat)
                  << it->first->text + QStringLiteral(" To ") + it->last->text;
        if (sale)
            row.cells << plainNumber(MrpValue(date, type, filter.sql));
        row.cells << (it->total.isNull() ? QString() : it->total.value().toText());
        row.cells += valueCells(days.value(key), rates);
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
