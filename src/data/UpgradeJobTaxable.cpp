#include "data/Upgrade.h"

#include "data/ShopOptions.h"
#include "data/UpgradeParts.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

// The steps of the upgrade, once per file, that give the job rows of the discount-before-tax
// form the taxable values their orders charged and their bills stored.
namespace data {

using namespace upgrade;

namespace {

// A tax row of a bill: the job's code and its IGST, CGST, SGST and additional tax rates.
using BilledTaxKey = std::tuple<QString, Money, Money, Money, Money>;

// The pieces of one garment line a bill delivered: the slice from `from` to `to` of the line's
// `booked` pieces.
struct BilledSlice
{
    qint64 line = 0;
    Money from;
    Money to;
    Money booked;
};

// One bill of an order: its slices, and the taxable value it stored on each tax row.
struct OrderBill
{
    QVector<BilledSlice> slices;
    std::map<BilledTaxKey, Money> stored;
};

// One job row of a billed order of the discount-before-tax form: its taxable value as it is
// stored, whether it may be given another, and the values the job grid can have given it, with
// the tax on top ([0]) and inside the rate ([1]), each list first as a key in the row works it
// out.
struct BilledJobRow
{
    qint64 rowid = 0;
    qint64 line = 0;
    BilledTaxKey key;
    Money kept;
    bool open = false;
    QVector<Money> ways[2];
};

// A row's share of a bill, as the delivery shares a row's figures over its pieces.
Money billedShare(const Money &whole, const BilledSlice &s)
{
    if (s.booked <= Money())
        return Money();
    return (whole * s.to / s.booked).rounded(2) - (whole * s.from / s.booked).rounded(2);
}

void addWay(QVector<Money> &ways, const Money &m)
{
    if (!ways.contains(m))
        ways << m;
}

// The taxable values of a row from its stored cells (quantity, rate, value, discount, D.% and
// rates), as each of the grid's ways of working a row out leaves it: the value less the
// discount its D.% gives, or less the discount as stored; with the tax inside the rate, that
// less the tax inside it, rounded at the end or on the way, or not at all for an item's default
// job as it was placed.
void fillWays(BilledJobRow &r, const Money &qty, const Money &rate, const Money &value,
              const Money &discount, const Money &percent, const Money &sgst, const Money &cgst,
              const Money &additional)
{
    const Money hundred(100);
    const Money worked = qty * rate;
    const Money off = worked * percent / hundred;
    const Money exact = worked - off;
    const Money cells = value - discount;
    addWay(r.ways[0], exact.rounded());
    addWay(r.ways[0], cells.rounded());
    addWay(r.ways[0], worked - off.rounded());
    addWay(r.ways[0], worked);
    const Money divisor = hundred + sgst + cgst + additional;
    const auto inside = [&](const Money &base) {
        return base * sgst / divisor + base * cgst / divisor + base * additional / divisor;
    };
    addWay(r.ways[1], (exact - inside(exact)).rounded());
    addWay(r.ways[1], (cells - inside(cells)).rounded());
    addWay(r.ways[1], (worked - inside(worked).rounded()).rounded());
    addWay(r.ways[1], worked - inside(worked));
}

// How far the bills of an order are from what they stored on the tax row of `rows` (all of one
// key) when the rows take `values`: the paise each bill the rows are on misses, summed. A bill
// without a tax row of the key (its code was given again since) tells nothing.
Money billsMissed(const QVector<const BilledJobRow *> &rows, const QVector<Money> &values,
                  const QVector<OrderBill> &bills)
{
    Money missed;
    for (const OrderBill &bill : bills) {
        Money taxable;
        bool on = false;
        for (const BilledSlice &s : bill.slices)
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows.at(i)->line == s.line) {
                    taxable += billedShare(values.at(i), s);
                    on = true;
                }
        const auto stored = bill.stored.find(rows.first()->key);
        if (on && stored != bill.stored.end())
            missed += (taxable - stored->second).abs();
    }
    return missed;
}

// The values of one key's rows, with the tax on top or inside the rate, that miss the bills
// least (the first such, each row's ways in their order; only the first way of each beyond a
// few thousand tries), and how far they miss. A row that may not be given another keeps its
// value; `keptFirst` tries each open row's own value before its ways.
std::pair<QVector<Money>, Money> closestValues(const QVector<const BilledJobRow *> &rows, int mode,
                                               bool keptFirst, const QVector<OrderBill> &bills)
{
    QVector<QVector<Money>> choices;
    qint64 tries = 1;
    for (const BilledJobRow *r : rows) {
        QVector<Money> c;
        if (!r->open || keptFirst)
            c << r->kept;
        if (r->open)
            for (const Money &m : r->ways[mode])
                addWay(c, m);
        tries *= c.size();
        choices << c;
    }
    if (tries > 4096)
        for (QVector<Money> &c : choices)
            c.resize(1);
    QVector<qsizetype> at(rows.size(), 0);
    QVector<Money> values(rows.size());
    std::pair<QVector<Money>, Money> best;
    bool found = false;
    for (;;) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            values[i] = choices.at(i).at(at.at(i));
        const Money missed = billsMissed(rows, values, bills);
        if (!found || missed < best.second) {
            best = {values, missed};
            found = true;
            if (missed.isZero())
                break;
        }
        qsizetype i = 0;
        while (i < rows.size() && ++at[i] == choices.at(i).size())
            at[i++] = 0;
        if (i == rows.size())
            break;
    }
    return best;
}

// The job rows of the discount-before-tax form of an order with bills, and its bills.
void readBilledOrder(db::Database &database, qint64 order, bool emptyOnly,
                     QVector<BilledJobRow> &rows, QVector<OrderBill> &bills)
{
    const auto money = [](const QVariant &v) { return Money::fromVariant(v); };
    const db::Recordset jobs = database.query(
        QStringLiteral("SELECT rowid, TransactionID, OT3, ON7, ON5, ON3, ON9, ON13, Qty1, Price, "
                       "Amount, ON12, ON11 FROM Details WHERE VoucherID = ? ORDER BY rowid"),
        {order});
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVariantList &j = jobs.row(i);
        BilledJobRow r;
        r.rowid = j.at(0).toLongLong();
        r.line = j.at(1).toLongLong();
        r.key = {db::variantText(j.at(2)), money(j.at(3)), money(j.at(4)), money(j.at(5)),
                 money(j.at(6))};
        r.kept = money(j.at(7));
        r.open = !emptyOnly || r.kept.isZero();
        fillWays(r, money(j.at(8)), money(j.at(9)), money(j.at(10)), money(j.at(11)),
                 money(j.at(12)), money(j.at(5)), money(j.at(4)), money(j.at(6)));
        rows << r;
    }
    const db::Recordset pieces = database.query(
        QStringLiteral("SELECT p.VoucherID, p.TransactionID, p.Pieces, p.PiecesBefore, t.Qty "
                       "FROM BillPieces p JOIN \"Transaction\" t ON t.VoucherID = p.OrderID AND "
                       "t.TransactionID = p.TransactionID WHERE p.OrderID = ? "
                       "ORDER BY p.VoucherID, p.rowid"),
        {order});
    QHash<qint64, qsizetype> billAt;
    for (int i = 0; i < pieces.recordCount(); ++i) {
        const QVariantList &p = pieces.row(i);
        const qint64 bill = p.at(0).toLongLong();
        if (!billAt.contains(bill)) {
            billAt.insert(bill, bills.size());
            bills.append(OrderBill{});
        }
        // As the delivery takes them: the slice within the line's booked pieces.
        const Money booked = money(p.at(4));
        const Money before = money(p.at(3));
        const Money pieceCount = money(p.at(2));
        bills[billAt.value(bill)].slices.append(
            {p.at(1).toLongLong(), std::min(std::max(before, Money()), booked),
             std::min(std::max(before + pieceCount, Money()), booked), booked});
    }
    const db::Recordset vat = database.query(
        QStringLiteral("SELECT VoucherID, HSNCode, IGSTPercentage, CGSTPercentage, "
                       "SGSTPercentage, AdditionalTaxPercentage, TaxableAmt FROM VAT WHERE "
                       "VoucherID IN (SELECT VoucherID FROM BillPieces WHERE OrderID = ?)"),
        {order});
    for (int i = 0; i < vat.recordCount(); ++i) {
        const QVariantList &v = vat.row(i);
        const auto at = billAt.constFind(v.at(0).toLongLong());
        if (at == billAt.constEnd())
            continue;
        bills[*at].stored[{db::variantText(v.at(1)), money(v.at(2)), money(v.at(3)), money(v.at(4)),
                           money(v.at(5))}] += money(v.at(6));
    }
}

// The taxable values of an order's job rows that make its bills' lines as they stored them,
// with the tax inside the rate or on top, whichever its bills tell (the option's way where
// they tell neither): each open row's value, or none where the rows are left as they are.
// `emptyOnly`: only the rows stored without a value are open, and are given the closest
// values; otherwise every row is open, and is given another only where its own values miss the
// bills and others make them whole.
QVector<QPair<qint64, Money>> taxableAsBilled(db::Database &database, qint64 order, bool emptyOnly,
                                              bool inclusive)
{
    QVector<BilledJobRow> rows;
    QVector<OrderBill> bills;
    readBilledOrder(database, order, emptyOnly, rows, bills);
    std::map<BilledTaxKey, QVector<const BilledJobRow *>> keys;
    for (const BilledJobRow &r : std::as_const(rows))
        keys[r.key] << &r;
    if (!emptyOnly) {
        bool whole = true;
        for (const auto &[key, keyed] : keys) {
            QVector<Money> kept;
            for (const BilledJobRow *r : keyed)
                kept << r->kept;
            whole = whole && billsMissed(keyed, kept, bills).isZero();
        }
        if (whole)
            return {};
    }
    std::map<const BilledJobRow *, Money> chosen[2];
    Money missed[2];
    for (const int mode : {0, 1})
        for (const auto &[key, keyed] : keys) {
            const auto [values, off] = closestValues(keyed, mode, !emptyOnly, bills);
            missed[mode] += off;
            for (qsizetype i = 0; i < keyed.size(); ++i)
                chosen[mode][keyed.at(i)] = values.at(i);
        }
    const int mode = missed[0] == missed[1] ? (inclusive ? 1 : 0) : missed[1] < missed[0] ? 1 : 0;
    if (!emptyOnly && !missed[mode].isZero())
        return {};
    QVector<QPair<qint64, Money>> filled;
    for (const BilledJobRow &r : std::as_const(rows))
        if (r.open && (emptyOnly || chosen[mode].at(&r) != r.kept))
            filled.append({r.rowid, chosen[mode].at(&r)});
    return filled;
}

// The orders of the discount-before-tax form with a bill (of pieces kept), with `where` on
// their job rows `d`.
QVector<qint64> billedOrders(db::Database &database, const QString &where)
{
    QVector<qint64> orders;
    if (!database.hasTable(QStringLiteral("BillPieces")))
        return orders;
    database.forEachRow(
        QStringLiteral("SELECT v.VoucherID FROM Voucher v WHERE v.TransactionType = 'Order "
                       "Form' AND v.OT2 = 'GST' AND v.OT3 = 'Y' AND EXISTS (SELECT 1 FROM "
                       "BillPieces p WHERE p.OrderID = v.VoucherID) AND EXISTS (SELECT 1 FROM "
                       "Details d WHERE d.VoucherID = v.VoucherID%1)")
            .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
        {}, [&](const db::RowView &row) { orders << row.value(0).toVariant().toLongLong(); });
    return orders;
}

} // namespace

namespace {

// A step that gives job rows their taxable values (ON13), once per file and in one transaction:
// `fill` works out each row's value, told whether the shop's tax is inside the rate now.
void fillJobTaxableStep(db::Database &database, const QString &step,
                        const std::function<QVector<QPair<qint64, Money>>(bool inclusive)> &fill)
{
    if (upgradeStepTaken(database, step))
        return;
    db::Transaction tx(database);
    if (!database.hasTable(QStringLiteral("UpgradeSteps")))
        database.execute(createTableStatement(companySchemaCode(), QStringLiteral("UpgradeSteps")));
    const std::optional<ShopOptions> options = findShopOptions(database);
    for (const auto &[rowid, taxable] : fill(options && options->GstInclusive))
        database.execute(QStringLiteral("UPDATE Details SET ON13 = ? WHERE rowid = ?"),
                         {taxable.toDouble(), rowid});
    database.execute(QStringLiteral("INSERT INTO UpgradeSteps (Step) VALUES (?)"), {step});
    tx.commit();
}

} // namespace

void FillJobTaxableValues(db::Database &database)
{
    fillJobTaxableStep(database, JobTaxableValuesStep, [&](bool inclusive) {
        // An order with bills takes its values from them: what its bills stored on their tax rows
        // tells whether its tax was inside the rate or on top when it was booked, whatever the
        // option says now.
        QHash<qint64, Money> asBilled;
        for (const qint64 order : billedOrders(database, QStringLiteral("ifnull(d.ON13, 0) = 0")))
            for (const auto &[rowid, taxable] : taxableAsBilled(database, order, true, inclusive))
                asBilled.insert(rowid, taxable);
        // The job rows of the discount-before-tax form (marked "GST" and "Y"), the one form whose
        // rows keep a taxable value (ON13), stored without it.
        QVector<QPair<qint64, Money>> filled;
        database.forEachRow(
            QStringLiteral(
                "SELECT d.rowid, v.TransactionType, ifnull(d.Amount, 0) - ifnull(d.ON12, "
                "0), ifnull(d.ON3, 0), ifnull(d.ON5, 0), ifnull(d.ON9, 0) FROM Details d "
                "JOIN Voucher v ON v.VoucherID = d.VoucherID WHERE ifnull(d.ON13, 0) = 0 "
                "AND v.TransactionType IN ('Order Form', 'My Order') AND v.OT2 = 'GST' "
                "AND v.OT3 = 'Y'"),
            {}, [&](const db::RowView &row) {
                const auto figure = [&row](int column) {
                    return Money::fromVariant(row.value(column).toVariant());
                };
                const qint64 rowid = row.value(0).toVariant().toLongLong();
                if (const auto billed = asBilled.constFind(rowid); billed != asBilled.constEnd()) {
                    filled.append({rowid, *billed});
                    return;
                }
                const Money base = figure(2);
                Money taxable = base;
                // As the job grid works a row out from its cells: the second book charges no tax,
                // tax on top leaves the base taxable, and tax inside the rate is taken out of it,
                // each part at its rate over 100 and the rates.
                if (inclusive && row.value(1).toVariant().toString() != QLatin1String("My Order")) {
                    const Money divisor = Money(100) + figure(3) + figure(4) + figure(5);
                    taxable = base - (base * figure(3) / divisor + base * figure(4) / divisor +
                                      base * figure(5) / divisor);
                }
                filled.append({rowid, taxable.rounded()});
            });
        return filled;
    });
}

namespace {

// One job row of a garment line, as stored: its taxable value, its net and tax as the grid
// showed them, and its taxes to the paisa as a bill takes them.
struct ChargedJobRow
{
    qint64 rowid = 0;
    Money taxable;
    Money net;
    Money tax;
    Money taxes;
};

// The taxable values that make the bills of a garment line's job rows add up to `charged`,
// the line's amount the order charged, or nothing where the rows bill that already. Each row
// first gets its own net less its tax (both as the grid worked them out, whatever the tax
// mode), which bills its net within a paisa; the paise the line still misses go one to a row
// of money, first to last. A line that no paise per row bring to its amount keeps the rows'
// own figures.
QVector<QPair<qint64, Money>> taxableAsCharged(const QVector<ChargedJobRow> &rows,
                                               const Money &charged)
{
    Money billed;
    for (const ChargedJobRow &r : rows)
        billed += r.taxable.rounded() + r.taxes;
    if (billed == charged)
        return {};
    QVector<Money> taxable;
    Money asked;
    for (const ChargedJobRow &r : rows) {
        taxable << std::max((r.net - r.tax).rounded(), Money());
        asked += taxable.last() + r.taxes;
    }
    const Money paisa = Money::ratio(1, 100);
    Money missed = charged - asked;
    qsizetype reach = 0;
    for (const ChargedJobRow &r : rows)
        reach += r.net.isZero() ? 0 : 1;
    if (missed.abs() <= paisa * Money(reach)) {
        for (qsizetype i = 0; i < rows.size() && !missed.isZero(); ++i) {
            if (rows.at(i).net.isZero())
                continue;
            const Money step = missed.isNegative() ? -paisa : paisa;
            if ((taxable.at(i) + step).isNegative())
                continue;
            taxable[i] += step;
            missed -= step;
        }
    }
    QVector<QPair<qint64, Money>> filled;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (taxable.at(i) != rows.at(i).taxable)
            filled.append({rows.at(i).rowid, taxable.at(i)});
    return filled;
}

} // namespace

void FillJobTaxableAsCharged(db::Database &database)
{
    fillJobTaxableStep(database, JobTaxableAsChargedStep, [&](bool) {
        // Orders with a bill, or pieces handed over, keep their rows: what was billed stands.
        QSet<qint64> billed;
        const auto collect = [&](const QString &sql) {
            database.forEachRow(sql, {}, [&](const db::RowView &row) {
                billed.insert(row.value(0).toVariant().toLongLong());
            });
        };
        collect(QStringLiteral("SELECT ON2 FROM Voucher WHERE TransactionType = 'Sale' AND ON2 IS "
                               "NOT NULL"));
        if (database.hasTable(QStringLiteral("BillPieces")))
            collect(QStringLiteral("SELECT OrderID FROM BillPieces"));
        collect(QStringLiteral("SELECT VoucherID FROM \"Transaction\" WHERE ifnull(ON15, 0) > 0 OR "
                               "Status = 'Delivered'"));

        // The job rows of the discount-before-tax form, the one form that keeps a taxable value
        // (ON13), line by line, each with the amount its line charged.
        QVector<QPair<qint64, Money>> filled;
        QVector<ChargedJobRow> line;
        qint64 lineOrder = 0, lineId = 0;
        Money lineCharged;
        const auto settleLine = [&] {
            if (!line.isEmpty() && !billed.contains(lineOrder))
                filled += taxableAsCharged(line, lineCharged);
            line.clear();
        };
        database.forEachRow(
            QStringLiteral(
                "SELECT d.VoucherID, d.TransactionID, t.BasicAmount, d.rowid, d.ON13, "
                "d.ON2, d.ON1, d.ON4, d.ON6, d.ON8, d.ON10 FROM Details d "
                "JOIN Voucher v ON v.VoucherID = d.VoucherID "
                "JOIN \"Transaction\" t ON t.VoucherID = d.VoucherID AND "
                "t.TransactionID = d.TransactionID "
                "WHERE v.TransactionType IN ('Order Form', 'My Order') AND v.OT2 = 'GST' "
                "AND v.OT3 = 'Y' ORDER BY d.VoucherID, d.TransactionID, d.rowid"),
            {}, [&](const db::RowView &row) {
                const auto figure = [&row](int column) {
                    return Money::fromVariant(row.value(column).toVariant());
                };
                const qint64 order = row.value(0).toVariant().toLongLong();
                const qint64 id = row.value(1).toVariant().toLongLong();
                if (order != lineOrder || id != lineId || line.isEmpty()) {
                    settleLine();
                    lineOrder = order;
                    lineId = id;
                    lineCharged = figure(2).rounded();
                }
                ChargedJobRow r;
                r.rowid = row.value(3).toVariant().toLongLong();
                r.taxable = figure(4);
                r.net = figure(5);
                // A row without its tax total is taxed by its parts.
                r.tax = row.value(6).type == db::Value::Type::Null
                            ? figure(7) + figure(8) + figure(9) + figure(10)
                            : figure(6);
                r.taxes = figure(7).rounded() + figure(8).rounded() + figure(9).rounded() +
                          figure(10).rounded();
                line << r;
            });
        settleLine();
        return filled;
    });
}

void FillJobTaxableAsBilled(db::Database &database)
{
    fillJobTaxableStep(database, JobTaxableAsBilledStep, [&](bool inclusive) {
        QVector<QPair<qint64, Money>> filled;
        for (const qint64 order : billedOrders(database, QString()))
            filled += taxableAsBilled(database, order, false, inclusive);
        return filled;
    });
}

} // namespace data
