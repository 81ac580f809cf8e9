#pragma once

#include "platform/core/Refusal.h"

#include <QString>

#include <optional>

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

// nextOrderNo, or nothing when the latest number gives no counter (the errors above): the
// clerk types the number then.
std::optional<QString> proposedOrderNo(db::Database &db, const QString &transactionType,
                                       qint64 seriesId);

// Whether a saved order of the book and series other than `exceptVoucherId` has this
// number, letter case aside.
bool orderNumberExists(db::Database &db, const QString &transactionType, qint64 seriesId,
                       const QString &vchNo, qint64 exceptVoucherId = 0);

// The refusal of a number another order holds, told apart so the form can take the clerk
// back to the number box.
class OrderNumberTaken : public platform::Refusal
{
public:
    OrderNumberTaken();
};

// The longest order number: its Code 39 picture (22 symbols with the start and stop marks, 13
// narrow units each) still prints readable in the narrowest picture box of the bills and labels.
inline constexpr int MaxOrderNoLength = 20;
// "Order No. can be at most 20 characters long: its barcode would not print whole.", told apart
// as OrderNumberTaken is.
class OrderNumberTooLong : public platform::Refusal
{
public:
    OrderNumberTooLong();
};

struct OrderRecord;
// The number check when the number box is left and again inside the save: an order whose
// number is longer than MaxOrderNoLength is refused (OrderNumberTooLong), and one whose
// number another order of its book and series already has (letter case and blanks at the ends
// aside) is refused with "Order No. Already exists." (OrderNumberTaken: information box, no
// title). A stored order keeping its number in its series (however long an older program let
// it be), and an empty number, pass.
void checkOrderNumberIsFree(db::Database &db, const OrderRecord &order);

class OrderFormPolicy;
// Refuses an order saved without a number ("Order No. is Empty", see checkOrderNumber): in a
// form that always asks for one, and a new order of any form unless the orders' numbering is
// "Not Required".
void checkOrderNumberGiven(db::Database &db, const OrderFormPolicy &policy,
                           const OrderRecord &order);

// Refuses an update that would move a saved order to the other book: an order stays in the
// book it was saved in.
void checkOrderBookKept(db::Database &db, const OrderRecord &order);

} // namespace orders
