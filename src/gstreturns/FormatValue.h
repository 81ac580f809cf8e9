#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace gstreturns {

// Turns a value into text by one of the returns' pictures: "yyyy,mm,dd", "dd-MM-yyyy",
// "dd/MM/yyyy", "dd-Mmm-yyyy", "MMyyyy" for dates; "0.00" and "#,##0.00" for numbers
// (halves away from zero); the empty picture for the plain text. Null gives the empty
// text; a text that is no number (or no date, under a date picture) comes back unchanged.
QString FormatValue(const QVariant &value, const QString &picture);

// The day-month-year text of the windows: "dd-MM-yyyy".
QString DateText(const QDate &date);

} // namespace gstreturns
