#include "orders/OrderTotals.h"

#include "orders/OrderLines.h"

namespace orders {

using data::Money;

LineAmounts lineAmounts(const Money &basicAmount, const Money &discountRate)
{
    const Money discount = (basicAmount * discountRate / Money(100)).rounded();
    return {discount, basicAmount - discount};
}

OrderFoot orderTotals(const QList<QStringList> &lines, const Money &discountPercent,
                      const Money &typedDiscount, const Money &taxAmount, const Money &received)
{
    OrderFoot foot;
    for (const QStringList &line : lines) {
        const Money qty = Money::fromText(line.value(GQty));
        foot.totalQty += qty;
        foot.total1 += Money::fromText(line.value(GSubtotal));
        foot.totalBasic += Money::fromText(line.value(GBasicAmount));
        foot.totalDiscount += Money::fromText(line.value(GDiscountAmt));
        foot.totalTags += qty * Money::fromText(line.value(GNoOfTags));
    }
    foot.discount = discountPercent.isZero()
                        ? typedDiscount
                        : (foot.total1 * discountPercent / Money(100)).rounded();
    foot.netAmount = foot.total1 - foot.discount + taxAmount;
    foot.balance = foot.netAmount - received;
    return foot;
}

Money PaymentSplit::received() const
{
    return Money::fromText(cash) + Money::fromText(card) + Money::fromText(wallet) +
           Money::fromText(cheque);
}

bool PaymentSplit::locksReceived() const
{
    return !cash.isEmpty() || !card.isEmpty() || !wallet.isEmpty() || !cheque.isEmpty();
}

} // namespace orders
