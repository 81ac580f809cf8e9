#pragma once

// What the section queries of the returns share inside the library.

#include "gstreturns/Amounts.h"
#include "gstreturns/SectionGrid.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

namespace gstreturns {

// Dates are bound as days; the upper bound is the next day, so a line stored with a time
// of day on the last day still counts.
inline db::Params periodParams(const Period &period)
{
    return {period.from, period.to.addDays(1)};
}

// A sum over no lines comes back empty; the returns show it as 0.
inline QString orZero(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : plainText(v);
}

// Transaction types and regions as the documents store them.
namespace stored {
inline const QString Sale = QStringLiteral("Sale");
inline const QString Purchase = QStringLiteral("Purchase");
inline const QString Central = QStringLiteral("Central");
} // namespace stored

} // namespace gstreturns
