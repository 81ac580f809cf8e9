#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>

#include <cmath>

// How the reports write their figures.
namespace reports {

// The length of an amount's text, told from its digits without making it: its "0.00" text
// (`fixed`) or its plain text (up to six decimals counted; one longer is made). For a long
// list's column widths, which measure only the texts found longest.
inline qsizetype amountTextLength(const data::Money &amount, bool fixed)
{
    const double value = amount.toDouble();
    double whole = std::fabs(value);
    qsizetype digits = 1;
    for (; whole >= 10 && digits < 20; whole /= 10)
        ++digits;
    qsizetype decimals = fixed ? 2 : 0;
    if (!fixed) {
        double scaled = std::fabs(value);
        while (decimals <= 6 && std::fabs(scaled - std::round(scaled)) > 1e-9 * (1 + scaled)) {
            scaled *= 10;
            ++decimals;
        }
        if (decimals > 6)
            return amount.toText().size();
    }
    return digits + (decimals > 0 ? decimals + 1 : 0) + (value < 0 ? 1 : 0);
}

// The length of dayText(date).
inline qsizetype dayTextLength(const QDate &date)
{
    return date.isValid() ? 10 : 0;
}

// "dd-MM-yyyy"; an invalid date gives an empty text.
inline QString dayText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// A balance as the reports show it: its absolute value rounded to the paisa (halves to the
// even neighbour), "0.00" or with `grouped` "#,##0.00", then " Dr." when it is 0 or more
// (owed to the shop) and " Cr." below 0: "1234.50 Cr.".
inline QString balanceText(const data::Money &balance, bool grouped = false)
{
    const data::Money shown = balance.abs().rounded();
    return (grouped ? shown.toGrouped() : shown.toFixed()) +
           (balance.isNegative() ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

} // namespace reports
