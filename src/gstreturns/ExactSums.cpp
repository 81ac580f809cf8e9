/*
 * Adds stored amounts without floating-point drift and runs the queries that need such totals. An
 * ExactSum keeps two partial sums, whole paise in a 64-bit integer and the remaining amounts as
 * data::Money, and value() joins them; a flag tells a sum of nothing from a sum of zero.
 * groupedSums keeps one ExactSum per amount column in each group. documentValues keeps one per
 * voucher, then lets the amounts from storedBillAmounts take precedence.
 */
#include "gstreturns/ExactSums.h"

#include "platform/db/Rows.h"

#include <cmath>
#include <map>
#include <vector>

namespace gstreturns {

void ExactSum::addReal(double value)
{
    // A double that is the nearest one to a whole number of paise (of at most 15 digits)
    // reads, at its 15 significant digits, as exactly that number of paise.
    const double scaled = value * 100;
    if (scaled < 1e15 && scaled > -1e15) {
        // Finds the nearest paise, and the division back proves the match. 1.15 * 100 is
        // 114.99999999999999 as a double; adding 0.5 and cutting gives 115, and 115 / 100 is 1.15
        // again. 0.125 gives 13, which reads back as 0.13, so it goes to m_rest.
        const qint64 whole = qint64(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        qint64 sum = 0;
        // The addition writes to a separate variable, so on overflow m_paise is unchanged and the
        // value joins m_rest instead.
        if (double(whole) / 100 == value && !qAddOverflow(m_paise, whole, &sum)) {
            m_paise = sum;
            return;
        }
    }
    m_rest += data::Money::fromDouble(value);
}

void ExactSum::add(const db::Value &value)
{
    switch (value.type) {
    case db::Value::Type::Null:
        // Returns before m_any is set, which is how a column of Nulls keeps a Null sum.
        return;
    case db::Value::Type::Integer:
        m_rest += data::Money(value.integer);
        break;
    case db::Value::Type::Real:
        addReal(value.real);
        break;
    case db::Value::Type::Text:
    case db::Value::Type::Blob:
        // Even a text without a number reaches m_any below, so the result is then no longer Null.
        m_rest += data::Money::fromText(QString::fromUtf8(value.bytes));
        break;
    }
    m_any = true;
}

void ExactSum::addNumber(double value)
{
    addReal(value);
    m_any = true;
}

void ExactSum::add(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return;
    // Only a double takes the paise route; other types, integers and texts among them, are
    // converted by Money itself.
    if (value.typeId() == QMetaType::Double)
        addReal(value.toDouble());
    else
        m_rest += data::Money::fromVariant(value);
    m_any = true;
}

void ExactSum::add(const data::Money &amount)
{
    m_rest += amount;
    m_any = true;
}

void ExactSum::add(const ExactSum &other)
{
    if (!other.m_any)
        return;
    qint64 sum = 0;
    // If the two paise totals together do not fit 64 bits, the other's paise move to the rest as a
    // fraction and m_paise keeps its value, so nothing is lost.
    if (qAddOverflow(m_paise, other.m_paise, &sum))
        m_rest += data::Money::ratio(other.m_paise, 100);
    else
        m_paise = sum;
    m_rest += other.m_rest;
    m_any = true;
}

data::Money ExactSum::value() const
{
    return data::Money::ratio(m_paise, 100) + m_rest;
}

QVariant ExactSum::result() const
{
    return m_any ? QVariant(value().toDouble()) : QVariant();
}

data::Money moneyOf(const QVariant &value)
{
    // A double goes through ExactSum so that a single value is read by the same rule as one inside
    // a sum.
    if (value.typeId() == QMetaType::Double) {
        ExactSum one;
        one.add(value);
        return one.value();
    }
    return data::Money::fromVariant(value);
}

namespace {

struct KeyOrder
{
    bool operator()(const std::vector<db::Value> &a, const std::vector<db::Value> &b) const
    {
        // The first differing column decides. Both keys must have the same length, since b is
        // indexed by a's size; within one groupedSums call each key has `keys` values.
        for (size_t i = 0; i < a.size(); ++i) {
            const int c = db::compare(a[i], b[i]);
            if (c != 0)
                return c < 0;
        }
        return false;
    }
};

} // namespace

db::Recordset groupedSums(db::Database &company, const QString &select, const db::Params &params,
                          int keys, const QStringList &names)
{
    // The number of amount columns read follows from `names`, so its length must match the
    // select's columns.
    const int amounts = int(names.size()) - keys;
    std::map<std::vector<db::Value>, std::vector<ExactSum>, KeyOrder> groups;
    std::vector<db::Value> key(static_cast<size_t>(keys));
    db::Value amount;
    company.forEachRow(select, params, [&](const db::RowView &row) {
        for (int k = 0; k < keys; ++k)
            row.read(k, key[size_t(k)]);
        // `key` is one buffer refilled for each row; emplace copies it, and only for a group not
        // met before.
        auto it = groups.find(key);
        if (it == groups.end())
            it = groups.emplace(key, std::vector<ExactSum>(size_t(amounts))).first;
        for (int a = 0; a < amounts; ++a) {
            row.read(keys + a, amount);
            it->second[size_t(a)].add(amount);
        }
    });
    // Without keys the first row makes the single group, so one is added here only when no row
    // came.
    if (keys == 0 && groups.empty())
        groups.emplace(std::vector<db::Value>(), std::vector<ExactSum>(size_t(amounts)));
    QVector<QVector<QVariant>> rows;
    rows.reserve(qsizetype(groups.size()));
    // The map walks its keys in KeyOrder's order, so the rows come out sorted without a separate
    // step.
    for (const auto &[k, sums] : groups) {
        QVector<QVariant> row;
        row.reserve(names.size());
        for (const db::Value &v : k)
            row.append(v.toVariant());
        for (const ExactSum &s : sums)
            row.append(s.result());
        rows.append(std::move(row));
    }
    return db::Recordset(names, std::move(rows));
}

QHash<qint64, data::Money> documentValues(db::Database &company, const QString &documents,
                                          const db::Params &params)
{
    QHash<qint64, ExactSum> sums;
    db::Value voucher, amount;
    company.forEachRow(
        QStringLiteral("SELECT VoucherID, TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, "
                       "AdditionalTaxAmount FROM VAT WHERE VoucherID IN (%1)")
            .arg(documents),
        params, [&](const db::RowView &row) {
            row.read(0, voucher);
            // Lines whose VoucherID is not stored as an integer are skipped, as the hash is keyed
            // by that integer.
            if (voucher.type != db::Value::Type::Integer)
                return;
            ExactSum &sum = sums[voucher.integer];
            for (int c = 1; c <= 5; ++c) {
                row.read(c, amount);
                sum.add(amount);
            }
        });
    QHash<qint64, data::Money> values;
    values.reserve(sums.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        // A document whose amounts are all Null gets no entry, rather than a 0.
        if (!it->isNull())
            values.insert(it.key(), it->value());
    }
    // Only documents already valued from their tax lines are asked for, so a stored amount
    // replaces a value but never adds a document.
    const QHash<qint64, data::Money> asked = storedBillAmounts(company, values.keys());
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        values.insert(it.key(), *it);
    return values;
}

QHash<qint64, data::Money> storedBillAmounts(db::Database &company, const QVector<qint64> &bills)
{
    QHash<qint64, data::Money> amounts;
    // A company file this program has not yet brought up to date keeps none.
    if (bills.isEmpty() || !company.hasTable(QStringLiteral("BillShares")))
        return amounts;
    // A row counts only for the sale bill of its order, should an id have been used again.
    // The bills' own rows first, each bill looked up by its key: a month's search reads no
    // other month's bills.
    db::queryByKeys(company, bills,
                    QStringLiteral("SELECT s.VoucherID, s.BillAmount FROM BillShares s "
                                   "CROSS JOIN Voucher v ON v.VoucherID = s.VoucherID "
                                   "AND v.TransactionType = 'Sale' AND v.ON2 = s.OrderID "
                                   "WHERE s.VoucherID IN (%1)"),
                    [&amounts](const db::Recordset &rs) {
                        for (int r = 0; r < rs.recordCount(); ++r)
                            amounts.insert(rs.row(r).at(0).toLongLong(),
                                           moneyOf(rs.row(r).at(1)).rounded());
                    });
    return amounts;
}

} // namespace gstreturns
