#include "data/Balances.h"

#include "data/Databases.h"
#include "data/Days.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Rows.h"

#include <array>
#include <cmath>

namespace data {

namespace {

// The documents of each book. Types are our own constants, so they stand in the SQL text.
const QString StandardOrders = QStringLiteral("'Order Form'");
const QString SecondOrders = QStringLiteral("'My Order'");
const QString StandardReceipts = QStringLiteral("'Combined Receipt', 'Receipt'");
const QString SecondReceipts = QStringLiteral("'My Receipt'");

// The day a date-less argument stands for (the date value 0 of the windows).
enum class Bound {
    None,          // whole history
    Before,        // Date < ?2
    BeforeVoucher, // VoucherID < ?2
    Between,       // ?2 <= Date < ?3
    UpToVoucher,   // Date < ?2 AND VoucherID <= ?3
};
constexpr int BoundCount = 5;

QString condition(Bound bound)
{
    switch (bound) {
    case Bound::None:
        return QString();
    case Bound::Before:
        return QStringLiteral(" AND Date < ?2");
    case Bound::BeforeVoucher:
        // "+" keeps the planner on the covering index of the customer's documents rather
        // than a range of row ids that reads every wide Voucher row of the customer.
        return QStringLiteral(" AND +VoucherID < ?2");
    case Bound::Between:
        return QStringLiteral(" AND Date >= ?2 AND Date < ?3");
    case Bound::UpToVoucher:
        return QStringLiteral(" AND Date < ?2 AND +VoucherID <= ?3");
    }
    return QString();
}

// An unreadable typed date comes back as the date value 0: it means no date, as an empty one.
bool isNoDate(const QDate &date)
{
    return !date.isValid() || date == EmptyDate;
}

enum class Sums {
    Balance,  // opening balance (standard book) + orders - receipts
    Orders,   // orders only
    Receipts, // receipts only, as a positive total
};
constexpr int SumsCount = 3;

struct Query
{
    Sums sums;
    bool secondBook;
    Bound bound;
};

// One statement for the whole balance: a row per amount, signed, read from the covering
// indexes of Account, Voucher and Tran; our code adds them exactly. The account's row comes
// first and is marked in the second column, so a missing account can be told from an
// account without documents.
QString buildStatement(const Query &q)
{
    QStringList parts;
    if (q.sums == Sums::Balance && !q.secondBook)
        parts << QStringLiteral("SELECT CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END, 1 "
                                "FROM Account WHERE AccountID = ?1");
    if (q.sums != Sums::Receipts)
        parts << QStringLiteral("SELECT TotalAmount, 0 FROM Voucher WHERE AccountID = ?1 "
                                "AND TransactionType IN (%1)%2")
                     .arg(q.secondBook ? SecondOrders : StandardOrders, condition(q.bound));
    if (q.sums != Sums::Orders)
        parts << QStringLiteral("SELECT %3Amount, 0 FROM Tran WHERE AccountID = ?1 "
                                "AND TranType IN (%1)%2")
                     .arg(q.secondBook ? SecondReceipts : StandardReceipts, condition(q.bound),
                          q.sums == Sums::Balance ? QStringLiteral("-") : QString());
    return parts.join(QStringLiteral(" UNION ALL "));
}

// Balances are asked for in loops over every customer, from more than one thread at times:
// every statement text is built once, up front.
const QString &statement(const Query &q)
{
    static const auto built = [] {
        std::array<QString, SumsCount * 2 * BoundCount> texts;
        for (int s = 0; s < SumsCount; ++s)
            for (int second = 0; second < 2; ++second)
                for (int b = 0; b < BoundCount; ++b)
                    texts[(s * 2 + second) * BoundCount + b] =
                        buildStatement({Sums(s), second == 1, Bound(b)});
        return texts;
    }();
    return built[(int(q.sums) * 2 + int(q.secondBook)) * BoundCount + int(q.bound)];
}

// The exact sum of amounts as a recordset gives them (a REAL at its 15 significant digits,
// so the REAL 0.1 adds as 0.1, as Money::fromDouble reads it). Nearly every stored amount
// is a whole number of paise: those are added as whole paise, the others as Money.
class ExactSum
{
public:
    void add(const db::Value &v)
    {
        switch (v.type) {
        case db::Value::Type::Null:
            return;
        case db::Value::Type::Integer:
            if (!addPaise(v.integer, 100))
                m_rest += Money(v.integer);
            return;
        case db::Value::Type::Real:
            addReal(v.real);
            return;
        case db::Value::Type::Text:
        case db::Value::Type::Blob:
            m_rest += Money::fromText(QString::fromUtf8(v.bytes));
            return;
        }
    }
    Money result() const { return Money::ratio(m_paise, 100) + m_rest; }

private:
    // A REAL that is a whole number of paise below 10^12 rupees: that number over 100 is
    // the nearest double to it and has at most 15 digits, so it is the REAL's own reading.
    void addReal(double value)
    {
        if (std::fabs(value) < 1e12) {
            const double paise = std::nearbyint(value * 100);
            if (paise / 100 == value && addPaise(qint64(paise), 1))
                return;
        }
        m_rest += Money::fromDouble(value);
    }
    bool addPaise(qint64 amount, qint64 scale)
    {
        qint64 paise = 0, total = 0;
        if (__builtin_mul_overflow(amount, scale, &paise) ||
            __builtin_add_overflow(m_paise, paise, &total))
            return false;
        m_paise = total;
        return true;
    }

    qint64 m_paise = 0;
    Money m_rest;
};

// The amounts of a statement's first column added exactly, rounded to the paisa; `marked`
// tells whether a row had its second column true.
Money sumOf(db::Database &database, const QString &sql, const db::Params &params,
            bool *marked = nullptr)
{
    ExactSum sum;
    database.forEachRow(sql, params, [&](const db::RowView &row) {
        sum.add(row.value(0));
        if (marked && row.isTrue(1))
            *marked = true;
    });
    return sum.result().rounded();
}

Money run(db::Database &database, const Query &q, const db::Params &params)
{
    bool account = false;
    const Money sum = sumOf(database, statement(q), params, &account);
    if (q.sums == Sums::Balance && !q.secondBook && !account)
        throw db::noCurrentRecord(QStringLiteral("The customer's account was not found."));
    return sum;
}

} // namespace

CustomerBalances::CustomerBalances(db::Database &database) : m_db(database) {}

Money CustomerBalances::balance(qint64 accountId) const
{
    return asOn(accountId, QDate(), false);
}

Money CustomerBalances::asOn(qint64 accountId, const QDate &date, bool secondBook) const
{
    if (isNoDate(date))
        return run(m_db, {Sums::Balance, secondBook, Bound::None}, {accountId});
    return run(m_db, {Sums::Balance, secondBook, Bound::Before}, {accountId, dayAfter(date)});
}

Money CustomerBalances::before(qint64 accountId, const QDate &date, bool secondBook) const
{
    // "Combined Receipt" counts here as in every other balance, so that the opening of a
    // period plus its movements is always its closing balance.
    return run(m_db, {Sums::Balance, secondBook, Bound::Before}, {accountId, dayOf(date)});
}

Money CustomerBalances::beforeVoucher(qint64 accountId, qint64 voucherId) const
{
    return run(m_db, {Sums::Balance, false, Bound::BeforeVoucher}, {accountId, voucherId});
}

Money CustomerBalances::asOfVoucher(qint64 accountId, const QDate &date, qint64 voucherId,
                                    bool secondBook) const
{
    return run(m_db, {Sums::Balance, secondBook, Bound::UpToVoucher},
               {accountId, dayAfter(date), voucherId});
}

Money CustomerBalances::ordersBetween(qint64 accountId, const QDate &from, const QDate &to,
                                      bool secondBook) const
{
    return run(m_db, {Sums::Orders, secondBook, Bound::Between},
               {accountId, dayOf(from), dayAfter(to)});
}

Money CustomerBalances::receiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                        bool secondBook) const
{
    return run(m_db, {Sums::Receipts, secondBook, Bound::Between},
               {accountId, dayOf(from), dayAfter(to)});
}

Money CustomerBalances::billBalance(qint64 orderId) const
{
    // The book is the order's own: a "My Order" bill is paid through Ref1 too, and the money
    // its deliveries took is posted as "My Receipt". An order that entered no bill reference
    // (the forms that tax the gross value or carry no GST never do) owes what it left unpaid
    // at booking.
    static const QString sql = QStringLiteral(
        "WITH book(second) AS (SELECT EXISTS (SELECT 1 FROM Voucher WHERE VoucherID = ?1 "
        "AND TransactionType = 'My Order')) "
        "SELECT TotalAmount FROM Voucher WHERE VoucherID = ?1 "
        "AND TransactionType IN ('Order Form', 'My Order') "
        "AND NOT EXISTS (SELECT 1 FROM Ref WHERE RefID = ?1 AND DC = 'D') "
        "AND NOT EXISTS (SELECT 1 FROM Ref1 WHERE RefID = ?1 AND DC = 'D') "
        "UNION ALL SELECT RefAmount * (CASE DC WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END) "
        "FROM Ref WHERE RefID = ?1 "
        "UNION ALL SELECT RefAmount * (CASE DC WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END) "
        "FROM Ref1, book WHERE RefID = ?1 AND book.second "
        "UNION ALL SELECT -BillSundryAmount FROM Voucher WHERE ItemID = ?1 "
        "AND TransactionType = 'Quick Bill' "
        "UNION ALL SELECT -Amount FROM Tran, book WHERE ON2 = ?1 "
        "AND TranType = CASE WHEN book.second THEN 'My Receipt' ELSE 'Receipt' END");
    return sumOf(m_db, sql, {orderId});
}

QString leftToPayRefusal(const Money &balance, const std::optional<Money> &shown,
                         const Money &discount, const QString &noun)
{
    if (discount > amountToCollect(balance))
        return QStringLiteral("The discount of %1 is more than the %2 left to pay on this %3.")
            .arg(discount.toFixed(), amountToCollect(balance).toFixed(), noun);
    const Money left = amountToCollect(balance - discount);
    QString only = QStringLiteral("Only %1 is left to pay on this %2").arg(left.toFixed(), noun);
    if (!discount.isZero())
        only += QStringLiteral(" after the discount of %1").arg(discount.toFixed());
    if (!shown || *shown <= balance)
        return only + QLatin1Char('.');
    return only + QStringLiteral(": another counter took %1 meanwhile.")
                      .arg((*shown - balance).rounded().toFixed());
}

Money amountToCollect(const Money &balance)
{
    return balance.isNegative() ? Money() : balance;
}

} // namespace data
