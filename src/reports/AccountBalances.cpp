#include "reports/AccountBalances.h"

namespace reports {

AccountBalances::AccountBalances(db::Database &database) : m_balances(database) {}

template <typename Sum> data::Money AccountBalances::byBook(Book book, Sum sum) const
{
    // The balances come rounded to the paisa; read back at that precision they are exact.
    const auto money = [](double amount) { return data::Money::fromDouble(amount).rounded(); };
    switch (book) {
    case Book::Second:
        return money(sum(true));
    case Book::Both:
        return money(sum(false)) + money(sum(true));
    default:
        return money(sum(false));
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
