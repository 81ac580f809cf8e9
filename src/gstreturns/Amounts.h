#pragma once

#include "data/Money.h"

#include <QString>
#include <QVariant>

// Amount arithmetic of the returns, through the shared Money module: a stored double is
// read as its decimal value, so 1.015 rounds as the decimal 1.015 and no binary noise
// reaches a cell or a total. Totals are kept as whole paise.
namespace gstreturns {

enum class Rounding { HalfEven, HalfAwayFromZero };

// The value rounded to whole paise.
qint64 toPaise(double value, Rounding rounding);
qint64 toPaise(const data::Money &amount, Rounding rounding);
// Paise as "1234.50", or with digit groups "1,234.50".
QString paiseText(qint64 paise, bool grouped = false);
// A number in its plain decimal form: no digit groups, no trailing zeros (1180, 59.5, -3).
QString plainNumber(double value);
// The plain text of a stored value: Null gives "", a number its plain form, text as stored.
QString plainText(const QVariant &value);
// True when the text reads as a number (digits with an optional sign and decimal point).
bool readsAsNumber(const QString &text, double *value = nullptr);

} // namespace gstreturns
