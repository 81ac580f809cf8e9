#pragma once

#include <QString>

namespace printing {

// An amount in capital words, grouped the Indian way and closed by "ONLY", for the
// amount-in-words lines of bills and receipts: "ONE THOUSAND TWO HUNDRED AND FIFTY ONLY",
// "PAISE: FIFTY ONLY", "ONE HUNDRED TWENTY FIVE AND PAISE: FIFTY ONLY". The amount is the
// text of a number ("1250", "125.5", "1250.00"), rounded to paise with halves to the even
// digit; an empty text, "." and zero give the empty text, a negative amount starts with
// "MINUS ". The words never hold an apostrophe. A text that is not a number throws
// DbError 13 (type mismatch).
QString AmountInWords(const QString &amount);

} // namespace printing
