/*
 * Converts names, numbers and dates between typed, stored and shown text.
 */
#include "masters/MastersText.h"

#include "data/TextHelpers.h"

namespace masters {

QString plainNumber(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3".
    return QString::number(value, 'g', 15);
}

double typedNumber(const QString &text)
{
    return data::NumOrZero(text);
}

QString masterNameOnEnter(const QString &name)
{
    return name == name.toUpper() ? name : data::ProperCase(name);
}

QDate typedDate(const QString &text)
{
    bool mismatch = false;
    const QDate d = data::ParseTypedDateText(text.trimmed(), &mismatch);
    // A reported mismatch discards whatever date the parser returned.
    return mismatch ? QDate() : d;
}

QString shownDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

int KeyPressDate(int key)
{
    // Codes 8, 13 and 27 are the control keys; a rejected key becomes 0.
    const bool allowed = (key >= '0' && key <= '9') || key == '-' || key == '.' || key == '/' ||
                         key == 8 || key == 13 || key == 27;
    return allowed ? key : 0;
}

} // namespace masters
