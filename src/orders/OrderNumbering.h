#pragma once

#include <QString>

namespace db {
class Database;
}

// Order numbers, counted per book ("Order Form", "My Order") and series. A number is free
// text: an optional prefix of non-digits and a number (125, A125, ORD-125).
namespace orders {

// The number after the latest order (the one created last) of the book and series: its
// prefix kept, its number plus 1 without leading zeros; "1" for the first order. Throws
// DbError when the latest order has no garment line (3021), a Null number (94), or a number
// whose rest after the prefix is not a number (13: "ABC", "ORD12B").
QString nextOrderNo(db::Database &db, const QString &transactionType, qint64 seriesId);

// Whether a saved order of the book and series other than `exceptVoucherId` has this
// number, letter case aside.
bool orderNumberExists(db::Database &db, const QString &transactionType, qint64 seriesId,
                       const QString &vchNo, qint64 exceptVoucherId = 0);

} // namespace orders
