#include "gstreturns/Amounts.h"

#include "data/Money.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace gstreturns {

qint64 toPaise(double value, Rounding rounding)
{
    // Away from a half paisa the nearest paisa is the same under both rules and needs no
    // exact reading; at a half the decimal value decides.
    const double scaled = value * 100;
    if (std::fabs(scaled) < 1e13) {
        const double frac = scaled - std::floor(scaled);
        if (std::fabs(frac - 0.5) > 1e-6)
            return std::llround(scaled);
    }
    const data::Money m = data::Money::fromDouble(value);
    const data::Money r = rounding == Rounding::HalfEven ? m.rounded(2) : m.roundedAway(2);
    return std::llround((r * data::Money(100)).toDouble());
}

qint64 toPaise(const data::Money &amount, Rounding rounding)
{
    const data::Money r =
        rounding == Rounding::HalfEven ? amount.rounded(2) : amount.roundedAway(2);
    return std::llround((r * data::Money(100)).toDouble());
}

QString paiseText(qint64 paise, bool grouped)
{
    const data::Money m = data::Money::ratio(paise, 100);
    return grouped ? m.toGrouped() : m.toFixed();
}

QString plainNumber(double value)
{
    // Fifteen significant digits drop the binary noise of a stored amount (0.1 + 0.2 is 0.3);
    // very large or small values go through the exact reading.
    const QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('e')))
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    return data::Money::fromDouble(value).toText();
}

QString plainText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return db::variantText(value);
    }
}

bool readsAsNumber(const QString &text, double *value)
{
    // Digits with an optional sign and one decimal point, and at least one digit.
    int i = 0;
    const int n = int(text.size());
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    if (value)
        *value = text.toDouble();
    return true;
}

} // namespace gstreturns
