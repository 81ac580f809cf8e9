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
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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

// The rate combinations of the period's tax lines of the side as a pass over them meets them,
// whatever class boxes are ticked, and the register's column groups made of them once the pass
// is over, without a read of their own. A combination is each distinct quadruple of percentages
// (values the engine counts equal, 18 and 18.0, as one), numbered as first met.
class RegisterCombos
{
public:
    // The number of a line's combination; met by a pass over lines of another period or type,
    // -1 for one the period's lines do not have (`add` false).
    int combo(const std::array<db::Value, 4> &rates, bool add = true)
    {
        // Most lines repeat one of a few combinations of plain numbers.
        double numbers[4];
        bool plain = true;
        for (size_t i = 0; i < 4; ++i) {
            const db::Value &v = rates[i];
            if (v.type == db::Value::Type::Real)
                numbers[i] = v.real;
            else if (v.type == db::Value::Type::Integer && v.integer > -(qint64(1) << 52) &&
                     v.integer < (qint64(1) << 52))
                numbers[i] = double(v.integer);
            else
                plain = false;
        }
        if (plain)
            for (const auto &[met, number] : m_plain)
                if (met[0] == numbers[0] && met[1] == numbers[1] && met[2] == numbers[2] &&
                    met[3] == numbers[3])
                    return number;
        auto it = m_met.find(rates);
        if (it == m_met.end()) {
            if (!add)
                return -1;
            it = m_met.emplace(rates, int(m_combos.size())).first;
            m_combos.push_back(rates);
        }
        if (plain)
            m_plain.push_back({{numbers[0], numbers[1], numbers[2], numbers[3]}, it->second});
        return it->second;
    }

    // The register's column groups, once the period's lines were met: the combinations with a
    // rate (IGST % not 0, or another percentage not 0; lines with every percentage 0 are the
    // untaxed column's), first the local ones (IGST % 0) ascending by CGST % + SGST %, then those
    // whose IGST % is not 0, each in a stable order (by the four percentages), as the engine
    // compares them; and for each group the combinations whose lines it sums (those of its key).
    QVector<Rates> columns(db::Database &company)
    {
        QVector<int> taxed;
        for (int n = 0; n < int(m_combos.size()); ++n) {
            const auto &r = m_combos[size_t(n)];
            if (company
                    .scalar(
                        QStringLiteral("SELECT (?1 <> 0 OR (?1 = 0 AND NOT (?2 = 0 AND ?3 = 0 "
                                       "AND ?4 = 0)))"),
                        {r[0].toVariant(), r[1].toVariant(), r[2].toVariant(), r[3].toVariant()})
                    .toInt() == 1)
                taxed << n;
        }
        QVector<Rates> ordered;
        if (!taxed.isEmpty()) {
            QStringList rows;
            db::Params params;
            for (const int n : std::as_const(taxed)) {
                rows << QStringLiteral("SELECT ? AS n, ? AS a, ? AS b, ? AS c, ? AS d");
                params << n;
                for (const db::Value &v : m_combos[size_t(n)])
                    params << v.toVariant();
            }
            company.forEachRow(QStringLiteral("SELECT n FROM (%1) ORDER BY a <> 0, CASE WHEN a = "
                                              "0 THEN b + c END, a, b, c, d")
                                   .arg(rows.join(QStringLiteral(" UNION ALL "))),
                               params, [&](const db::RowView &row) {
                                   const auto &r = m_combos[size_t(row.value(0).integer)];
                                   ordered.append({r[0].toVariant(), r[1].toVariant(),
                                                   r[2].toVariant(), r[3].toVariant()});
                               });
        }
        // Each group sums the lines of its key, as a register summed them by key.
        m_combosOfColumn.clear();
        for (const Rates &column : std::as_const(ordered)) {
            const QString key = rateKey(column);
            QVector<int> of;
            for (int n = 0; n < int(m_combos.size()); ++n) {
                const auto &r = m_combos[size_t(n)];
                if (rateKey(r[0].toVariant(), r[1].toVariant(), r[2].toVariant(),
                            r[3].toVariant()) == key)
                    of << n;
            }
            m_combosOfColumn << of;
        }
        return ordered;
    }
    const QVector<QVector<int>> &combosOfColumn() const { return m_combosOfColumn; }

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
    std::map<std::array<db::Value, 4>, int, Order> m_met;
    std::vector<std::array<db::Value, 4>> m_combos;
    std::vector<std::pair<std::array<double, 4>, int>> m_plain;
    QVector<QVector<int>> m_combosOfColumn;
};

// What a register's row (a bill or a day) sums from its tax lines: the taxable value of the
// untaxed ones, and the five sums of each rate combination of its lines, by its number.
struct RowSums
{
    ExactSum untaxed;
    // Most rows have lines of one combination: one is kept in place, others on the heap.
    QVarLengthArray<QPair<int, GroupSums>, 1> groups;

    GroupSums &group(int combo)
    {
        for (auto &g : groups)
            if (g.first == combo)
                return g.second;
        groups.append({combo, GroupSums()});
        return groups.last().second;
    }
    const GroupSums *findGroup(int combo) const
    {
        for (const auto &g : groups)
            if (g.first == combo)
                return &g.second;
        return nullptr;
    }
    void clear()
    {
        untaxed = ExactSum();
        groups.clear();
    }
};

// The columns every pass over the tax lines reads first, in this order: the four percentages,
// the taxable value and the four taxes, and whether the line is untaxed.
const QString RegisterLineColumns =
    QStringLiteral("IGSTPercentage, CGSTPercentage, SGSTPercentage, AdditionalTaxPercentage, "
                   "TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, AdditionalTaxAmount, (%1)")
        .arg(UntaxedLines);
constexpr int RegisterLineColumnCount = 10;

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
    // its five amounts to its combination's. A line outside the period's lines (`periodLine`
    // false) counts in a combination of theirs only.
    void addTo(RowSums &sums, RegisterCombos &combos, bool periodLine = true) const
    {
        if (untaxed)
            sums.untaxed.add(amounts[0]);
        const int combo = combos.combo(rates, periodLine);
        if (combo < 0)
            return;
        GroupSums &g = sums.group(combo);
        for (int i = 0; i < 5; ++i)
            g.sums[i].add(amounts[i]);
    }

    // Adds the line to its document's value: its taxable value, taxes and cess.
    void addToValue(ExactSum &value) const
    {
        for (const db::Value &amount : amounts)
            value.add(amount);
    }
    // Whether the line has an amount at all (else it gives its document no value).
    bool hasAmount() const
    {
        for (const db::Value &amount : amounts)
            if (amount.type != db::Value::Type::Null)
                return true;
        return false;
    }
};

// An amount's text as Money::toText writes it, from a whole number of paise: "1180", "59.5",
// "-3.05".
QString paiseCellText(qint64 paise)
{
    char text[32];
    char *end = text + sizeof text;
    char *p = end;
    quint64 a = paise < 0 ? quint64(0) - quint64(paise) : quint64(paise);
    const unsigned fraction = unsigned(a % 100);
    a /= 100;
    if (fraction != 0) {
        if (fraction % 10 != 0)
            *--p = char('0' + fraction % 10);
        *--p = char('0' + fraction / 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (paise < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

// The texts of a register's amounts in whole paise, each made once: a year's bills repeat a
// shop's few prices, so their cells share a few texts rather than holding one each.
class PaiseTexts
{
public:
    QString operator()(qint64 paise)
    {
        auto it = m_texts.constFind(paise);
        if (it == m_texts.constEnd())
            it = m_texts.insert(paise, paiseCellText(paise));
        return *it;
    }

private:
    QHash<qint64, QString> m_texts;
};

// A register's cell of a sum, and the totals it goes into: in whole paise while the sums are,
// as Money otherwise.
struct RegisterAmount
{
    qint64 paise = 0;
    data::Money rest;

    // Adds the sum; false, adding nothing, for an empty or 0 sum (its cell stays blank).
    bool add(const ExactSum &sum, QString &cell, PaiseTexts &texts)
    {
        if (sum.isNull())
            return false;
        qint64 p = 0;
        if (sum.inPaise(p)) {
            if (p == 0)
                return false;
            paise += p;
            cell = texts(p);
            return true;
        }
        const data::Money v = sum.value();
        if (v.isZero())
            return false;
        rest += v;
        cell = v.toText();
        return true;
    }
    RegisterAmount &operator+=(const RegisterAmount &other)
    {
        paise += other.paise;
        rest += other.rest;
        return *this;
    }
    QString text(PaiseTexts &texts) const
    {
        return rest.isZero() ? texts(paise) : (data::Money::ratio(paise, 100) + rest).toText();
    }
};

// Appends the value cells of one row from the untaxed column on: untaxed value, the groups,
// and the row's taxable value, tax and total. An empty or 0 sum leaves its cell blank.
void appendValueCells(QStringList &cells, const RowSums &sums, const RegisterCombos &combos,
                      PaiseTexts &texts)
{
    RegisterAmount taxable, tax;
    QString cell;
    cells << (taxable.add(sums.untaxed, cell, texts) ? cell : QString());
    for (const QVector<int> &of : combos.combosOfColumn()) {
        const GroupSums *g = nullptr;
        GroupSums merged;
        for (const int combo : of) {
            const GroupSums *found = sums.findGroup(combo);
            if (!found)
                continue;
            if (!g) {
                g = found;
                continue;
            }
            // Combinations of one key, told apart by the engine: their lines sum together.
            if (g != &merged) {
                merged = *g;
                g = &merged;
            }
            for (int i = 0; i < 5; ++i)
                merged.sums[i].add(found->sums[i]);
        }
        for (int i = 0; i < 5; ++i)
            cells << (g && (i == 0 ? taxable : tax).add(g->sums[i], cell, texts) ? cell
                                                                                 : QString());
    }
    RegisterAmount total = taxable;
    total += tax;
    cells << taxable.text(texts) << tax.text(texts) << total.text(texts);
}

// A queue of many elements that stay where they are as more come, kept in blocks of many: a
// block goes as soon as its last element is taken from the front, so what is made of the
// elements as they go takes the memory they gave back (one element's own small chunk would
// not hold what replaces it).
template <class T> class BlockQueue
{
public:
    T &emplace_back()
    {
        if (m_end % PerBlock == 0)
            m_blocks.push_back(std::make_unique<T[]>(PerBlock));
        return m_blocks.back()[m_end++ % PerBlock];
    }
    bool empty() const { return m_front == m_end; }
    qsizetype size() const { return qsizetype(m_end - m_front); }
    T &front() { return m_blocks.front()[m_front % PerBlock]; }
    void pop_front()
    {
        front() = T();
        if (++m_front % PerBlock == 0 || m_front == m_end)
            m_blocks.pop_front();
        if (m_front == m_end)
            m_front = m_end = 0;
    }
    template <class F> void forEach(F f)
    {
        for (size_t i = m_front; i < m_end; ++i)
            f(m_blocks[(i - m_front + m_front % PerBlock) / PerBlock][i % PerBlock]);
    }

private:
    static constexpr size_t PerBlock = 128;
    std::deque<std::unique_ptr<T[]>> m_blocks;
    size_t m_front = 0, m_end = 0;
};

// Elements by their keys, looked up mostly in ascending order (the passes over a period's lines
// and amounts meet the keys much as they ascend): each look starts where the last one ended,
// then gallops on, so a pass costs about a step a key rather than a search of them all.
template <class T> class ByAscendingKey
{
public:
    void reserve(qsizetype n) { m_entries.reserve(size_t(n)); }
    void add(qint64 key, T *element) { m_entries.push_back({key, element}); }
    // Once every element is added.
    void sort()
    {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry &a, const Entry &b) { return a.first < b.first; });
        m_at = 0;
    }
    T *find(qint64 key)
    {
        const size_t n = m_entries.size();
        if (n == 0)
            return nullptr;
        size_t from = 0, to = n; // the key, if there, is in [from, to)
        if (m_entries[m_at].first == key)
            return m_entries[m_at].second;
        if (m_entries[m_at].first < key) {
            from = m_at + 1;
            for (size_t step = 1; from + step <= n; step *= 2) {
                if (m_entries[from + step - 1].first >= key) {
                    to = from + step;
                    break;
                }
                from += step;
            }
        } else {
            to = m_at;
        }
        const auto it =
            std::lower_bound(m_entries.begin() + qptrdiff(from), m_entries.begin() + qptrdiff(to),
                             key, [](const Entry &e, qint64 k) { return e.first < k; });
        if (it == m_entries.end() || it->first != key)
            return nullptr;
        m_at = size_t(it - m_entries.begin());
        return it->second;
    }

private:
    using Entry = std::pair<qint64, T *>;
    std::vector<Entry> m_entries;
    size_t m_at = 0;
};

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
// `type` "Sale" whose order (Voucher.ON2, as `orderOf` gives it, nullptr for a bill not asked
// about) is the row's: read over the runs of the bills' keys, as storedBillAmounts reads them
// by key, and handed to `found` in paise.
template <class OrderOf, class Found>
void storedAmountsInRuns(db::Database &company, const QString &type,
                         const QVector<QPair<qint64, qint64>> &runs, OrderOf orderOf, Found found)
{
    if (type != QLatin1String("Sale") || !company.hasTable(QStringLiteral("BillShares")))
        return;
    db::Value order, amount;
    for (const auto &[from, to] : runs)
        company.forEachRow(
            QStringLiteral("SELECT VoucherID, OrderID, BillAmount FROM BillShares "
                           "WHERE VoucherID BETWEEN ? AND ?"),
            {from, to}, [&](const db::RowView &row) {
                const qint64 bill = row.value(0).integer;
                const db::Value *listed = orderOf(bill);
                if (!listed)
                    return;
                row.read(1, order);
                if (order.type == db::Value::Type::Null || listed->type == db::Value::Type::Null ||
                    db::compare(order, *listed) != 0)
                    return;
                row.read(2, amount);
                // Stored to the paisa, as a bill's amount is: no rounding to do.
                ExactSum exact;
                exact.add(amount);
                qint64 paise = 0;
                if (!exact.inPaise(paise))
                    paise = toPaise(moneyOf(amount.toVariant()).rounded(), Rounding::HalfEven);
                found(bill, paise);
            });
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

    // The listed bills; a sale also has to be under GST. The bills of the classes are found
    // first, from the period's keys and their lines' classes alone, so that only their own
    // rows are read.
    const SqlFilter filter = classFilter(boxes, QStringLiteral("c.VoucherID"));
    QString bills = filter.sql.isEmpty()
                        ? QStringLiteral("v.EntryDate >= ? AND v.EntryDate < ? AND "
                                         "v.TransactionType = ?")
                        : QStringLiteral("v.VoucherID IN (SELECT c.VoucherID FROM Voucher c WHERE "
                                         "c.EntryDate >= ? AND c.EntryDate < ? AND "
                                         "c.TransactionType = ?%1)")
                              .arg(filter.sql);
    if (boxes.side == ReturnSide::Sale)
        bills += QStringLiteral(" AND v.TaxSystem = 'GST'");
    const db::Database::PassingRead passing(company);
    db::Params params = periodParams(period.from, period.to);
    params << typeOf(boxes.side);
    params += filter.params;

    // The bills are read once, in their order; then the period's tax lines once, each listed
    // bill's giving its value, sums and the party its first line names, and every line its
    // rate combination to the column groups. A year holds a hundred thousand bills and more:
    // each keeps what its row shows, as its cells show it, and little else.
    struct Bill
    {
        qint64 id = 0;
        QString billNo, date, party; // as their cells show them
        QString gstin;               // the bill's own GST number, as its cell shows it
        QString firstLineGstin;      // that of its first tax line
        qint64 partyId = 0;          // its account, as a key
        qint64 firstLine = -1;       // the rowid of its first tax line
        qint64 stored = 0;           // the Bill Amount it was saved with, in paise
        db::Value order;             // the order of a delivery bill (ON2)
        RowSums sums;
        ExactSum value;
        bool hasGstin = false, hasPartyId = false, hasFirstLineGstin = false, hasStored = false;
    };
    // A text column's cell as plainText writes its value, read without a copy of a text.
    const auto cellOf = [](const db::RowView &row, int column) {
        return row.type(column) == db::Value::Type::Text ? row.text(column)
                                                         : plainText(row.value(column).toVariant());
    };
    BlockQueue<Bill> listed;
    // The parties' names, each made once: a year's bills name the same customers again and
    // again, and their cells share the text.
    QHash<QByteArray, QString> parties;
    db::Value date, lastDate;
    QString dateText;
    company.forEachRow(
        QStringLiteral("SELECT v.VoucherID, v.PurchaseBillNo, v.EntryDate, v.PartyName, "
                       "v.GSTIN, v.PartyID, v.ON2 FROM Voucher v WHERE %1 "
                       "ORDER BY v.EntryDate, v.VchNo, v.VoucherID")
            .arg(bills),
        params, [&](const db::RowView &row) {
            Bill &b = listed.emplace_back();
            b.id = row.value(0).integer;
            b.billNo = cellOf(row, 1);
            // The bills come by date: each date is written once.
            row.read(2, date);
            if (listed.size() == 1 || !(date == lastDate) || date.type != lastDate.type) {
                dateText = FormatValue(date.toVariant(), RegisterDayFormat);
                lastDate = date;
            }
            b.date = dateText;
            if (row.type(3) == db::Value::Type::Text) {
                const QByteArrayView name = row.textBytes(3);
                auto it = parties.constFind(QByteArray::fromRawData(name.data(), name.size()));
                if (it == parties.constEnd())
                    it = parties.insert(name.toByteArray(), QString::fromUtf8(name));
                b.party = *it;
            } else {
                b.party = cellOf(row, 3);
            }
            if (row.type(4) != db::Value::Type::Null) {
                b.hasGstin = true;
                b.gstin = cellOf(row, 4);
            }
            if (row.type(5) != db::Value::Type::Null) {
                b.hasPartyId = true;
                b.partyId = row.value(5).toVariant().toLongLong();
            }
            row.read(6, b.order);
        });
    ByAscendingKey<Bill> byId;
    byId.reserve(listed.size());
    QVector<qint64> ids;
    ids.reserve(qsizetype(listed.size()));
    listed.forEach([&](Bill &b) {
        byId.add(b.id, &b);
        ids << b.id;
    });
    byId.sort();
    const QVector<QPair<qint64, qint64>> runs = keyRuns(ids);
    RegisterCombos combos;
    RegisterLine line;
    qint64 lastVoucher = -1;
    int lastRun = -1;
    Bill *bill = nullptr;
    // How many of the period's lines each run of the bills' keys holds: a run that holds as
    // many lines as the file does in its range has every line of its bills among them.
    QVector<qint64> linesOfRun(runs.size(), 0);
    const auto runOf = [&runs](qint64 voucher) {
        const auto it = std::upper_bound(
            runs.cbegin(), runs.cend(), voucher,
            [](qint64 v, const QPair<qint64, qint64> &run) { return v < run.first; });
        if (it == runs.cbegin() || voucher > (it - 1)->second)
            return -1;
        return int(it - runs.cbegin() - 1);
    };
    const auto addLine = [&](const db::RowView &row, int first, bool periodLine) {
        if (!bill)
            return;
        line.read(row, first);
        line.addTo(bill->sums, combos, periodLine);
        line.addToValue(bill->value);
        const qint64 rowid = row.value(1).integer;
        if (bill->firstLine < 0 || rowid < bill->firstLine) {
            bill->firstLine = rowid;
            bill->hasFirstLineGstin = row.type(2) != db::Value::Type::Null;
            bill->firstLineGstin = bill->hasFirstLineGstin ? cellOf(row, 2) : QString();
        }
    };
    db::Params lineParams = periodParams(period.from, period.to);
    lineParams << typeOf(boxes.side);
    company.forEachRow(
        QStringLiteral("SELECT VoucherID, rowid, GSTIN, %1 FROM VAT WHERE EntryDate >= ? AND "
                       "EntryDate < ? AND TransactionType = ?")
            .arg(RegisterLineColumns),
        lineParams, [&](const db::RowView &row) {
            const db::Value voucher = row.value(0);
            if (voucher.type != db::Value::Type::Integer) {
                // A line of no bill still gives its rate combination.
                line.read(row, 3);
                combos.combo(line.rates);
                return;
            }
            // A bill's lines come one after another.
            if (voucher.integer != lastVoucher) {
                lastVoucher = voucher.integer;
                bill = byId.find(voucher.integer);
                const int run = runOf(voucher.integer);
                lastRun = run;
            }
            if (lastRun >= 0)
                ++linesOfRun[lastRun];
            if (!bill) {
                line.read(row, 3);
                combos.combo(line.rates);
                return;
            }
            addLine(row, 3, true);
        });
    // A run with lines of another period or type (a bill's line dated otherwise, a purchase
    // among the sales): its bills' lines are read again by their keys, all of them.
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const qint64 inFile =
            company
                .scalar(QStringLiteral("SELECT count(*) FROM VAT WHERE VoucherID BETWEEN ? AND ?"),
                        {runs[r].first, runs[r].second})
                .toLongLong();
        if (inFile == linesOfRun[r])
            continue;
        for (qint64 id : std::as_const(ids))
            if (id >= runs[r].first && id <= runs[r].second) {
                Bill *b = byId.find(id);
                b->sums.clear();
                b->value = ExactSum();
                b->firstLine = -1;
                b->hasFirstLineGstin = false;
                b->firstLineGstin.clear();
            }
        lastVoucher = -1;
        bill = nullptr;
        company.forEachRow(QStringLiteral("SELECT VoucherID, rowid, GSTIN, %1 FROM VAT WHERE "
                                          "VoucherID BETWEEN ? AND ?")
                               .arg(RegisterLineColumns),
                           {runs[r].first, runs[r].second}, [&](const db::RowView &row) {
                               const qint64 voucher = row.value(0).integer;
                               if (voucher != lastVoucher) {
                                   lastVoucher = voucher;
                                   bill = byId.find(voucher);
                               }
                               addLine(row, 3, false);
                           });
    }
    const QVector<Rates> rates = combos.columns(company);
    addRateGroups(grid.columns, rates);

    // A bill's value: what it was saved asking for, else its lines' (none without lines).
    storedAmountsInRuns(
        company, typeOf(boxes.side), runs,
        [&](qint64 id) -> const db::Value * {
            const Bill *b = byId.find(id);
            return b && !b->value.isNull() ? &b->order : nullptr;
        },
        [&](qint64 id, qint64 paise) {
            Bill *b = byId.find(id);
            b->stored = paise;
            b->hasStored = true;
        });

    // The party's GST number as billed: the first tax line's, else the bill's own, else its
    // account's as it stands (read for those bills alone).
    QVector<qint64> accountsAsked;
    listed.forEach([&](const Bill &b) {
        if (!b.hasFirstLineGstin && !b.hasGstin && b.hasPartyId)
            accountsAsked << b.partyId;
    });
    const QHash<qint64, QVector<QVariant>> accountGstin = db::columnsByKey(
        company, accountsAsked,
        QStringLiteral("SELECT AccountID, OT21 FROM Account WHERE AccountID IN (%1)"));

    grid.rows.reserve(qsizetype(listed.size()));
    const qsizetype cellCount = 9 + 5 * rates.size();
    PaiseTexts texts;
    // The bills are let go as their rows are made, so the rows take the memory the bills gave
    // back rather than as much again.
    byId = {};
    for (; !listed.empty(); listed.pop_front()) {
        const Bill &b = listed.front();
        GridRow &row = grid.rows.emplace_back();
        row.tag = b.id;
        row.cells.reserve(cellCount);
        row.cells << b.billNo << b.date << b.party
                  << (b.hasFirstLineGstin ? b.firstLineGstin
                      : b.hasGstin        ? b.gstin
                                          : plainText(accountGstin.value(b.partyId).value(0)));
        qint64 paise = 0;
        if (b.hasStored)
            row.cells << texts(b.stored);
        else if (b.value.isNull())
            row.cells << QString();
        else if (b.value.inPaise(paise))
            row.cells << texts(paise);
        else
            row.cells << b.value.value().rounded(2).toText();
        appendValueCells(row.cells, b.sums, combos, texts);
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

    // The same filter over tax lines and over vouchers.
    const SqlFilter filter = classFilter(boxes, QStringLiteral("Voucher.VoucherID"));

    // The period's tax lines of the type, once: each line's rate combination to the column
    // groups, each day's sums over the lines that count (the purchase register counts only lines
    // under GST, the sale register every line of the type; a filter keeps the lines of the
    // vouchers of its classes), and which vouchers have a line with an amount.
    db::Params lineParams = periodParams(period.from, period.to);
    lineParams << type;
    db::Params conditionParams;
    const QString counts = QStringLiteral("(%1)%2").arg(
        classCondition(boxes, QStringLiteral("VAT.VoucherID"), conditionParams),
        sale ? QString() : QStringLiteral(" AND TaxSystem = 'GST'"));
    QMap<QString, RowSums> days;
    QSet<qint64> valued;
    RegisterCombos combos;
    const db::Database::PassingRead passing(company);
    {
        RegisterLine line;
        // The lines come in the order of their days: a day's sums are looked up when it
        // changes, and a voucher's value when the voucher does.
        db::Value day, voucher;
        QByteArray lastDay;
        RowSums *sums = nullptr;
        qint64 lastValued = -1;
        company.forEachRow(
            QStringLiteral("SELECT %1, %2, substr(EntryDate, 1, 10), VoucherID FROM VAT WHERE "
                           "EntryDate >= ? AND EntryDate < ? AND TransactionType = ?")
                .arg(RegisterLineColumns, counts),
            conditionParams + lineParams, [&](const db::RowView &row) {
                line.read(row, 0);
                combos.combo(line.rates);
                if (row.isTrue(RegisterLineColumnCount)) {
                    row.read(RegisterLineColumnCount + 1, day);
                    if (!sums || day.bytes != lastDay) {
                        lastDay = day.bytes;
                        sums = &days[QString::fromUtf8(day.bytes)];
                    }
                    line.addTo(*sums, combos);
                }
                row.read(RegisterLineColumnCount + 2, voucher);
                if (voucher.type == db::Value::Type::Integer && voucher.integer != lastValued &&
                    line.hasAmount()) {
                    valued.insert(voucher.integer);
                    lastValued = voucher.integer;
                }
            });
    }

    const QVector<Rates> rates = combos.columns(company);
    addRateGroups(grid.columns, rates);

    // The period's vouchers of the type, once: each day's GST bills, and the range of the day's
    // bill numbers over every voucher of the type, in the order they were made (as SeriesRange
    // reads a day).
    struct Day
    {
        RegisterAmount total;
        bool valued = false; // a bill of the day has a value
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
            const qint64 id = row.value(0).integer;
            const QString day = row.text(1);
            Day &d = billDays[day];
            const int numbered = row.type(3) == db::Value::Type::Null ? 4 : 3;
            const DocumentNumber n =
                documentNumber(row.type(numbered) == db::Value::Type::Text
                                   ? row.text(numbered)
                                   : db::variantText(row.value(numbered).toVariant()));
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
    QHash<qint64, qint64> stored; // in paise
    storedAmountsInRuns(
        company, type, keyRuns(billIds),
        [&](qint64 id) -> const db::Value * {
            const auto it = orderOf.constFind(id);
            return it == orderOf.cend() ? nullptr : &*it;
        },
        [&](qint64 id, qint64 paise) { stored.insert(id, paise); });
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
                                   const qint64 id = row.value(0).integer;
                                   if (!asked.contains(id))
                                       return;
                                   line.read(row, 1);
                                   line.addToValue(lineValues[id]);
                               });
    }
    PaiseTexts texts;
    for (const BillOfDay &b : std::as_const(bills)) {
        Day &d = billDays[b.day];
        const auto lines = lineValues.constFind(b.id);
        const bool ofLines = lines != lineValues.cend() && !lines->isNull();
        const auto asked = stored.constFind(b.id);
        QString unused;
        if (asked != stored.cend() && (valued.contains(b.id) || ofLines)) {
            d.total.paise += *asked;
            d.valued = true;
        } else if (ofLines) {
            d.total.add(*lines, unused, texts);
            d.valued = true;
        }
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
        row.cells << (it->valued ? it->total.text(texts) : QString());
        appendValueCells(row.cells, days.value(key), combos, texts);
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
