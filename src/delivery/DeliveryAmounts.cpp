#include "delivery/DeliveryAmounts.h"

#include <cmath>

namespace delivery {

double roundPaisa(double amount)
{
    // The stored amounts carry at most a few decimals: read the value to the millionth of
    // a paisa first, so binary noise (2.675 held as 2.67499999...) does not decide a half.
    const double scaled = std::round(amount * 100.0 * 1e6) / 1e6;
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction > 0.5)
        whole += 1;
    else if (fraction == 0.5 && std::fmod(whole, 2.0) != 0)
        whole += 1;
    return whole / 100.0 + 0.0; // + 0.0 turns -0 into 0
}

QString formatAmount(double amount)
{
    return QString::number(roundPaisa(amount), 'f', 2);
}

QString formatBalance(double amount)
{
    return formatAmount(std::fabs(amount)) +
           (amount >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QString generalNumber(double value)
{
    return QString::number(value, 'g', 15);
}

double shareOf(double amount, double part, double whole)
{
    if (whole <= 0)
        return 0;
    return roundPaisa(amount * part / whole);
}

} // namespace delivery
