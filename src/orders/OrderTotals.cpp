/*
 * Pure arithmetic on Money values with no state between calls. orderTotals adds up the subtotals
 * that lineAmounts has already reduced by each line's own discount, so the bill discount comes on
 * top of those.
 */
#include "orders/OrderTotals.h"

namespace orders {

using data::Money;

LineAmounts lineAmounts(const Money &basicAmount, const Money &discountRate)
{
    const Money discount = (basicAmount * discountRate / Money(100)).rounded();
    return {discount, basicAmount - discount};
}

OrderFoot orderTotals(const QList<GarmentLine> &lines, const Money &discountPercent,
                      const Money &typedDiscount, const Money &taxAmount, const Money &received)
{
    OrderFoot foot;
    for (const GarmentLine &line : lines) {
        foot.totalQty += line.qty;
        foot.total1 += line.subtotal;
        foot.totalBasic += line.basicAmount;
        foot.totalDiscount += line.discountAmt;
        foot.totalTags += line.qty * line.noOfTags;
    }
    foot.tax = taxAmount;
    foot.discount = discountPercent.isZero()
                        ? typedDiscount
                        : (foot.total1 * discountPercent / Money(100)).rounded();
    // With total1 200, a 10 percent bill discount and tax 18, the net is 198; 50 received leaves
    // 148. Receiving more than the net makes the balance negative.
    foot.netAmount = foot.total1 - foot.discount + taxAmount;
    foot.balance = foot.netAmount - received;
    return foot;
}

Money PaymentSplit::received() const
{
    // each amount as its box keeps it, to the paisa
    Money sum;
    for (const QString *amount : {&cash, &card, &wallet, &cheque})
        sum += Money::fromText(*amount).roundedAway(2);
    return sum;
}

bool PaymentSplit::locksReceived() const
{
    // The text is tested, not the amount, so a typed "0" locks the box too.
    return !cash.isEmpty() || !card.isEmpty() || !wallet.isEmpty() || !cheque.isEmpty();
}

} // namespace orders
