#include "data/Balances.h"

#include "data/Databases.h"
#include "data/Days.h"
#include "data/Money.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

#include <QHash>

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
};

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
    }
    return QString();
}

// An unreadable typed date comes back as the date value 0: it means no date, as an empty one.
bool isNoDate(const QDate &date)
{
    return !date.isValid() || date == EmptyDate;
}

double paisa(double amount)
{
    return Money::fromDouble(amount).rounded().toDouble() + 0.0; // + 0.0 turns -0 into 0
}

enum class Sums {
    Balance,  // opening balance (standard book) + orders - receipts
    Orders,   // orders only
    Receipts, // receipts only, as a positive total
};

struct Query
{
    Sums sums;
    bool secondBook;
    Bound bound;
};

// One statement for the whole balance: the opening balance and both sums come from the
// covering indexes of Account, Voucher and Tran in a single step. The opening balance is
// Null when the account has no row, and so is then the whole result.
QString buildStatement(const Query &q)
{
    QString opening = QStringLiteral("0");
    if (q.sums == Sums::Balance && !q.secondBook)
        opening = QStringLiteral("(SELECT CASE WHEN DC = 'D' THEN IFNULL(OpBal, 0) "
                                 "ELSE -IFNULL(OpBal, 0) END FROM Account WHERE AccountID = ?1)");
    QString orders = QStringLiteral("0");
    if (q.sums != Sums::Receipts)
        orders = QStringLiteral("(SELECT TOTAL(TotalAmount) FROM Voucher WHERE AccountID = ?1 "
                                "AND TransactionType IN (%1)%2)")
                     .arg(q.secondBook ? SecondOrders : StandardOrders, condition(q.bound));
    QString receipts = QStringLiteral("0");
    if (q.sums != Sums::Orders)
        receipts = QStringLiteral("(SELECT TOTAL(Amount) FROM Tran WHERE AccountID = ?1 "
                                  "AND TranType IN (%1)%2)")
                       .arg(q.secondBook ? SecondReceipts : StandardReceipts, condition(q.bound));
    if (q.sums == Sums::Receipts)
        return QStringLiteral("SELECT %1").arg(receipts);
    return QStringLiteral("SELECT %1 + %2 - %3").arg(opening, orders, receipts);
}

// Balances are asked for in loops over every customer: each statement text is built once.
const QString &statement(const Query &q)
{
    static QHash<int, QString> built;
    const int key = int(q.sums) * 100 + int(q.secondBook) * 10 + int(q.bound);
    auto it = built.find(key);
    if (it == built.end())
        it = built.insert(key, buildStatement(q));
    return *it;
}

double run(db::Database &database, const Query &q, const db::Params &params)
{
    const QVariant result = database.scalar(statement(q), params);
    if (result.isNull())
        throw db::noCurrentRecord(QStringLiteral("The customer's account was not found."));
    return paisa(db::variantNumber(result));
}

} // namespace

CustomerBalances::CustomerBalances(db::Database &database) : m_db(database) {}

double CustomerBalances::balance(qint64 accountId) const
{
    return asOn(accountId, QDate(), false);
}

double CustomerBalances::asOn(qint64 accountId, const QDate &date, bool secondBook) const
{
    if (isNoDate(date))
        return run(m_db, {Sums::Balance, secondBook, Bound::None}, {accountId});
    return run(m_db, {Sums::Balance, secondBook, Bound::Before}, {accountId, dayAfter(date)});
}

double CustomerBalances::before(qint64 accountId, const QDate &date, bool secondBook) const
{
    // "Combined Receipt" counts here as in every other balance, so that the opening of a
    // period plus its movements is always its closing balance.
    return run(m_db, {Sums::Balance, secondBook, Bound::Before}, {accountId, dayOf(date)});
}

double CustomerBalances::beforeVoucher(qint64 accountId, qint64 voucherId) const
{
    return run(m_db, {Sums::Balance, false, Bound::BeforeVoucher}, {accountId, voucherId});
}

double CustomerBalances::ordersBetween(qint64 accountId, const QDate &from, const QDate &to,
                                       bool secondBook) const
{
    return run(m_db, {Sums::Orders, secondBook, Bound::Between},
               {accountId, dayOf(from), dayAfter(to)});
}

double CustomerBalances::receiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                         bool secondBook) const
{
    return run(m_db, {Sums::Receipts, secondBook, Bound::Between},
               {accountId, dayOf(from), dayAfter(to)});
}

double CustomerBalances::orderBalanceDue(qint64 voucherId) const
{
    const db::Recordset rs =
        m_db.query(QStringLiteral("SELECT (SELECT TotalAmount FROM Voucher WHERE VoucherID = ?1 "
                                  "AND TransactionType = 'Order Form'), "
                                  "(SELECT TOTAL(BillSundryAmount) FROM Voucher WHERE ItemID = ?1 "
                                  "AND TransactionType = 'Quick Bill'), "
                                  // money taken on delivery (received and discount)
                                  "(SELECT TOTAL(Amount) FROM Tran WHERE ON2 = ?1 "
                                  "AND TranType = 'Receipt'), "
                                  // receipts adjusted against the order's bill
                                  "(SELECT TOTAL(RefAmount) FROM Ref WHERE RefID = ?1 "
                                  "AND DC = 'C')"),
                   {voucherId});
    return paisa(db::variantNumber(rs.value(0)) - db::variantNumber(rs.value(1)) -
                 db::variantNumber(rs.value(2)) - db::variantNumber(rs.value(3)));
}

namespace {
double refBalance(db::Database &database, const QString &table, qint64 refId)
{
    const QVariant sum = database.scalar(
        QStringLiteral("SELECT TOTAL(CASE DC WHEN 'D' THEN RefAmount WHEN 'C' THEN -RefAmount "
                       "ELSE 0 END) FROM %1 WHERE RefID = ?")
            .arg(table),
        {refId});
    return paisa(db::variantNumber(sum));
}
} // namespace

double CustomerBalances::billRefBalance(qint64 refId) const
{
    return refBalance(m_db, QStringLiteral("Ref"), refId);
}

double CustomerBalances::billRef1Balance(qint64 refId) const
{
    return refBalance(m_db, QStringLiteral("Ref1"), refId);
}

} // namespace data
