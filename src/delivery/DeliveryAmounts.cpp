#include "delivery/DeliveryAmounts.h"

using data::Money;

namespace delivery {

QString formatAmount(const Money &amount)
{
    // Rounded to the paisa (halves to even) before it is written.
    return amount.rounded(2).toFixed();
}

QString formatBalance(const Money &amount)
{
    const Money m = amount.rounded(2);
    return m.abs().toFixed() + (m.isNegative() ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

QString generalNumber(const Money &value)
{
    return value.toText();
}

Money shareOf(const Money &amount, const Money &part, const Money &whole)
{
    if (whole <= Money())
        return Money();
    return (amount * part / whole).rounded(2);
}

} // namespace delivery
