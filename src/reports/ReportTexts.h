#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>

// How the reports write their figures.
namespace reports {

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
