/*
 * Answers every balance and movement question by running one data::CustomerBalances query per
 * book, with a flag that is true for the second book. The public methods wrap their query in a
 * lambda and leave it to byBook to choose the flag and add up the results.
 */
#include "reports/AccountBalances.h"

namespace reports {

AccountBalances::AccountBalances(db::Database &database) : m_balances(database) {}

template <typename Sum> data::Money AccountBalances::byBook(Book book, Sum sum) const
{
    // Both runs the query twice: 100.00 in the standard book and -30.00 in the second give 70.00.
    switch (book) {
    case Book::Second:
        return sum(true);
    case Book::Both:
        return sum(false) + sum(true);
    default:
        return sum(false);
    }
}

data::Money AccountBalances::asOn(qint64 accountId, const QDate &date, Book book) const
{
    return byBook(book, [&](bool second) { return m_balances.asOn(accountId, date, second); });
}

data::Money AccountBalances::before(qint64 accountId, const QDate &date, Book book) const
{
    return byBook(book, [&](bool second) { return m_balances.before(accountId, date, second); });
}

data::Money AccountBalances::ordersBetween(qint64 accountId, const QDate &from, const QDate &to,
                                           Book book) const
{
    return byBook(
        book, [&](bool second) { return m_balances.ordersBetween(accountId, from, to, second); });
}

data::Money AccountBalances::receiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                             Book book) const
{
    return byBook(
        book, [&](bool second) { return m_balances.receiptsBetween(accountId, from, to, second); });
}

} // namespace reports
