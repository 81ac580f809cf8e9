/*
 * Gives month lengths by the Gregorian leap-year rule and starting weekdays from Qt's dates.
 */
#include "printing/Calendar.h"

#include <QDate>

namespace printing {

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default:
        return 31;
    }
}

int FirstWeekdayOf(int month, int year)
{
    // Sunday gives 7 % 7 + 1 = 1.
    return QDate(year, month, 1).dayOfWeek() % 7 + 1; // Qt counts Monday 1 to Sunday 7
}

} // namespace printing
