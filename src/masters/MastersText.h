#pragma once

#include <QDate>
#include <QString>

// Text rules of the master windows that need no window.
namespace masters {

// A stored number as plain decimal text: 9 as "9", 2.5 as "2.5", 12.5 as "12.5".
QString plainNumber(double value);
// A typed number: the number the text begins with, 0 when it begins with none.
double typedNumber(const QString &text);
// Item and job names on Enter: proper case, unless the name is typed all in capitals
// (or has no letters), which keeps it as typed.
QString masterNameOnEnter(const QString &name);
// A typed date of birth or anniversary: the date, or an invalid date when the text holds
// none. "5-3-1990" and "05/03/90" read day first.
QDate typedDate(const QString &text);
// The date as the boxes and lists show it, "dd-MM-yyyy"; empty for an invalid date.
QString shownDate(const QDate &date);
// Key filter of the date boxes: digits, "-", ".", "/", Backspace, Enter and Escape.
int KeyPressDate(int key);

} // namespace masters
