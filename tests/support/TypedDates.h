#pragma once

#include <QDate>

// Dates a box may show when a clerk types over it (February of a leap year and of another,
// its last day, months of 30 and 31 days, a year's first and last month), and whole dates
// typed with each separator and as digits alone, each taken as typed whatever the box shows.
namespace test {

inline const QDate ShownDates[] = {QDate(2019, 4, 1),  QDate(2024, 2, 10), QDate(2023, 2, 10),
                                   QDate(2024, 2, 29), QDate(2025, 4, 15), QDate(2024, 11, 30),
                                   QDate(2025, 1, 31), QDate(2023, 12, 31)};

struct WholeTypedDate
{
    const char *typed;
    QDate date;
};

inline const WholeTypedDate WholeTypedDates[] = {
    {"01-04-2026", QDate(2026, 4, 1)},  {"01042026", QDate(2026, 4, 1)},
    {"1-4-2026", QDate(2026, 4, 1)},    {"15/4/2025", QDate(2025, 4, 15)},
    {"3.12.2024", QDate(2024, 12, 3)},  {"30-03-2027", QDate(2027, 3, 30)},
    {"31-03-2027", QDate(2027, 3, 31)}, {"31032027", QDate(2027, 3, 31)},
    {"29-02-2024", QDate(2024, 2, 29)}, {"31/12/2024", QDate(2024, 12, 31)},
    {"31102020", QDate(2020, 10, 31)},  {"31-01-2024", QDate(2024, 1, 31)},
    {"30-01-2024", QDate(2024, 1, 30)}, {"31-12-2023", QDate(2023, 12, 31)},
    {"30-03-2024", QDate(2024, 3, 30)}, {"30012024", QDate(2024, 1, 30)},
    {"28,02,2023", QDate(2023, 2, 28)}, {"31-5-2024", QDate(2024, 5, 31)},
    {"30-4-2025", QDate(2025, 4, 30)},  {"31-05-24", QDate(2024, 5, 31)},
    {"310524", QDate(2024, 5, 31)}};

// What a clerk types into a date box over the month it shows (February of a leap year and of
// another, April's 30 days): a day and month without a year keep the day and month typed and
// the year shown; a whole date typed is the date typed, also straight after another; what names
// no date or a date no calendar holds is refused (an invalid date) and the box keeps the date
// it showed ("\b" is a Backspace).
struct DateTypedOver
{
    const char *typed;
    QDate shown;
    QDate date; // invalid: refused with "<typed> is not a date."
};

inline const DateTypedOver DatesTypedOverMonths[] = {
    {"31-01", QDate(2024, 2, 10), QDate(2024, 1, 31)},
    {"30-01", QDate(2024, 2, 10), QDate(2024, 1, 30)},
    {"31-12", QDate(2023, 2, 10), QDate(2023, 12, 31)},
    {"3101", QDate(2024, 2, 10), QDate(2024, 1, 31)},
    {"31-01", QDate(2024, 4, 10), QDate(2024, 1, 31)},
    {"31-01-2024", QDate(2024, 2, 10), QDate(2024, 1, 31)},
    {"30012024", QDate(2024, 2, 10), QDate(2024, 1, 30)},
    {"30/4/2024", QDate(2024, 2, 10), QDate(2024, 4, 30)},
    {"31-01-202431-01-2024", QDate(2024, 2, 10), QDate(2024, 1, 31)},
    {"29-02", QDate(2024, 4, 10), QDate(2024, 2, 29)},
    {"29-02", QDate(2023, 2, 10), QDate()},
    {"31-04", QDate(2024, 2, 10), QDate()},
    {"31-04", QDate(2024, 4, 10), QDate()},
    {"31-04-2024", QDate(2024, 2, 10), QDate()},
    {"31-04-2024", QDate(2024, 4, 10), QDate()},
    {"29-02-2023", QDate(2023, 2, 10), QDate()},
    // Each part is what stands between separators: a month of 13 or a day of 32 is no date,
    // nor is an empty part or a year begun and not finished.
    {"15-13-2024", QDate(2024, 2, 10), QDate()},
    {"32-01-2024", QDate(2024, 2, 10), QDate()},
    {"15--2024", QDate(2024, 2, 10), QDate()},
    {"15-03-202", QDate(2024, 2, 10), QDate()},
    // Backspace after a whole date takes back the last character the box shows.
    {"31-01-2025\b\b\b\b2024", QDate(2024, 2, 10), QDate(2024, 1, 31)},
};

} // namespace test
