#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Text helpers of the entry windows; none touches a database.
namespace data {

// Key filters: each returns the key to keep, or 0 to drop it (a Qt key event's text
// character). They are typing aids only; values reach SQL as bound parameters anyway.
int KeyPressYesNo(int key);      // y Y n N and Backspace
int KeyPressNoQuotes(int key);   // drops ' # [ ]
int KeyPressDecimal(int key);    // digits, "." and Backspace
int KeyPressNumberList(int key); // digits , - . and Backspace
// Digits, Backspace and Ctrl+V: a whole number's box; what is pasted is checked at its save.
int KeyPressWholeNumber(int key);

// Lower-cases the text, then upper-cases its first letter and every letter after a blank;
// outer blanks are removed.
// A search text as a LIKE pattern (with ESCAPE '\\') for the values beginning with it: "*"
// and "?" are the wildcards the shop types, "%", "_" and "\\" stand for themselves.
QString startsWithPattern(const QString &typed);
// The part of a search text before its first wildcard.
QString literalPrefix(const QString &typed);
QString ProperCase(const QString &text);
// Removes ` ~ ! # & \ / ' [ ] (texts that go into messages and upload requests).
QString StripSpecials(const QString &text);
// Removes the 24 punctuation characters that cannot stand in a file name or message.
QString StripAllSpecials(const QString &text);
// Null gives 0; any other value is read from its leading number ("1,250.00" gives 1,
// "12 50" gives 1250, "abc" gives 0); "&H" and "&O" read hexadecimal and octal.
double NumOrZero(const QVariant &value);
// The same reading without the last step: a number too large for a double ("1e400") gives
// infinity instead of 0.
double LeadingNumber(const QVariant &value);
// Digits with at most one point, an optional sign and blanks around: "2", "1.5", " 3 ", "-1"
// (a box that must hold a number and nothing else).
bool isPlainNumber(QStringView text);
// "Jan".."Dec" (exact case) give 1..12; any other text comes back unchanged.
QVariant MonthNumber(const QString &text);
// The GST state code of an Indian state name (upper-cased first); empty when unknown.
QString StateCode(const QString &name);

// Reads a typed day-month-year ("5-3-2020", "05/03/20", "5.Mar.2020", "3/25/2020").
// Returns an invalid date when the text holds no valid date; `error` is set when a part is
// not a number (the caller shows the box).
QDate ParseTypedDateText(const QString &text, bool *conversionError = nullptr);

} // namespace data
