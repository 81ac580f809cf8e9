#pragma once

#include "data/TextHelpers.h"
#include "platform/db/Database.h"

#include <QString>

// The pieces of the reports' statements that take the user's input as bound values.
namespace reports {

// "?, ?, ..." for binding a list of `count` values.
inline QString marks(qsizetype count)
{
    QString out;
    for (qsizetype i = 0; i < count; ++i)
        out += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return out;
}

// The condition that `column` (a name of our own, as it stands in the statement) begins
// with the typed text, its value bound into `params`; "*" and "?" are the shop's
// wildcards. A Null never matches, not even an empty text, which matches every other value.
inline QString startsWith(const QString &column, const QString &typed, db::Params &params)
{
    if (typed.isEmpty())
        return column + QStringLiteral(" IS NOT NULL");
    params << data::startsWithPattern(typed);
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

} // namespace reports
