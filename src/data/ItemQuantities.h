#pragma once

#include <QDate>

#include <optional>

namespace db {
class Database;
}

// Garment pieces of one item over the order lines (Transaction): the pieces still to be
// delivered (Qty - ON15 of the lines not fully delivered) and the pieces delivered (ON15).
// Every period bound applies to the order's date, and ON15 is always its present value:
// the pieces pending before a day are those of the orders booked before that day that are
// still undelivered now.
//
// The book: 1 the standard book ("Order Form"), 2 the second book ("My Order"), 3 both;
// any other value the standard book.
namespace data {

// The queries themselves, GUI-free; errors reach the caller as DbError.
class ItemQuantities
{
public:
    explicit ItemQuantities(db::Database &database);

    double pendingBefore(qint64 itemId, const QDate &date, int book) const;
    double pendingUpTo(qint64 itemId, const QDate &date, int book) const;
    // Both days included.
    double pendingBetween(qint64 itemId, const QDate &from, const QDate &to, int book) const;
    double deliveredBetween(qint64 itemId, const QDate &from, const QDate &to, int book) const;

private:
    db::Database &m_db;
};

#ifndef LORVANE_CORE
// The shared operations of the day summary, on the company database; after an error they
// show the error box and return nothing.
std::optional<double> ItemPendingQtyBefore(qint64 itemId, const QDate &date, int book);
std::optional<double> ItemPendingQtyUpTo(qint64 itemId, const QDate &date, int book);
std::optional<double> ItemPendingQtyBetween(qint64 itemId, const QDate &from, const QDate &to,
                                            int book);
std::optional<double> ItemDeliveredQtyBetween(qint64 itemId, const QDate &from, const QDate &to,
                                              int book);
#endif

} // namespace data
