#pragma once

#include "data/Balances.h"
#include "data/Money.h"
#include "reports/Books.h"

#include <QDate>

// The customer balances of the reports, as Money and by book: the one definition of a
// balance is data::CustomerBalances; a view of both books adds its two books. Errors reach
// the caller as DbError (an account without a row throws 3021 in the standard book).
namespace reports {

class AccountBalances
{
public:
    explicit AccountBalances(db::Database &database);

    // Documents dated on or before the day.
    data::Money asOn(qint64 accountId, const QDate &date, Book book) const;
    // Documents dated before the day: the opening balance of a period.
    data::Money before(qint64 accountId, const QDate &date, Book book) const;
    // The movements of a period, both days included.
    data::Money ordersBetween(qint64 accountId, const QDate &from, const QDate &to,
                              Book book) const;
    data::Money receiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                Book book) const;

private:
    template <typename Sum> data::Money byBook(Book book, Sum sum) const;
    data::CustomerBalances m_balances;
};

} // namespace reports
