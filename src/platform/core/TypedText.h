#pragma once

#include "platform/core/Refusal.h"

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
// such a date or names none (31-02-2024, a year outside 1900 to 2099); with `fourDigitYearsOnly`, a
// two-digit year is not yet a whole date (the clerk may still be typing the year).
std::optional<QDate> wholeTypedDate(QStringView text, bool fourDigitYearsOnly = false);
// Whether the text has the shape of a whole date typed (as wholeTypedDate reads it), whether a
// calendar holds it or not: "31-04-2024" and "29-02-2023" have it, and name no date.
bool isWholeDateTyped(QStringView text, bool fourDigitYearsOnly = false);

// What a clerk types into a date box that shows its day, month and year in that order, read
// from the part the typing starts in (from the day when it holds more separators than parts
// are left: a whole date typed). A day or month set off by a separator ("15-13", "32-") is
// the digits that stand there, whatever their value. Digits typed without a separator fill
// the parts in order: a part ends once no further digit could make it longer (a day at "4" to
// "9" or at two digits, a month at "2" to "9" or at two, a year at four), and a digit that
// would make a day past 31 or a month past 12 begins the next part ("3101", "35"). A separator
// ends the part under way; after a part that ended by itself it stands for that end and goes
// no further. A part left empty between separators (or before the first), or a separator in
// the year, names no date.
enum class DatePart { Day = 0, Month = 1, Year = 2 };
struct TypedDateParts
{
    QString day, month, year; // the digits typed into each part; empty: not typed
    int next = 0;             // the part the next digit goes into, 3 once the year has four
    bool noDate = false;      // an empty part between separators, or one after the year
};
TypedDateParts typedDateParts(QStringView typed, DatePart first = DatePart::Day);
// Whether the typing has made a whole date and ends there: from the day, once the year has
// four digits; from another part, once the text typed is a whole date with its four.
bool endsDateTyping(QStringView typed, DatePart first = DatePart::Day);
// The date a box showing `shown` takes from what was typed into it: the date shown when no
// digit was typed; a whole date typed as typed (a two-digit year of this century); otherwise
// the parts typed over the rest of the date shown (the day and month typed, the year shown
// unless two or four digits of it were typed). Nothing when what was typed names no date (a
// part left empty, a year of one or three digits) or no calendar holds that date ("31-04",
// "29-02" over 2023, "31" over April, "15-13-2024", a year outside 1900 to 2099): the box
// refuses it (notADate).
std::optional<QDate> dateTypedOver(QStringView typed, DatePart first, const QDate &shown);
// The refusal of a date no calendar holds, naming it as typed: "31-04-2024 is not a date."
Refusal notADate(const QString &typed);

} // namespace platform
