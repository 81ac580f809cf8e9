#pragma once

#include <QDate>

namespace data {

// 30 Dec 1899 is the date an unreadable typed date gives: like an empty date it means
// "no date", and a document without one counts on that day.
inline const QDate EmptyDate(1899, 12, 30);

inline QDate dayOf(const QDate &date)
{
    return date.isValid() ? date : EmptyDate;
}

// Dates are stored as ISO text, some with a time of day: "on or before a day" is "before
// the next day", so a document counts on its own day whatever its time.
inline QDate dayAfter(const QDate &date)
{
    return dayOf(date).addDays(1);
}

} // namespace data
