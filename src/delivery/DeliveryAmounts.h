#pragma once

#include "data/Money.h"

#include <QString>

// The rounding and formats of the delivery's amounts and quantities, on the shared money
// module.
namespace delivery {

// "0.00" of the amount rounded to the paisa, an exact half to the even neighbour (1.125
// gives 1.12, 1.135 gives 1.14).
QString formatAmount(const data::Money &amount);
// A balance as the delivery frame shows it: the absolute value as "0.00", then " Dr." for
// 0 or more, " Cr." below 0.
QString formatBalance(const data::Money &amount);
// The shortest general form of a number: 3, 1.5, 12.25 (no trailing zeros).
QString generalNumber(const data::Money &value);
// `part` of `whole` pieces as a share of `amount`, rounded to the paisa.
data::Money shareOf(const data::Money &amount, const data::Money &part, const data::Money &whole);

} // namespace delivery
