#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Database;
}

// Date services of the period windows: the date boxes' key filter, the default period
// from the company's vouchers and financial year, and the reading of typed dates.
namespace gstreturns {

// The key to keep, or 0 to drop it: "," "-" "." "/" the digits and Backspace pass.
int DateKeyFilter(int key);

// The financial year's first and last day; invalid dates when the row or a bound is missing.
struct FinancialYear
{
    QDate start, end;
};
FinancialYear financialYear(db::Database &company);

// The latest entry date of any voucher, or the financial year's start when there is none.
// With `useToday`, today when it lies within the financial year. When neither gives a date
// (undated vouchers and no year row), today.
QDate LastVoucherDate(db::Database &company, bool useToday = false,
                      const QDate &today = QDate::currentDate());
// The earliest entry date of any voucher, else as LastVoucherDate.
QDate FirstVoucherDate(db::Database &company, const QDate &today = QDate::currentDate());

// Reads a day-month-year text ("05-04-2018", "5/4/18", "05-Apr-2018"; a month above 12 with
// a day up to 12 reads month first). No value when the text spells no calendar date.
std::optional<QDate> ParseTypedDate(const QString &text);

// Completes a partly typed date of a From or To box: missing day and month come from the
// box's default date, a missing or outside year from the financial year (January to March
// take the end's year, other months the start's). What names no date by the typed-date rule
// of every date box (platform::typedDateParts: a part left empty, a day past 31 or a month
// past 12, a year of one or three digits or outside 1900 to 2099) is no date. A whole date typed
// (platform::wholeTypedDate) is taken as typed. `boxText` is the text cut to 10 characters;
// `date` is empty when the parts make no calendar date, or the whole date typed names none
// ("29-02-2023" stays no date, whatever the financial year).
struct CompletedDate
{
    QString boxText;
    std::optional<QDate> date;
};
CompletedDate CompleteDate(const QString &typed, const QDate &defaultDate, int yearOfStart,
                           int yearOfEnd);

} // namespace gstreturns
