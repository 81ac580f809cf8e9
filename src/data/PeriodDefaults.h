#pragma once

#include <QDate>

class QDateEdit;

namespace db {
class Database;
}

// The starting dates of the date pickers, and the check of a period.
namespace data {

// The working day: today while today lies within the company's financial year (both days
// included), otherwise the date of the latest document of any type, or today when there
// is none. A year without a row or with a missing bound counts as not holding today.
// GUI-free; errors reach the caller as DbError.
QDate workingDay(db::Database &database, const QDate &today);
// The date of the company's first document of any type (the financial year does not bound
// it), or today when there is none.
QDate firstDocumentDate(db::Database &database, const QDate &today);

// A period whose From date is after its To date is refused (platform::Refusal, "The From date
// is after the To date."): every report of a period checks it before it reads anything, so no
// reversed period gives figures that contradict each other.
void checkPeriod(const QDate &from, const QDate &to);

#ifndef LORVANE_CORE
// For the windows: give the picker the display "dd-MM-yyyy" and return the working day
// (DefaultToDate) or the first document's date (DefaultFromDate) on the company database;
// the caller sets the picker's date. After an error they show the error box, leave the
// picker with the short date display and return an invalid date. The picker may be null.
QDate DefaultToDate(QDateEdit *picker);
QDate DefaultFromDate(QDateEdit *picker);
#endif

} // namespace data
