#include "delivery/DeliveryAmounts.h"

#include "data/Money.h"

using data::Money;

namespace delivery {

double roundPaisa(double amount)
{
    return Money::fromDouble(amount).rounded(2).toDouble() + 0.0; // + 0.0 turns -0 into 0
}

QString formatAmount(double amount)
{
    // Rounded to the paisa (halves to even) before it is written.
    return Money::fromDouble(amount).rounded(2).toFixed();
}

QString formatBalance(double amount)
{
    const Money m = Money::fromDouble(amount).rounded(2);
    return m.abs().toFixed() + (m.isNegative() ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

QString generalNumber(double value)
{
    return Money::fromDouble(value).toText();
}

double shareOf(double amount, double part, double whole)
{
    if (whole <= 0)
        return 0;
    return (Money::fromDouble(amount) * Money::fromDouble(part) / Money::fromDouble(whole))
        .rounded(2)
        .toDouble();
}

} // namespace delivery
