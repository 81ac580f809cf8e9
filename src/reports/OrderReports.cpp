#include "reports/OrderReports.h"

#include "data/Days.h"
#include "data/ItemQuantities.h"
#include "data/PeriodDefaults.h"
#include "data/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Rows.h"
#include "reports/ReportSql.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace reports {

namespace {

using data::Money;

// The texts of a long list's cells, as plain text (numbers as variantText writes them, Null
// empty), kept in its ListTexts: a cell is its text's place there, and a text that repeats
// down the list (a name, a colour, a quantity) is kept once.
class CellTexts
{
public:
    // The place of a column's cell; a cell read into the same value whose bytes were kept
    // (the text of the row above) gives that row's place again without a look-up.
    TextPlace place(int column, const db::Value &value)
    {
        switch (value.type) {
        case db::Value::Type::Text: {
            if (column >= int(m_last.size()))
                m_last.resize(size_t(column) + 1);
            Last &last = m_last[size_t(column)];
            if (!last.valid || !last.bytes.isSharedWith(value.bytes))
                last = {value.bytes, interned(value.bytes), true};
            return last.place;
        }
        case db::Value::Type::Integer:
            // As a whole number reads; those a double holds exactly share their texts.
            if (value.integer > -CellTextsExactWhole && value.integer < CellTextsExactWhole)
                return number(column, double(value.integer));
            return m_texts.add(QByteArray::number(value.integer));
        case db::Value::Type::Real:
            return number(column, value.real);
        default:
            return 0;
        }
    }

    // A text column's cell read in place: a text equal to the column's in the row above
    // gives that row's place again with no look-up, and a text met before its first place. A
    // value of another type is read as place() reads it.
    TextPlace place(const db::RowView &row, int column)
    {
        const db::RowView::Cell cell = row.cell(column);
        if (cell.type != db::Value::Type::Text) {
            db::Value value;
            row.read(column, value);
            return place(column, value);
        }
        const QByteArrayView bytes = cell.bytes.data() ? cell.bytes : QByteArrayView("", 0);
        if (column >= int(m_lastViewed.size()))
            m_lastViewed.resize(size_t(column) + 1);
        LastViewed &last = m_lastViewed[size_t(column)];
        if (last.valid && m_texts.bytes(last.place) == bytes)
            return last.place;
        last.valid = true;
        // A column whose texts seldom repeat (an order's number) is not looked up: each text
        // is kept as it comes.
        if (last.lookups >= CellTextsTrialLookups && last.found * 4 < last.lookups)
            return last.place = m_texts.add(bytes);
        ++last.lookups;
        const qsizetype had = m_texts.size();
        last.place = interned(bytes);
        if (m_texts.size() == had)
            ++last.found;
        return last.place;
    }

    // The texts the places point into; the table starts again empty.
    ListTexts takeTexts() { return std::exchange(m_texts, ListTexts()); }

    // A date column's cell read in place.
    static QDate date(const db::RowView &row, int column)
    {
        const db::RowView::Cell cell = row.cell(column);
        const QByteArrayView bytes =
            cell.type == db::Value::Type::Text ? cell.bytes : QByteArrayView();
        if (!bytes.data()) {
            db::Value value;
            row.read(column, value);
            return date(value);
        }
        return isoDate(bytes, [&row, column] { return row.value(column).toVariant(); });
    }

    // A date stored as ISO text ("yyyy-MM-dd", maybe with a time), read without a detour.
    static QDate date(const db::Value &value)
    {
        return isoDate(value.type == db::Value::Type::Text ? QByteArrayView(value.bytes)
                                                           : QByteArrayView(),
                       [&value] { return value.toVariant(); });
    }

private:
    template <typename Variant> static QDate isoDate(QByteArrayView b, const Variant &variant)
    {
        if (!b.data() || b.size() < 10 || b.at(4) != '-' || b.at(7) != '-')
            return db::variantDate(variant());
        const auto digits = [&b](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i)
                n = n * 10 + (b.at(i) - '0');
            return n;
        };
        return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
    }

    // The place of a text met before, else of the text put in.
    TextPlace interned(QByteArrayView bytes)
    {
        const auto it = m_places.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (it != m_places.constEnd())
            return *it;
        const TextPlace place = m_texts.add(bytes);
        m_places.insert(bytes.toByteArray(), place);
        return place;
    }

    // A number equal to the column's in the row above gives that row's place again with no
    // look-up (as the look-up, 0 and -0 alike).
    TextPlace number(int column, double n)
    {
        if (column >= int(m_lastNumbers.size()))
            m_lastNumbers.resize(size_t(column) + 1);
        LastNumber &last = m_lastNumbers[size_t(column)];
        if (last.valid && last.value == n)
            return last.place;
        auto it = m_numbers.constFind(n);
        if (it == m_numbers.constEnd())
            it = m_numbers.insert(n, m_texts.add(db::variantText(n).toUtf8()));
        last = {n, *it, true};
        return *it;
    }

    struct Last
    {
        QByteArray bytes;
        TextPlace place = 0;
        bool valid = false;
    };
    struct LastViewed
    {
        TextPlace place = 0;
        bool valid = false;
        qint64 lookups = 0, found = 0; // of the texts looked up, and of those met before
    };
    struct LastNumber
    {
        double value = 0;
        TextPlace place = 0;
        bool valid = false;
    };
    static constexpr qint64 CellTextsTrialLookups = 1000;
    static constexpr qint64 CellTextsExactWhole = 1000000000000000; // 1e15
    std::vector<Last> m_last;
    std::vector<LastViewed> m_lastViewed;
    std::vector<LastNumber> m_lastNumbers;
    QHash<QByteArray, TextPlace> m_places;
    QHash<double, TextPlace> m_numbers;
    ListTexts m_texts;
};

// Amounts read in place, as Money::fromVariant reads them; a REAL met before (a price, a rate)
// is not read again.
class CellMoney
{
public:
    Money of(const db::RowView &row, int column)
    {
        const db::RowView::Cell cell = row.cell(column);
        switch (cell.type) {
        case db::Value::Type::Null:
            return Money();
        case db::Value::Type::Integer:
            return Money(cell.integer);
        case db::Value::Type::Real:
            return real(column, cell.real);
        default:
            row.read(column, m_value);
            return of(m_value);
        }
    }
    // A REAL equal to the column's in the row above is that row's amount again, with no
    // look-up.
    Money real(int column, double value)
    {
        if (column >= int(m_last.size()))
            m_last.resize(size_t(column) + 1);
        Last &last = m_last[size_t(column)];
        if (!last.valid || last.value != value)
            last = {value, real(value), true};
        return last.money;
    }
    Money real(double value)
    {
        const auto it = m_reals.constFind(value);
        if (it != m_reals.constEnd())
            return *it;
        return *m_reals.insert(value, Money::fromDouble(value));
    }
    Money of(const db::Value &value)
    {
        switch (value.type) {
        case db::Value::Type::Null:
            return Money();
        case db::Value::Type::Integer:
            return Money(value.integer);
        case db::Value::Type::Real:
            return real(value.real);
        default:
            return Money::fromVariant(value.toVariant());
        }
    }
    // A sum the engine's way (EngineSum::result()).
    Money of(const QVariant &sum)
    {
        return sum.typeId() == QMetaType::Double ? real(sum.toDouble()) : Money::fromVariant(sum);
    }

private:
    struct Last
    {
        double value = 0;
        Money money;
        bool valid = false;
    };
    db::Value m_value;
    QHash<double, Money> m_reals;
    std::vector<Last> m_last;
};

// An id column's cell (an integer) read with one call into the connection.
qint64 idCell(const db::RowView &row, int column)
{
    const db::RowView::Cell cell = row.cell(column);
    return cell.type == db::Value::Type::Integer ? cell.integer
                                                 : row.value(column).toVariant().toLongLong();
}

// A number column's cell read with one call into the connection; a text there (seldom) as
// RowView::read reads it.
void readNumberCell(const db::RowView &row, int column, db::Value &into)
{
    const db::RowView::Cell cell = row.cell(column);
    switch (cell.type) {
    case db::Value::Type::Integer:
        into.type = cell.type;
        into.integer = cell.integer;
        break;
    case db::Value::Type::Real:
        into.type = cell.type;
        into.real = cell.real;
        break;
    case db::Value::Type::Null:
        into.type = cell.type;
        break;
    default:
        row.read(column, into);
        break;
    }
}

std::optional<Money> optionalMoney(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromVariant(value);
}

QVariantList typeParams(const QStringList &types)
{
    return QVariantList(types.cbegin(), types.cend());
}

// The condition that a column of the fixed list begins with the typed text; a column
// outside the list finds nothing.
QString likeCondition(const QString &alias, const ColumnSearch &search, const QStringList &allowed,
                      db::Params &params)
{
    if (!allowed.contains(search.column))
        return QStringLiteral("0");
    return startsWith(alias + QLatin1Char('.') + db::quoteName(search.column), search.text, params);
}

} // namespace

// ---- order register -----------------------------------------------------------------------

const QStringList &registerCustomerColumns()
{
    static const QStringList columns{
        QStringLiteral("AccountName"), QStringLiteral("Address"), QStringLiteral("Address2"),
        QStringLiteral("Area"),        QStringLiteral("City"),    QStringLiteral("CategoryName"),
        QStringLiteral("Phone"),       QStringLiteral("Mobile1"), QStringLiteral("Mobile2"),
        QStringLiteral("Reference"),   QStringLiteral("Email"),   QStringLiteral("Remarks"),
        QStringLiteral("Occupation")};
    return columns;
}

const QStringList &registerLineColumns()
{
    static const QStringList columns{QStringLiteral("ItemName"), QStringLiteral("Colour"),
                                     QStringLiteral("Remarks"), QStringLiteral("DeliveryModeName"),
                                     QStringLiteral("VchNo")};
    return columns;
}

Register orderRegister(db::Database &database, const RegisterSearch &search)
{
    data::checkPeriod(search.from, search.to);
    db::Params params;
    QStringList where;
    const QVariant from = data::dayOf(search.from);
    const QVariant to = data::dayAfter(search.to);
    if (!search.byDelivery)
        where << QStringLiteral("t.Date >= ? AND t.Date < ?");
    else if (search.status == LineStatus::Delivered)
        where << QStringLiteral("t.DeliveredOn >= ? AND t.DeliveredOn < ?");
    else
        where << QStringLiteral("v.DeliveryDate >= ? AND v.DeliveryDate < ?");
    params << from << to;
    const QStringList types = orderTypes(search.book);
    where << QStringLiteral("t.TransactionType IN (%1)").arg(marks(types.size()));
    params += typeParams(types);
    switch (search.status) {
    case LineStatus::Due:
        where << QStringLiteral("t.Qty > t.ON15");
        break;
    case LineStatus::Delivered:
        where << (search.byDelivery ? QStringLiteral("t.Qty = t.ON15")
                                    : QStringLiteral("t.ON15 > 0"));
        break;
    case LineStatus::InStore:
        where << QStringLiteral("t.ON16 > 0");
        break;
    case LineStatus::Ready:
        where << QStringLiteral("(t.Qty - t.ON16 + t.ON17) > t.ON15");
        break;
    case LineStatus::Any:
        break;
    }
    where << likeCondition(QStringLiteral("a"), search.customer, registerCustomerColumns(), params);
    where << likeCondition(QStringLiteral("t"), search.line, registerLineColumns(), params);
    // The delivered and in-store lists name the customer as the master has it now, the
    // others as the order stored it.
    const bool masterName =
        search.status == LineStatus::Delivered || search.status == LineStatus::InStore;

    Register reg;
    // A long result: its totals are summed as the engine sums, then read once.
    db::EngineSum qty, tags, basic, discount, net;
    CellTexts texts;
    // The numbers are read into the same values row after row (a text equal to the one above
    // keeps its bytes), the texts and dates in place.
    constexpr int Columns = 21;
    db::Value cells[Columns];
    constexpr int FirstNumber = 11;
    database.forEachRow(
        QStringLiteral(
            "SELECT t.VoucherID, t.Date, t.SeriesName, t.VchNo, %1, "
            "CASE WHEN t.Status = 'Delivered' THEN t.DeliveredOn ELSE v.DeliveryDate END, "
            "t.DeliveryModeName, t.ItemName, t.Remarks, t.Colour, t.Status, t.Qty, t.ON3, "
            "t.ON15, t.ON16, t.ON17, t.Qty - t.ON15 - t.ON16 + t.ON17, t.BasicAmount, "
            "t.DiscountRate, t.DiscountAmt, t.Subtotal "
            "FROM Account a JOIN [Transaction] t ON a.AccountID = t.AccountID "
            "LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE %2 "
            "ORDER BY t.Date, t.VchNo, t.VoucherID, t.rowid")
            .arg(masterName ? QStringLiteral("a.AccountName") : QStringLiteral("t.AccountName"),
                 where.join(QStringLiteral(" AND "))),
        params, [&](const db::RowView &row) {
            readNumberCell(row, 0, cells[0]);
            for (int c = FirstNumber; c < Columns; ++c)
                readNumberCell(row, c, cells[c]);
            qty.add(cells[11]);
            tags.add(cells[12]);
            basic.add(cells[17]);
            discount.add(cells[19]);
            net.add(cells[20]);
            const auto text = [&](int c) { return texts.place(c, cells[c]); };
            const auto inPlace = [&](int c) { return texts.place(row, c); };
            // Made in its place in the list, its texts' places set into it.
            RegisterLine &l = reg.lines.emplaceBack();
            l.voucherId = cells[0].type == db::Value::Type::Integer
                              ? cells[0].integer
                              : cells[0].toVariant().toLongLong();
            l.date = CellTexts::date(row, 1);
            l.series = inPlace(2);
            l.vchNo = inPlace(3);
            l.customer = inPlace(4);
            l.deliveryDate = CellTexts::date(row, 5);
            l.mode = inPlace(6);
            l.item = inPlace(7);
            l.remarks = inPlace(8);
            l.colour = inPlace(9);
            l.status = inPlace(10);
            l.qty = text(11);
            l.tags = text(12);
            l.delivered = text(13);
            l.toStore = text(14);
            l.toShop = text(15);
            l.ready = text(16);
            l.basic = text(17);
            l.discountRate = text(18);
            l.discountAmt = text(19);
            l.net = text(20);
        });
    reg.texts = texts.takeTexts();
    reg.qty = Money::fromVariant(qty.result());
    reg.tags = Money::fromVariant(tags.result());
    reg.basic = Money::fromVariant(basic.result());
    reg.discount = Money::fromVariant(discount.result());
    reg.net = Money::fromVariant(net.result());
    return reg;
}

// ---- order list -------------------------------------------------------------------------

const QStringList &orderListVoucherColumns()
{
    static const QStringList columns{QStringLiteral("AccountName"), QStringLiteral("VchNo"),
                                     QStringLiteral("SeriesName")};
    return columns;
}

const QStringList &orderListCustomerColumns()
{
    static const QStringList columns{
        QStringLiteral("Address"), QStringLiteral("Address2"),     QStringLiteral("Area"),
        QStringLiteral("City"),    QStringLiteral("CategoryName"), QStringLiteral("Phone"),
        QStringLiteral("Mobile1"), QStringLiteral("Mobile2"),      QStringLiteral("Reference"),
        QStringLiteral("Email"),   QStringLiteral("Remarks"),      QStringLiteral("Occupation")};
    return columns;
}

QVector<qint64> orderList(db::Database &database, const OrderListSearch &search)
{
    data::checkPeriod(search.from, search.to);
    const QStringList types = orderTypes(search.book);
    db::Params params{data::dayOf(search.from), data::dayAfter(search.to)};
    params += typeParams(types);
    QStringList where{QStringLiteral("v.Date >= ? AND v.Date < ?"),
                      QStringLiteral("v.TransactionType IN (%1)").arg(marks(types.size()))};
    where << likeCondition(QStringLiteral("a"), search.customer, orderListCustomerColumns(),
                           params);
    where << likeCondition(QStringLiteral("v"), search.voucher, orderListVoucherColumns(), params);
    where << startsWith(QStringLiteral("v.VchNo"), search.orderNo, params);
    if (!search.refNo.isEmpty())
        where << startsWith(QStringLiteral("v.OT4"), search.refNo, params);
    return database.queryIds(
        QStringLiteral("SELECT v.VoucherID FROM Account a JOIN Voucher v "
                       "ON a.AccountID = v.AccountID WHERE %1 ORDER BY v.Date, v.VchNo, "
                       "v.VoucherID")
            .arg(where.join(QStringLiteral(" AND "))),
        params);
}

OrderListRows orderListRows(db::Database &database, const QVector<qint64> &ids)
{
    // Read in chunks of keys, each row put at its order's place in the list (found among the
    // chunk's keys in key order); an order that is no longer there is left out.
    std::vector<std::pair<qint64, qsizetype>> places;
    QVector<OrderListRow> placed(ids.size());
    QVector<bool> found(ids.size(), false);
    CellTexts texts;
    CellMoney money;
    for (qsizetype first = 0; first < ids.size(); first += db::KeyChunk) {
        const qsizetype n = std::min<qsizetype>(db::KeyChunk, ids.size() - first);
        db::Params params;
        params.reserve(n);
        places.clear();
        for (qsizetype i = first; i < first + n; ++i) {
            params << ids.at(i);
            places.emplace_back(ids.at(i), i);
        }
        std::sort(places.begin(), places.end());
        database.forEachRow(
            QStringLiteral(
                "SELECT v.VoucherID, v.Date, v.VchNo, v.AccountName, a.Area, a.City, "
                "a.Mobile1, a.Mobile2, v.TotalQty, v.ON3, v.Total1, v.Discount, v.NetAmount, "
                "v.CashAmt, v.CardAmt, v.WalletAmt, v.ChequeAmt, v.Advance, v.TotalAmount, v.OT4 "
                "FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.AccountID "
                "WHERE v.VoucherID IN (%1)")
                .arg(marks(int(n))),
            params, [&](const db::RowView &row) {
                const qint64 id = idCell(row, 0);
                const auto at = std::lower_bound(places.cbegin(), places.cend(),
                                                 std::pair<qint64, qsizetype>(id, -1));
                if (at == places.cend() || at->first != id)
                    return;
                OrderListRow &o = placed[at->second];
                found[at->second] = true;
                const auto text = [&](int c) { return texts.place(row, c); };
                o.voucherId = id;
                o.date = CellTexts::date(row, 1);
                o.vchNo = text(2);
                o.customer = text(3);
                o.area = text(4);
                o.city = text(5);
                o.mobile1 = text(6);
                o.mobile2 = text(7);
                o.qty = money.of(row, 8);
                o.tags = money.of(row, 9);
                o.total = money.of(row, 10);
                o.discount = money.of(row, 11);
                o.net = money.of(row, 12);
                o.cash = money.of(row, 13);
                o.card = money.of(row, 14);
                o.wallet = money.of(row, 15);
                o.cheque = money.of(row, 16);
                o.received = money.of(row, 17);
                o.balance = money.of(row, 18);
                o.refNo = text(19);
            });
    }
    qsizetype kept = 0;
    for (qsizetype i = 0; i < placed.size(); ++i)
        if (found.at(i)) {
            if (kept != i)
                placed[kept] = std::move(placed[i]);
            ++kept;
        }
    placed.resize(kept);
    return {std::move(placed), texts.takeTexts()};
}

// ---- order details and tax report ----------------------------------------------------------

const QStringList &jobSearchColumns()
{
    static const QStringList columns{
        QStringLiteral("AccountName"), QStringLiteral("ItemName"),
        QStringLiteral("JobName"),     QStringLiteral("Colour"),
        QStringLiteral("Remarks"),     QStringLiteral("DeliveryModeName"),
        QStringLiteral("VchNo")};
    return columns;
}

namespace {

// The job rows of the period, the book and both searches.
QString jobConditions(const JobSearch &search, db::Params &params)
{
    const QStringList types = orderTypes(search.book);
    params << data::dayOf(search.from) << data::dayAfter(search.to);
    params += typeParams(types);
    QStringList where{QStringLiteral("d.Date >= ? AND d.Date < ?"),
                      QStringLiteral("d.TransactionType IN (%1)").arg(marks(types.size()))};
    where << likeCondition(QStringLiteral("d"), search.first, jobSearchColumns(), params);
    where << likeCondition(QStringLiteral("d"), search.second, jobSearchColumns(), params);
    return where.join(QStringLiteral(" AND "));
}

} // namespace

OrderDetails orderDetails(db::Database &database, const JobSearch &search)
{
    data::checkPeriod(search.from, search.to);
    db::Params params;
    const QString where = jobConditions(search, params);
    OrderDetails details;
    CellTexts texts;
    CellMoney money;
    database.forEachRow(
        QStringLiteral("SELECT d.VoucherID, d.Date, d.VchNo, d.AccountName, d.ItemName, "
                       "d.Remarks, d.Colour, d.JobName, d.Qty1, d.Price, d.Amount FROM Details d "
                       "WHERE %1 ORDER BY d.Date, d.VchNo, d.VoucherID, d.rowid")
            .arg(where),
        params, [&](const db::RowView &row) {
            const auto text = [&](int c) { return texts.place(row, c); };
            JobRow &j = details.jobs.emplaceBack();
            j.voucherId = idCell(row, 0);
            j.date = CellTexts::date(row, 1);
            j.vchNo = text(2);
            j.customer = text(3);
            j.item = text(4);
            j.remarks = text(5);
            j.colour = text(6);
            j.job = text(7);
            j.qty = money.of(row, 8);
            j.price = money.of(row, 9);
            j.amount = money.of(row, 10);
            details.qty += j.qty;
            details.amount += j.amount;
        });
    details.texts = texts.takeTexts();
    return details;
}

TaxReport taxReport(db::Database &database, const JobSearch &search)
{
    data::checkPeriod(search.from, search.to);
    JobSearch standard = search;
    standard.book = Book::Standard;
    db::Params params;
    const QString where = jobConditions(standard, params);
    TaxReport report;
    // One row per job, an order's jobs together (ordered by the grouping columns): the job
    // columns summed as the engine sums them, the net job by job as the order adds it.
    db::Value key[4];
    db::Value cells[12];
    CellMoney amounts;
    db::EngineSum sums[5];
    Money net;
    bool open = false;
    const auto close = [&] {
        if (!open)
            return;
        TaxRow t;
        t.voucherId = key[0].toVariant().toLongLong();
        t.date = db::variantDate(key[1].toVariant());
        t.vchNo = db::variantText(key[2].toVariant());
        t.customer = db::variantText(key[3].toVariant());
        Money *const figures[] = {&t.basic, &t.sgst, &t.cgst, &t.igst, &t.addTax};
        for (int f = 0; f < 5; ++f)
            *figures[f] = amounts.of(sums[f].result());
        t.net = net;
        report.basic += t.basic;
        report.sgst += t.sgst;
        report.cgst += t.cgst;
        report.igst += t.igst;
        report.addTax += t.addTax;
        report.net += t.net;
        report.orders.append(std::move(t));
    };
    database.forEachRow(
        QStringLiteral("SELECT d.VoucherID, d.Date, d.VchNo, d.AccountName, d.Amount, d.ON4, "
                       "d.ON6, d.ON8, d.ON10, d.ON2, d.ON13, d.ON12 FROM Details d WHERE %1 "
                       "ORDER BY d.Date, d.VchNo, d.VoucherID, d.AccountName, d.rowid")
            .arg(where),
        params, [&](const db::RowView &row) {
            // Read into the same values row after row: a text equal to the one above keeps
            // its bytes.
            for (int c = 0; c < 4; ++c)
                row.read(c, cells[c]);
            for (int c = 4; c < 12; ++c)
                readNumberCell(row, c, cells[c]);
            bool same = open;
            for (int k = 0; k < 4 && same; ++k)
                same = cells[k] == key[k];
            if (!same) {
                close();
                for (int k = 0; k < 4; ++k)
                    key[k] = cells[k];
                for (db::EngineSum &s : sums)
                    s = db::EngineSum();
                net = Money();
                open = true;
            }
            for (int f = 0; f < 5; ++f)
                sums[f].add(cells[4 + f]);
            const auto money = [&](int column) { return amounts.of(cells[column]); };
            if (!money(9).isZero())
                net += data::invoicedJobAmount(money(10), money(4), money(11),
                                               {money(5), money(6), money(7), money(8)});
        });
    close();
    return report;
}

// ---- day summary ------------------------------------------------------------------------

ItemSummary itemSummary(db::Database &database, const QDate &from, const QDate &to, Book book,
                        ItemFilter filter)
{
    data::checkPeriod(from, to);
    const data::ItemQuantities quantities(database);
    const int number = bookNumber(book);
    const auto qty = [](double value) { return Money::fromDouble(value); };
    const db::Recordset items = database.query(
        QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName, ItemID"));
    ItemSummary summary;
    for (int r = 0; r < items.recordCount(); ++r) {
        const qint64 id = items.row(r).at(0).toLongLong();
        ItemSummaryRow row{id,
                           db::variantText(items.row(r).at(1)),
                           qty(quantities.pendingBefore(id, from, number)),
                           qty(quantities.pendingBetween(id, from, to, number)),
                           qty(quantities.deliveredBetween(id, from, to, number)),
                           qty(quantities.pendingUpTo(id, to, number))};
        const Money *kept = nullptr;
        switch (filter) {
        case ItemFilter::Opening:
            kept = &row.opening;
            break;
        case ItemFilter::Booked:
            kept = &row.booked;
            break;
        case ItemFilter::Delivered:
            kept = &row.delivered;
            break;
        case ItemFilter::Closing:
            kept = &row.closing;
            break;
        case ItemFilter::All:
            break;
        }
        if (kept && kept->isZero())
            continue;
        summary.opening += row.opening;
        summary.booked += row.booked;
        summary.delivered += row.delivered;
        summary.closing += row.closing;
        summary.items.append(row);
    }
    return summary;
}

namespace {

// The pieces of the counted lines: each line's quantity times the tags per piece it was stored
// with, its item's as it stands for an older line stored without them. Such a line whose item
// is gone cannot be counted.
Money clothsOf(db::Database &database, const QString &condition, const db::Params &params,
               bool &any)
{
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT COUNT(*), COUNT(IFNULL(t.NoOfTags, i.ItemID)), "
                       "TOTAL(IFNULL(t.NoOfTags, i.NoOfTags) * t.Qty) "
                       "FROM [Transaction] t LEFT JOIN Items i ON i.ItemID = t.ItemID WHERE %1")
            .arg(condition),
        params);
    const qint64 lines = rs.row(0).at(0).toLongLong();
    if (rs.row(0).at(1).toLongLong() != lines)
        throw db::noCurrentRecord(QStringLiteral("A garment line's item was not found."));
    any = lines > 0;
    return Money::fromVariant(rs.row(0).at(2));
}

} // namespace

DayFigures dayFigures(db::Database &database, const QDate &from, const QDate &to, Book book)
{
    data::checkPeriod(from, to);
    DayFigures f;
    const QStringList orders = orderTypes(book);
    const QStringList receipts = receiptTypes(book);
    const QString orderIn = QStringLiteral("TransactionType IN (%1)").arg(marks(orders.size()));
    const QVariant first = data::dayOf(from);
    const QVariant end = data::dayAfter(to);

    const db::Recordset booked = database.query(
        QStringLiteral("SELECT COUNT(VoucherID), SUM(Advance), TOTAL(TotalQty) FROM Voucher "
                       "WHERE %1 AND Date >= ? AND Date < ?")
            .arg(orderIn),
        typeParams(orders) + db::Params{first, end});
    f.bookings = booked.row(0).at(0).toLongLong();
    f.advance = optionalMoney(booked.row(0).at(1));
    f.bookedQty = Money::fromVariant(booked.row(0).at(2));

    f.clothsBooked =
        clothsOf(database,
                 QStringLiteral("t.") + orderIn + QStringLiteral(" AND t.Date >= ? AND t.Date < ?"),
                 typeParams(orders) + db::Params{first, end}, f.anyBooked);

    const auto cash = [&](const QString &narration) {
        return optionalMoney(database.scalar(
            QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE TranType IN (%1) AND %2 "
                           "AND Date >= ? AND Date < ?")
                .arg(marks(receipts.size()), narration),
            typeParams(receipts) + db::Params{first, end}));
    };
    f.cashAtDelivery = cash(QStringLiteral("ShortNarration = 'Delivery'"));
    // A discount is money not taken: neither a receipt's nor a delivery's counts as cash.
    f.cashReceipts = cash(QStringLiteral(
        "ShortNarration NOT IN ('Delivery', 'Discount Given', 'Discount on Delivery')"));

    const db::Recordset due =
        database.query(QStringLiteral("SELECT COUNT(VoucherID), TOTAL(TotalQty) FROM Voucher "
                                      "WHERE %1 AND DeliveryDate >= ? AND DeliveryDate < ?")
                           .arg(orderIn),
                       typeParams(orders) + db::Params{first, end});
    f.ordersDue = due.row(0).at(0).toLongLong();
    f.dueQty = Money::fromVariant(due.row(0).at(1));

    f.clothsDelivered = clothsOf(database,
                                 QStringLiteral("t.") + orderIn +
                                     QStringLiteral(" AND t.ON15 = t.Qty AND t.DeliveredOn >= ? "
                                                    "AND t.DeliveredOn < ?"),
                                 typeParams(orders) + db::Params{first, end}, f.anyDelivered);
    return f;
}

} // namespace reports
