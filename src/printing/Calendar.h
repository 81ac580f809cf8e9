#pragma once

// Day and weekday arithmetic of the month calendar, on day, month and year numbers alone.
namespace printing {

// 28 to 31; February has 29 days in years divisible by 4 and not by 100, or by 400.
int DaysInMonth(int month, int year);
// The weekday of the 1st of the month, 1 = Sunday to 7 = Saturday.
int FirstWeekdayOf(int month, int year);
// The grid cell (0 to 41, seven to a row, Sunday first) of a day of the month.
inline int CellOfDay(int day, int firstWeekday)
{
    return firstWeekday - 2 + day;
}

} // namespace printing
