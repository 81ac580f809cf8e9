#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// How the programs read what a clerk types or pastes into a number or date box: one rule for
// every box of both programs, whatever the box shows at the time.
namespace platform {

// A number as an amount or quantity box takes it: blanks and line breaks around it are
// trimmed; then ASCII digits with at most one point (".5" and "5." included), a leading minus
// only when `minusAllowed`, and commas only between the whole number's groups, in threes
// ("1,000", "12,345.50") or in the Indian way ("1,00,000"). The number's plain text
// ("1000", "100000", "12345.50", "-5"), empty for an empty text; nothing for any other text
// ("NaN", "inf", "1e5", "1.2.3", "1,0", digits of another script).
std::optional<QString> plainNumberText(QStringView text, bool minusAllowed);

// A whole date typed: day, month and year with any of '-', '/', '.' or ',' between them
// ("31-01-2024", "5/3/2024", "5.3.24"), or digits alone ("31012024", "310124"). A year of two
// digits is one of this century. Blanks around are trimmed. Nothing when the text is not
// such a date or names none (31-02-2024); with `fourDigitYearsOnly`, a two-digit year is not
// yet a whole date (the clerk may still be typing the year).
std::optional<QDate> wholeTypedDate(QStringView text, bool fourDigitYearsOnly = false);

} // namespace platform
