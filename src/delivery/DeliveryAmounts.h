#pragma once

#include <QString>

// The rounding and formats of the delivery's amounts, on the shared money module: the
// amounts are stored as REAL, so these take them in and out as doubles.
namespace delivery {

// Rounded to the paisa, an exact half to the even neighbour, judged on the decimal value
// (so 1.125 gives 1.12 and 1.135 gives 1.14, whatever the binary double holds).
double roundPaisa(double amount);
// "0.00" of the amount rounded as above.
QString formatAmount(double amount);
// A balance as the delivery frame shows it: the absolute value as "0.00", then " Dr." for
// 0 or more, " Cr." below 0.
QString formatBalance(double amount);
// The shortest general form of a number: 3, 1.5, 12.25 (no trailing zeros).
QString generalNumber(double value);
// `part` of `whole` pieces as a share of `amount`, rounded to the paisa.
double shareOf(double amount, double part, double whole);

} // namespace delivery
