#pragma once

#include "data/Money.h"
#include "orders/OrderRecord.h"

#include <QList>
#include <QStringList>

// The arithmetic at the foot of the order: a garment line's discount, the order's totals
// with the bill discount, and the amount received split over the means of payment.
namespace orders {

// A garment line's discount and its amount after the discount, from its amount and
// discount percentage: the discount is rounded to the paisa (halves to even).
struct LineAmounts
{
    data::Money discountAmt;
    data::Money subtotal;
};
LineAmounts lineAmounts(const data::Money &basicAmount, const data::Money &discountRate);

// The order's foot, summed from the garment lines.
struct OrderFoot
{
    data::Money totalQty;
    data::Money totalTags;     // pieces x tags per piece
    data::Money total1;        // the lines' amounts after their discounts
    data::Money totalBasic;    // the lines' amounts, for the bill
    data::Money totalDiscount; // the lines' discounts, for the bill
    data::Money discount;      // the bill discount
    data::Money tax;           // the tax on the bill
    data::Money netAmount;     // total1 - discount + tax
    data::Money balance;       // netAmount - received
};

// With a bill discount percentage other than 0 the discount is total x percentage / 100,
// rounded to the paisa; with 0 the discount typed stands. The tax amount is the order's
// separate tax (Voucher.ON2 of an opened order).
OrderFoot orderTotals(const QList<GarmentLine> &lines, const data::Money &discountPercent,
                      const data::Money &typedDiscount, const data::Money &taxAmount,
                      const data::Money &received);

// The amount received split over cash, card, e-wallet and cheque, as typed.
struct PaymentSplit
{
    QString cash;
    QString card;
    QString wallet;
    QString cheque;

    data::Money received() const;
    // While any of the four holds text the received amount is their sum and is not typed.
    bool locksReceived() const;
};

} // namespace orders
