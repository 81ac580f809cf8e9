#include "gstreturns/Amounts.h"

#include "data/Money.h"
#include "platform/db/Recordset.h"

#include <QRegularExpression>

#include <cmath>

namespace gstreturns {

qint64 toPaise(double value, Rounding rounding)
{
    const data::Money m = data::Money::fromDouble(value);
    const data::Money r = rounding == Rounding::HalfEven ? m.rounded(2) : m.roundedAway(2);
    return std::llround((r * data::Money(100)).toDouble());
}

QString paiseText(qint64 paise, bool grouped)
{
    const data::Money m = data::Money::ratio(paise, 100);
    return grouped ? m.toGrouped() : m.toFixed();
}

QString plainNumber(double value)
{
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
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return false;
    if (value)
        *value = text.toDouble();
    return true;
}

} // namespace gstreturns
